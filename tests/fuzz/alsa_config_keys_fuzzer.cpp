// libFuzzer target: the reader of ALSA's configuration files that tells the drop-ins apart. On
// any text it must end within its bounds; a comment added at the end must change nothing; the
// text written inside a compound of its own, where both read whole, must give the same keys
// under that compound's name, and the same hooks and includes; and what is not read whole must
// count as able to change the default.
#include <cstdint>
#include <cstdlib>
#include <string>
#include <string_view>

#include "alsa_config_keys.h"
#include "alsa_drop_ins.h"

namespace {

bool SameKeys(const ConfigurationKeys& a, const ConfigurationKeys& b) {
  return a.keys == b.keys && a.hookFunctions == b.hookFunctions && a.includes == b.includes &&
         a.readWhole == b.readWhole;
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  const std::string text(reinterpret_cast<const char*>(data), size);
  const ConfigurationKeys keys = ReadConfigurationKeys(text);
  if (keys.keys.size() > kMaxConfigurationKeys) std::abort();
  if (keys.hookFunctions.size() > keys.keys.size()) std::abort();
  if (!keys.readWhole && !DropInCanChangeDefault(keys)) std::abort();

  if (!SameKeys(ReadConfigurationKeys(text + "\n# defaults.pcm.card 1 }\n"), keys)) std::abort();

  const ConfigurationKeys wrapped = ReadConfigurationKeys("wrapper {\n" + text + "\n}");
  if (keys.readWhole && wrapped.readWhole) {
    if (wrapped.keys.empty() || wrapped.keys.front() != "wrapper" ||
        wrapped.keys.size() != keys.keys.size() + 1) {
      std::abort();
    }
    for (std::size_t i = 0; i < keys.keys.size(); ++i) {
      if (wrapped.keys[i + 1] != "wrapper." + keys.keys[i]) std::abort();
    }
    if (wrapped.hookFunctions != keys.hookFunctions || wrapped.includes != keys.includes) {
      std::abort();
    }
  }
  return 0;
}
