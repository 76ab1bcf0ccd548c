#include "kernel_pin_defaults.h"

#include <algorithm>
#include <map>
#include <optional>

std::vector<PinDefault> KernelPinDefaults(const std::vector<PinConfig>& init,
                                          const std::vector<PinConfig>& driver,
                                          const std::vector<PinConfig>& user) {
  // A later line of a list for the same node stands over an earlier one, as each list holds a
  // node once.
  std::map<std::uint32_t, std::uint32_t> used;
  for (const PinConfig& pin : init) used[pin.node] = pin.config;
  for (const std::vector<PinConfig>* over : {&driver, &user}) {
    for (const PinConfig& pin : *over) {
      const auto found = used.find(pin.node);
      if (found != used.end()) found->second = pin.config;
    }
  }
  std::vector<PinDefault> pins;
  for (const auto& [node, config] : used) pins.push_back({node, config});
  return pins;
}

CodecPins WithCodecFile(CodecPins codec, const CodecFacts& file) {
  codec.outputDevices = file.outputDevices;
  for (PinDefault& pin : codec.pins) {
    const auto named =
        std::find_if(file.pins.begin(), file.pins.end(),
                     [&](const PinDefault& filed) { return filed.node == pin.node; });
    pin.pcmDevice = named != file.pins.end() ? named->pcmDevice : std::nullopt;
  }
  codec.devicesKnown = true;
  return codec;
}
