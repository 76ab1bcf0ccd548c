#include "kernel_pin_defaults.h"

#include <algorithm>
#include <optional>

std::vector<PinDefault> KernelPinDefaults(const std::vector<PinConfig>& init,
                                          const std::vector<PinConfig>& driver,
                                          const std::vector<PinConfig>& user) {
  // In node order, in one vector: a codec has some dozen pins, and a node of its own for each
  // would cost more than the rest of the merge.
  std::vector<PinDefault> pins;
  pins.reserve(init.size());
  for (const PinConfig& pin : init) pins.push_back({pin.node, pin.config});
  const auto byNode = [](const PinDefault& a, const PinDefault& b) { return a.node < b.node; };
  std::stable_sort(pins.begin(), pins.end(), byNode);
  // A later line of a list for the same node stands over an earlier one, as each list holds a
  // node once.
  std::size_t kept = 0;
  for (std::size_t i = 0; i < pins.size(); ++i) {
    if (i + 1 < pins.size() && pins[i + 1].node == pins[i].node) continue;
    pins[kept++] = pins[i];
  }
  pins.resize(kept);
  for (const std::vector<PinConfig>* over : {&driver, &user}) {
    for (const PinConfig& pin : *over) {
      const auto found =
          std::lower_bound(pins.begin(), pins.end(), PinDefault{pin.node, 0}, byNode);
      if (found != pins.end() && found->node == pin.node) found->config = pin.config;
    }
  }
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
