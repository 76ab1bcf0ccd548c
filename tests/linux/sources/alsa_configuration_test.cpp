#include "alsa_configuration.h"

#include <gtest/gtest.h>
#include <unistd.h>

#include <cstdlib>
#include <filesystem>
#include <optional>
#include <string>

#include "temporary_tree.h"

namespace {

// The environment variable `name` set to `value` (unset for none) for the scope, as it was after.
class ScopedVariable {
 public:
  ScopedVariable(const char* name, const std::optional<std::string>& value) : name_(name) {
    if (const char* const was = std::getenv(name)) was_ = was;
    if (value) {
      setenv(name, value->c_str(), 1);
    } else {
      unsetenv(name);
    }
  }
  ~ScopedVariable() {
    if (was_) {
      setenv(name_, was_->c_str(), 1);
    } else {
      unsetenv(name_);
    }
  }
  ScopedVariable(const ScopedVariable&) = delete;
  ScopedVariable& operator=(const ScopedVariable&) = delete;

 private:
  const char* name_;
  std::optional<std::string> was_;
};

TEST(ReadAlsaConfigurationFiles, ReadsTheDropInsNoPackageLinkedAndNoOthers) {
  if (std::filesystem::exists("/etc/asound.conf") ||
      std::filesystem::exists("/usr/etc/asound.conf")) {
    GTEST_SKIP() << "this machine has a configuration of its own, which is read first";
  }
  TemporaryTree tree;
  const ScopedVariable home("HOME", tree.Path("home"));
  const ScopedVariable configHome("XDG_CONFIG_HOME", std::nullopt);
  const ScopedVariable configPath("ALSA_CONFIG_PATH", std::nullopt);
  tree.MakeFolder("home");
  tree.Write("first/50-mine.conf", "defaults.pcm.card 1\n");
  tree.Write("first/README", "defaults.pcm.card 2\n");  // not a drop-in: alsa-lib loads *.conf
  tree.Write("first/.hidden.conf", "defaults.pcm.card 3\n");
  tree.MakeFolder("first/folder.conf");
  tree.Write("second/60-long.conf", std::string(64 * 1024 + 1, '#'));
  // A package's link is not read: its target need not even be there.
  ASSERT_EQ(symlink("/usr/share/alsa/alsa.conf.d/50-none-such.conf",
                    tree.Path("second/50-packaged.conf").c_str()),
            0);
  // A link elsewhere is read.
  ASSERT_EQ(
      symlink(tree.Path("first/50-mine.conf").c_str(), tree.Path("second/70-linked.conf").c_str()),
      0);

  const AlsaConfigurationFiles files =
      ReadAlsaConfigurationFiles({tree.Path("first"), tree.Path("none-such"), tree.Path("second")});
  EXPECT_FALSE(files.ownFile);
  ASSERT_EQ(files.dropIns.size(), 3u);
  EXPECT_EQ(files.dropIns[0].keys, (std::vector<std::string>{"defaults.pcm.card"}));
  std::size_t cut = 0;
  std::size_t linked = 0;
  for (std::size_t i = 1; i < 3; ++i) {
    if (!files.dropIns[i].readWhole) ++cut;
    if (files.dropIns[i].keys == files.dropIns[0].keys) ++linked;
  }
  EXPECT_EQ(cut, 1u);
  EXPECT_EQ(linked, 1u);

  // The user's own file is enough, and the drop-ins are not read then.
  tree.Write("home/.asoundrc", "defaults.pcm.card 1\n");
  const AlsaConfigurationFiles own = ReadAlsaConfigurationFiles({tree.Path("first")});
  EXPECT_TRUE(own.ownFile);
  EXPECT_TRUE(own.dropIns.empty());
}

}  // namespace
