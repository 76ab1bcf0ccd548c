// libFuzzer target: the rules that make a card's endpoint out of its codecs' pins, run on codecs,
// devices, ids, ports and jack controls built from the input. Whatever they are given, every jack
// described must be one of the codecs' pins, described as one of an endpoint of as many jacks,
// and of a kind the endpoint plays (the analog outputs before the digital ones where it takes
// either); an endpoint has jacks whenever some codec has a pin of its kind. Only codecs whose
// devices are not known can need their files read, none without a device; the headphones found
// plugged in are the labels of controls that say so.
#include <algorithm>
#include <cstdint>
#include <cstdlib>
#include <optional>
#include <set>
#include <string>
#include <string_view>
#include <vector>

#include "codec_files.h"
#include "endpoint_jacks.h"
#include "fuzz_input.h"
#include "headphones.h"
#include "output_kind.h"
#include "pin_description.h"

namespace {

constexpr unsigned kDevices = 12;  // the HD-Audio driver's numbering, and some beyond it

std::vector<CodecPins> CodecsOf(FuzzInput& input) {
  std::vector<CodecPins> codecs(1 + input.Below(3));
  std::set<unsigned> addresses;
  for (CodecPins& codec : codecs) {
    // Each its own address: the next free one after the one asked for.
    codec.address = input.Below(16);
    while (!addresses.insert(codec.address).second) codec.address = (codec.address + 1) % 16;
    codec.devicesKnown = input.Bit();
    codec.pins.resize(input.Below(9));
    for (PinDefault& pin : codec.pins) {
      pin.node = input.Byte();
      pin.config = input.Word();
      if (input.Bit()) pin.pcmDevice = input.Below(kDevices);
    }
    codec.outputDevices.resize(input.Below(3));
    for (OutputDevice& device : codec.outputDevices) {
      device.number = input.Below(kDevices);
      device.type = static_cast<PcmType>(input.Below(4));
    }
  }
  return codecs;
}

std::vector<JackControl> ControlsOf(FuzzInput& input) {
  static constexpr std::string_view kNames[] = {"Headphone Jack",
                                                "Front Headphone Jack",
                                                "Dock Headphone Jack",
                                                "Headphone Mic Jack",
                                                "Headphone Phantom Jack",
                                                "Line Out Jack",
                                                "Headphone",
                                                " Jack",
                                                ""};
  std::vector<JackControl> controls(input.Below(4));
  for (JackControl& control : controls) {
    control.name = std::string(kNames[input.Below(std::size(kNames))]) + input.Text(8);
    control.index = input.Below(3);
    control.on = input.Bit();
  }
  return controls;
}

bool SameJack(const KSJACK_DESCRIPTION& a, const KSJACK_DESCRIPTION& b) {
  return a.ChannelMapping == b.ChannelMapping && a.Color == b.Color &&
         a.ConnectionType == b.ConnectionType && a.GeoLocation == b.GeoLocation &&
         a.GenLocation == b.GenLocation && a.PortConnection == b.PortConnection &&
         a.IsConnected == b.IsConnected;
}

std::vector<PinOutput> KindsOf(OutputKind kind) {
  switch (kind) {
    case OutputKind::kAnalogFirst:
      return {PinOutput::kAnalog, PinOutput::kSpdif, PinOutput::kOtherDigital};
    case OutputKind::kAnalog:
      return {PinOutput::kAnalog};
    case OutputKind::kSpdif:
      return {PinOutput::kSpdif};
    case OutputKind::kHdmi:
      return {PinOutput::kOtherDigital};
    case OutputKind::kNone:
      break;
  }
  return {};
}

bool HasPinOf(const std::vector<CodecPins>& codecs, const std::vector<PinOutput>& kinds) {
  return std::any_of(codecs.begin(), codecs.end(), [&](const CodecPins& codec) {
    return std::any_of(codec.pins.begin(), codec.pins.end(), [&](const PinDefault& pin) {
      return std::find(kinds.begin(), kinds.end(), OutputOf(pin.config)) != kinds.end();
    });
  });
}

// Whether each jack is the description of a pin of its own of one codec, of a kind in `kinds`.
bool JacksArePins(const std::vector<KSJACK_DESCRIPTION>& jacks,
                  const std::vector<CodecPins>& codecs, const std::vector<PinOutput>& kinds) {
  return std::any_of(codecs.begin(), codecs.end(), [&](const CodecPins& codec) {
    std::vector<PinDefault> unused = codec.pins;
    for (const KSJACK_DESCRIPTION& jack : jacks) {
      const auto pin = std::find_if(unused.begin(), unused.end(), [&](const PinDefault& p) {
        return std::find(kinds.begin(), kinds.end(), OutputOf(p.config)) != kinds.end() &&
               SameJack(jack, DescribePin(p.config, jacks.size()));
      });
      if (pin == unused.end()) return false;
      unused.erase(pin);
    }
    return true;
  });
}

void CheckEndpoint(const std::vector<CodecPins>& codecs, OutputKind kind,
                   std::optional<unsigned> device, PortKind port,
                   const std::vector<std::string>& plugged) {
  const std::vector<KSJACK_DESCRIPTION> jacks =
      DescribeEndpointJacks(codecs, kind, device, port, plugged);
  std::vector<PinOutput> kinds = KindsOf(kind);
  if (jacks.empty() != !HasPinOf(codecs, kinds)) std::abort();
  // Analog outputs come first: where a codec has one, a mixed endpoint is analog.
  if (kind == OutputKind::kAnalogFirst && HasPinOf(codecs, {PinOutput::kAnalog})) {
    kinds = {PinOutput::kAnalog};
  }
  if (!jacks.empty() && !JacksArePins(jacks, codecs, kinds)) std::abort();
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  FuzzInput input(data, size);
  const std::vector<CodecPins> codecs = CodecsOf(input);
  const std::optional<unsigned> device =
      input.Bit() ? std::optional<unsigned>(input.Below(kDevices)) : std::nullopt;
  const std::optional<std::string> pcmId =
      input.Bit() ? std::optional<std::string>(input.Text(24)) : std::nullopt;
  const auto port = static_cast<PortKind>(input.Below(4));
  const std::vector<JackControl> controls = ControlsOf(input);

  const std::vector<std::string> plugged = PluggedHeadphones(controls);
  std::vector<std::string> expected;
  for (const JackControl& control : controls) {
    const std::string& name = control.name;
    if (control.on && name.find("Headphone") != name.npos && name.find("Mic") == name.npos &&
        name.find("Phantom") == name.npos) {
      const bool jack = name.size() > 5 && name.compare(name.size() - 5, 5, " Jack") == 0;
      expected.push_back(jack ? name.substr(0, name.size() - 5) : name);
    }
  }
  if (plugged != expected) std::abort();

  const std::vector<unsigned> files = CodecFilesThatMatter(codecs, device, pcmId);
  if (!device && !files.empty()) std::abort();
  for (const unsigned address : files) {
    if (std::count(files.begin(), files.end(), address) != 1 ||
        std::none_of(codecs.begin(), codecs.end(), [&](const CodecPins& codec) {
          return codec.address == address && !codec.devicesKnown;
        })) {
      std::abort();
    }
  }

  const OutputKind ofDevice =
      device ? OutputKindOfPcmDevice(codecs, *device, pcmId) : OutputKind::kAnalogFirst;
  for (const OutputKind kind : {ofDevice, OutputKind::kAnalogFirst, OutputKind::kAnalog,
                                OutputKind::kSpdif, OutputKind::kHdmi, OutputKind::kNone}) {
    CheckEndpoint(codecs, kind, device, port, plugged);
  }
  return 0;
}
