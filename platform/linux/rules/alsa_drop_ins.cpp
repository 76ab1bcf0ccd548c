#include "alsa_drop_ins.h"

#include <algorithm>
#include <array>
#include <string_view>

#include "text_lines.h"

namespace {

// The hook PulseAudio's drop-in calls: it loads the plugin as the default only while a server
// runs.
constexpr std::string_view kPulseHook = "pulse_load_if_running";

// The kinds of definition that only add what is named by name.
constexpr std::array<std::string_view, 13> kAddingKinds = {
    "pcm",        "ctl", "pcm_type", "ctl_type", "pcm_slave", "hook_func",      "timer",
    "timer_type", "seq", "seq_type", "rawmidi",  "hwdep",     "pcm_scope_type",
};

// The PCMs the default plays through, in alsa-lib's own files.
constexpr std::array<std::string_view, 6> kDefaultsOwnPcms = {"default", "sysdefault", "dmix",
                                                              "hw",      "plughw",     "plug"};

template <std::size_t N>
bool IsAmong(std::string_view name, const std::array<std::string_view, N>& names) {
  return std::find(names.begin(), names.end(), name) != names.end();
}

// The key's first part, taken off it with its dot; what is left of it is `key`.
std::string_view TakePart(std::string_view& key) {
  const std::size_t dot = key.find('.');
  const std::string_view part = key.substr(0, dot);
  key = dot == std::string_view::npos ? std::string_view() : key.substr(dot + 1);
  return part;
}

bool CanChangeDefault(std::string_view key) {
  const std::string_view kind = TakePart(key);
  if (kind == "defaults") {
    // defaults.pcm.card, defaults.pcm.dmix.device; not defaults.ctl.card, nor rates and hints.
    if (StartsWith(key, "ctl.") || key == "ctl") return false;
    while (!key.empty()) {
      const std::string_view part = TakePart(key);
      if (part == "card" || part == "device") return true;
    }
    return false;
  }
  if (kind == "pcm") return IsAmong(TakePart(key), kDefaultsOwnPcms);
  // A hooks array's keys: its functions are judged by name.
  if (kind == "@hooks") return false;
  return !IsAmong(kind, kAddingKinds);
}

}  // namespace

bool DropInCanChangeDefault(const ConfigurationKeys& keys) {
  if (!keys.readWhole || keys.includes) return true;
  if (std::any_of(keys.hookFunctions.begin(), keys.hookFunctions.end(),
                  [](const std::string& function) { return function != kPulseHook; })) {
    return true;
  }
  return std::any_of(keys.keys.begin(), keys.keys.end(),
                     [](const std::string& key) { return CanChangeDefault(key); });
}

bool AlsaConfigurationCanDecide(const AlsaConfigurationFiles& files) {
  return files.ownFile ||
         std::any_of(files.dropIns.begin(), files.dropIns.end(),
                     [](const ConfigurationKeys& keys) { return DropInCanChangeDefault(keys); });
}
