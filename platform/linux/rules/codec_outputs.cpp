#include "codec_outputs.h"

#include <algorithm>

std::vector<std::vector<PinOutput>> PinKindsToTry(OutputKind kind) {
  switch (kind) {
    case OutputKind::kAnalogFirst:
      return {{PinOutput::kAnalog}, {PinOutput::kSpdif, PinOutput::kOtherDigital}};
    case OutputKind::kAnalog:
      return {{PinOutput::kAnalog}};
    case OutputKind::kSpdif:
      return {{PinOutput::kSpdif}};
    case OutputKind::kHdmi:
      return {{PinOutput::kOtherDigital}};
    case OutputKind::kNone:
      return {};
  }
  return {};
}

const OutputDevice* ServedDevice(const CodecPins& codec, unsigned device) {
  const auto served =
      std::find_if(codec.outputDevices.begin(), codec.outputDevices.end(),
                   [device](const OutputDevice& output) { return output.number == device; });
  return served != codec.outputDevices.end() ? &*served : nullptr;
}

bool IsPort(const PinDefault& pin) { return OutputOf(pin.config) == PinOutput::kOtherDigital; }

std::vector<PinDefault> OutputPinsOf(const CodecPins& codec,
                                     const std::vector<PinOutput>& outputs) {
  std::vector<PinDefault> found;
  for (const PinDefault& pin : codec.pins) {
    if (std::find(outputs.begin(), outputs.end(), OutputOf(pin.config)) != outputs.end()) {
      found.push_back(pin);
    }
  }
  return found;
}
