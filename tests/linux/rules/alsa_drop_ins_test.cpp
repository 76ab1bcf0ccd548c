#include "alsa_drop_ins.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "alsa_config_keys.h"

namespace {

struct DropInCase {
  const char* name;
  std::string text;
  bool canChange;
};
void PrintTo(const DropInCase& c, std::ostream* os) { *os << c.name; }

class DropIn : public testing::TestWithParam<DropInCase> {};

TEST_P(DropIn, CanChangeTheDefaultExactlyWhereItDefinesWhatTheDefaultPlaysThrough) {
  EXPECT_EQ(DropInCanChangeDefault(ReadConfigurationKeys(GetParam().text)), GetParam().canChange);
}

// A PCM whose definition holds `levels` levels of braces.
std::string Nested(int levels) {
  std::string text = "pcm.deep";
  for (int level = 0; level < levels; ++level) text += " { a";
  text += " null";
  for (int level = 0; level < levels; ++level) text += " }";
  return text;
}

INSTANTIATE_TEST_SUITE_P(
    Rules, DropIn,
    testing::ValuesIn(std::vector<DropInCase>{
        // What packages install: plugins, their types and settings, PulseAudio's hook.
        {"a plugin with arguments",
         "pcm.samplerate {\n\t@args [ SLAVE RATE ]\n\t@args.SLAVE {\n\t\ttype string\n"
         "\t\tdefault \"plug:hw\"\n\t}\n\ttype rate\n\tslave {\n\t\tpcm $SLAVE\n\t}\n"
         "\thint {\n\t\tshow {\n\t\t\t@func refer\n\t\t\tname defaults.namehint.basic\n"
         "\t\t}\n\t\tdescription \"Rate Converter\"\n\t}\n}\n",
         false},
        {"a server's PCM and control",
         "# a named PCM for testing\npcm.pulse {\n @args [ DEVICE ]\n type pulse\n"
         " device $DEVICE\n}\nctl.pulse { type pulse }\n",
         false},
        {"PulseAudio's hook",
         "hook_func.pulse_load_if_running {\n\tlib \"libasound_module_conf_pulse.so\"\n"
         "\tfunc \"conf_pulse_hook_load_if_running\"\n}\n@hooks [\n\t{\n"
         "\t\tfunc pulse_load_if_running\n\t\tfiles [\n\t\t\t\"/usr/share/alsa/pulse-alsa.conf\"\n"
         "\t\t]\n\t\terrors false\n\t}\n]\n",
         false},
        {"a plugin's type", "pcm_type.jack { lib \"libasound_module_pcm_jack.so\" }", false},
        {"a rate converter's setting", "defaults.pcm.rate_converter \"samplerate\"", false},
        {"the control's default card", "defaults.ctl.card 1", false},
        {"the default card of every kind", "defaults.card 1", true},
        {"what comments say", "# defaults.pcm.card 1\npcm.x { type null } # pcm.!default", false},
        {"an empty file", "", false},
        // What can make the default another output.
        {"the default card", "defaults.pcm.card 1", true},
        {"the default card, with =", "defaults.pcm.card = 1;", true},
        {"the default device, in braces", "defaults { pcm { device 3 } }", true},
        {"dmix's default device", "defaults.pcm.dmix.device 2", true},
        {"a quoted key", "\"defaults\".pcm.card 1", true},
        {"the default PCM", "pcm.!default { type hw card 1 device 3 }", true},
        {"the default PCM, in braces", "pcm { !default \"hw:1\" }", true},
        {"a PCM the default plays through", "pcm.dmix { type dmix }", true},
        {"a card's own definitions", "cards.HDA-Intel.pcm.default { type hw card 0 }", true},
        {"a hook that loads files", "@hooks [ { func load files [ \"/home/user/more.conf\" ] } ]",
         true},
        {"another hook beside PulseAudio's",
         "@hooks [ { func pulse_load_if_running } { func load } ]", true},
        {"an include", "</home/user/more.conf>", true},
        {"a key alsa-lib's files do not know", "anything_else 1", true},
        // Not read whole: it cannot be told.
        {"a brace never closed", "pcm.x { type null", true},
        {"a brace that closes nothing", "pcm.x { type null } }", true},
        {"a string never closed", "pcm.x \"null", true},
        {"a key without a value", "pcm.x", true},
        {"nested as deep as read", Nested(kMaxConfigurationNesting - 1), false},
        {"nested deeper than read", Nested(kMaxConfigurationNesting + 1), true},
    }));

TEST(ReadConfigurationKeys, NamesEachKeyWithTheKeysAroundItAndEachHooksFunction) {
  const ConfigurationKeys keys = ReadConfigurationKeys(
      "pcm.!pulse { hint.description \"PulseAudio\" }\n"
      "@hooks [ { func first } , { func 'second one' } ]\n"
      "<confdir:pcm/front.conf>");
  EXPECT_EQ(keys.keys,
            (std::vector<std::string>{"pcm.pulse", "pcm.pulse.hint.description", "@hooks",
                                      "@hooks.0", "@hooks.0.func", "@hooks.1", "@hooks.1.func"}));
  EXPECT_EQ(keys.hookFunctions, (std::vector<std::string>{"first", "second one"}));
  EXPECT_TRUE(keys.includes);
  EXPECT_TRUE(keys.readWhole);
}

TEST(ReadConfigurationKeys, ReadsNoMoreKeysThanItsBound) {
  std::string text;
  for (std::size_t i = 0; i <= kMaxConfigurationKeys; ++i) {
    text += "pcm.p" + std::to_string(i) + " null\n";
  }
  const ConfigurationKeys keys = ReadConfigurationKeys(text);
  EXPECT_FALSE(keys.readWhole);
  EXPECT_LE(keys.keys.size(), kMaxConfigurationKeys);
}

TEST(AlsaConfigurationCanDecide, WhereAFileOfItsOwnOrADropInCanChangeTheDefault) {
  const ConfigurationKeys plugin{{"pcm.pulse"}};
  const ConfigurationKeys card{{"defaults.pcm.card"}};
  EXPECT_FALSE(AlsaConfigurationCanDecide({false, {}}));
  EXPECT_FALSE(AlsaConfigurationCanDecide({false, {plugin, plugin}}));
  EXPECT_TRUE(AlsaConfigurationCanDecide({false, {plugin, card}}));
  EXPECT_TRUE(AlsaConfigurationCanDecide({true, {}}));
}

}  // namespace
