#include "endpoint_pins.h"

#include <algorithm>
#include <cctype>
#include <functional>

#include "pin_description.h"

namespace {

// The kinds of pin that can make up an endpoint of `pins`, in the order they are tried: the
// first that some codec has makes it.
std::vector<std::vector<PinOutput>> OutputsToTry(EndpointPins pins) {
  switch (pins) {
    case EndpointPins::kAnalogFirst:
      return {{PinOutput::kAnalog}, {PinOutput::kSpdif, PinOutput::kOtherDigital}};
    case EndpointPins::kAnalog:
      return {{PinOutput::kAnalog}};
    case EndpointPins::kSpdif:
      return {{PinOutput::kSpdif}};
    case EndpointPins::kHdmi:
      return {{PinOutput::kOtherDigital}};
    case EndpointPins::kNone:
      return {};
  }
  return {};
}

// The device of the codec's converters numbered `device`, when one serves it.
const OutputDevice* ServedDevice(const CodecPins& codec, unsigned device) {
  const auto served =
      std::find_if(codec.outputDevices.begin(), codec.outputDevices.end(),
                   [device](const OutputDevice& output) { return output.number == device; });
  return served != codec.outputDevices.end() ? &*served : nullptr;
}

EndpointPins PinsOfConverterType(PcmType type) {
  switch (type) {
    case PcmType::kAudio:
      return EndpointPins::kAnalog;
    case PcmType::kSpdif:
      return EndpointPins::kSpdif;
    case PcmType::kHdmi:
      return EndpointPins::kHdmi;
    case PcmType::kModem:
      break;
  }
  return EndpointPins::kNone;
}

bool IsAsciiLetter(char c) { return (c >= 'A' && c <= 'Z') || (c >= 'a' && c <= 'z'); }

// Whether `word` stands in `text` with no letter joined to it on either side ("DP", "DP1",
// "HDMI/DP", but not "DPCM").
bool HoldsWord(std::string_view text, std::string_view word) {
  for (std::size_t at = text.find(word); at != std::string_view::npos;
       at = text.find(word, at + 1)) {
    const std::size_t end = at + word.size();
    if ((at == 0 || !IsAsciiLetter(text[at - 1])) &&
        (end == text.size() || !IsAsciiLetter(text[end]))) {
      return true;
    }
  }
  return false;
}

// Whether `text` holds `part` (lower case), whatever the case of its letters.
bool HoldsAnyCase(std::string_view text, std::string_view part) {
  return std::search(text.begin(), text.end(), part.begin(), part.end(), [](char a, char b) {
           return std::tolower(static_cast<unsigned char>(a)) == b;
         }) != text.end();
}

// The pins behind a PCM by its id, as drivers name their PCMs: "HDMI 0", "HDMI1 (*)", "ALC887-VD
// Digital", "HDA Analog (*)", "Jack Out (*)"; a modem codec's, "Si3054 Modem", has none.
EndpointPins PinsOfPcmId(std::string_view id) {
  const auto holds = [id](std::string_view part) { return id.find(part) != id.npos; };
  if (holds("HDMI") || HoldsWord(id, "DP")) return EndpointPins::kHdmi;
  if (holds("Modem")) return EndpointPins::kNone;
  if (holds("Digital") || holds("IEC958") || holds("SPDIF")) return EndpointPins::kSpdif;
  return EndpointPins::kAnalog;
}

// The pins behind a PCM device by the HD-Audio driver's numbering: 0, 2, 4 and 5 analog, 1
// S/PDIF, 6 a modem, 3 and 7 to 9 HDMI, and from 10 on the HDMI ports beyond those.
EndpointPins PinsOfDeviceNumber(unsigned device) {
  switch (device) {
    case 0:
    case 2:
    case 4:
    case 5:
      return EndpointPins::kAnalog;
    case 1:
      return EndpointPins::kSpdif;
    case 6:
      return EndpointPins::kNone;
    default:
      return EndpointPins::kHdmi;
  }
}

// The default device of the analog pins that a port of `port` plays through.
unsigned DefaultDeviceOfPort(PortKind port) {
  switch (port) {
    case PortKind::kSpeaker:
      return kSpeakerDevice;
    case PortKind::kHeadphones:
      return kHeadphoneOutDevice;
    case PortKind::kLine:
    case PortKind::kNone:
      break;
  }
  return kLineOutDevice;
}

using PinTest = std::function<bool(const PinDefault&)>;

bool IsPort(const PinDefault& pin) { return OutputOf(pin.config) == PinOutput::kOtherDigital; }

// The endpoint among one codec's output pins of the kinds tried: the lowest association that
// holds a pin that `prefers`, failing that the lowest association. Its pins in order of sequence,
// then node; of association 15, whose pins are endpoints each by itself, its first pin that
// `prefers` (or its first). An HDMI or DisplayPort pin is an endpoint by itself, as Windows makes
// every such port one: a group led by one is that pin alone, and a group led by another pin
// leaves its ports out.
std::vector<KSJACK_DESCRIPTION> DescribeAssociation(std::vector<PinDefault> pins,
                                                    const PinTest& prefers) {
  const auto lowestAssociation = [&pins](const PinTest& counts) {
    std::optional<unsigned> lowest;
    for (const PinDefault& pin : pins) {
      if (counts(pin) && (!lowest || AssociationOf(pin.config) < *lowest)) {
        lowest = AssociationOf(pin.config);
      }
    }
    return lowest;
  };
  const unsigned association = lowestAssociation(prefers).value_or(
      lowestAssociation([](const PinDefault&) { return true; }).value_or(0));
  pins.erase(std::remove_if(pins.begin(), pins.end(),
                            [&](auto& pin) { return AssociationOf(pin.config) != association; }),
             pins.end());
  if (pins.empty()) return {};
  std::stable_sort(pins.begin(), pins.end(), [](auto& a, auto& b) {
    if (SequenceOf(a.config) != SequenceOf(b.config)) {
      return SequenceOf(a.config) < SequenceOf(b.config);
    }
    return a.node < b.node;
  });
  if (association == kSinglePinAssociation) {
    const auto first = std::find_if(pins.begin(), pins.end(), prefers);
    pins = {first != pins.end() ? *first : pins.front()};
  } else if (IsPort(pins.front())) {
    pins.resize(1);
  } else {
    pins.erase(std::remove_if(pins.begin(), pins.end(), IsPort), pins.end());
  }

  std::vector<KSJACK_DESCRIPTION> jacks;
  for (const PinDefault& pin : pins) jacks.push_back(DescribePin(pin.config, pins.size()));
  return jacks;
}

// The codec's output pins of the kinds `outputs`.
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

// The analog output that `port` plays through: on the first of `codecs` that has an analog pin
// of the port's kind, that kind's lowest association; for headphones, first those whose labels
// are among `pluggedLabels`. Only the codecs `serving` the device count when there are any: the
// device's sound reaches no other codec, whatever a server's profile offers. Nothing when no
// such codec has such a pin.
std::vector<KSJACK_DESCRIPTION> DescribePortsOutput(const std::vector<CodecPins>& codecs,
                                                    std::size_t serving, PortKind port,
                                                    const std::vector<std::string>& pluggedLabels) {
  const unsigned device = DefaultDeviceOfPort(port);
  const PinTest ofPortsKind = [device](const PinDefault& pin) {
    return DefaultDeviceOf(pin.config) == device;
  };
  const PinTest pluggedIn = [&](const PinDefault& pin) {
    return port == PortKind::kHeadphones && DefaultDeviceOf(pin.config) == kHeadphoneOutDevice &&
           std::find(pluggedLabels.begin(), pluggedLabels.end(), HeadphoneLabelOf(pin.config)) !=
               pluggedLabels.end();
  };
  const std::size_t candidates = serving > 0 ? serving : codecs.size();
  for (const PinTest& wanted : {pluggedIn, ofPortsKind}) {
    for (std::size_t index = 0; index < candidates; ++index) {
      std::vector<PinDefault> analog = OutputPinsOf(codecs[index], {PinOutput::kAnalog});
      if (std::any_of(analog.begin(), analog.end(), wanted)) {
        return DescribeAssociation(std::move(analog), wanted);
      }
    }
  }
  return {};
}

}  // namespace

PortKind PortKindOf(std::string_view name, std::optional<std::uint32_t> type) {
  if (type == kPortTypeSpeaker) return PortKind::kSpeaker;
  if (type == kPortTypeHeadphones) return PortKind::kHeadphones;
  if (type == kPortTypeLine) return PortKind::kLine;
  if (HoldsAnyCase(name, "headphone")) return PortKind::kHeadphones;
  if (HoldsAnyCase(name, "speaker")) return PortKind::kSpeaker;
  if (HoldsAnyCase(name, "line")) return PortKind::kLine;
  return PortKind::kNone;
}

std::optional<std::string_view> JackLabelOf(std::string_view name) {
  constexpr std::string_view kJack = " Jack";
  if (name.size() <= kJack.size() || name.substr(name.size() - kJack.size()) != kJack) {
    return std::nullopt;
  }
  return name.substr(0, name.size() - kJack.size());
}

std::vector<std::string> PluggedHeadphones(const std::vector<JackControl>& controls) {
  std::vector<std::string> labels;
  for (const JackControl& control : controls) {
    const std::string_view name = control.name;
    const auto holds = [name](std::string_view part) { return name.find(part) != name.npos; };
    if (!control.on || !holds("Headphone") || holds("Mic") || holds("Phantom")) continue;
    labels.emplace_back(JackLabelOf(name).value_or(name));
  }
  return labels;
}

std::string HeadphoneLabelOf(std::uint32_t config) {
  // As the kernel tells a pin's place: a fixed pin, or one inside, has none to tell.
  if (PortConnectivity(config) == kJackConnectivity) {
    if (GrossLocation(config) == kSeparateChassis) return "Dock Headphone";
    if (Location(config) == kExternalFront) return "Front Headphone";
  }
  return "Headphone";
}

EndpointPins PinsOfPcmDevice(const std::vector<CodecPins>& codecs, unsigned device,
                             const std::optional<std::string>& pcmId) {
  std::vector<const CodecPins*> byAddress;
  for (const CodecPins& codec : codecs) byAddress.push_back(&codec);
  std::stable_sort(byAddress.begin(), byAddress.end(),
                   [](auto* a, auto* b) { return a->address < b->address; });
  for (const CodecPins* codec : byAddress) {
    if (const OutputDevice* served = ServedDevice(*codec, device)) {
      return PinsOfConverterType(served->type);
    }
  }
  for (const CodecPins& codec : codecs) {
    for (const PinDefault& pin : codec.pins) {
      if (pin.pcmDevice == device) return EndpointPins::kHdmi;  // only ports' blocks name one
    }
  }
  if (pcmId && !pcmId->empty()) return PinsOfPcmId(*pcmId);
  return PinsOfDeviceNumber(device);
}

std::vector<unsigned> CodecFilesThatMatter(const std::vector<CodecPins>& codecs,
                                           std::optional<unsigned> pcmDevice,
                                           const std::optional<std::string>& pcmId) {
  std::vector<unsigned> needed;
  std::vector<unsigned> withPins;
  if (!pcmDevice) return needed;
  const EndpointPins pins = PinsOfPcmDevice(codecs, *pcmDevice, pcmId);
  std::vector<PinOutput> outputs;
  for (const std::vector<PinOutput>& tried : OutputsToTry(pins)) {
    outputs.insert(outputs.end(), tried.begin(), tried.end());
  }
  std::vector<KSJACK_DESCRIPTION> portJacks;
  for (const CodecPins& codec : codecs) {
    const std::vector<PinDefault> found = OutputPinsOf(codec, outputs);
    needed.push_back(codec.address);
    if (!found.empty()) withPins.push_back(codec.address);
    for (const PinDefault& pin : found) portJacks.push_back(DescribePin(pin.config, 1));
  }
  // An id tells the kind where the codecs have pins of it (or it is a modem's). Where they have
  // none, a converter may still type the device otherwise: old kernels typed a STAC codec's
  // "STAC92xx Digital" HDMI, and its pin is an HDMI one.
  const bool idTells =
      pcmId && !pcmId->empty() && (pins == EndpointPins::kNone || !withPins.empty());
  if (idTells) {
    needed = withPins;
    const bool oneJack = std::all_of(portJacks.begin(), portJacks.end(), [&](auto& jack) {
      const KSJACK_DESCRIPTION& first = portJacks.front();
      return jack.ChannelMapping == first.ChannelMapping && jack.Color == first.Color &&
             jack.ConnectionType == first.ConnectionType && jack.GeoLocation == first.GeoLocation &&
             jack.GenLocation == first.GenLocation && jack.PortConnection == first.PortConnection &&
             jack.IsConnected == first.IsConnected;
    });
    if (pins == EndpointPins::kHdmi ? oneJack : needed.size() < 2) needed.clear();
  }
  needed.erase(std::remove_if(needed.begin(), needed.end(),
                              [&](unsigned address) {
                                return std::any_of(codecs.begin(), codecs.end(), [&](auto& codec) {
                                  return codec.address == address && codec.devicesKnown;
                                });
                              }),
               needed.end());
  return needed;
}

std::vector<KSJACK_DESCRIPTION> DescribeEndpointJacks(
    std::vector<CodecPins> codecs, EndpointPins pins, std::optional<unsigned> pcmDevice,
    PortKind port, const std::vector<std::string>& pluggedHeadphones) {
  // With no port to tell, the jacks the card senses do: plugged-in headphones play.
  if (port == PortKind::kNone && !pluggedHeadphones.empty()) port = PortKind::kHeadphones;
  const auto servesDevice = [&](const CodecPins& codec) {
    return pcmDevice && ServedDevice(codec, *pcmDevice) != nullptr;
  };
  std::stable_sort(codecs.begin(), codecs.end(), [&](auto& a, auto& b) {
    if (servesDevice(a) != servesDevice(b)) return servesDevice(a);
    return a.address < b.address;
  });
  if (pins == EndpointPins::kHdmi && pcmDevice) {
    for (const CodecPins& codec : codecs) {
      for (const PinDefault& pin : codec.pins) {
        if (IsPort(pin) && pin.pcmDevice == pcmDevice) return {DescribePin(pin.config, 1)};
      }
    }
  }
  // With nothing plugged into the headphone jack, the speakers or line outs play.
  const PinTest playsUnplugged = [](const PinDefault& pin) {
    return DefaultDeviceOf(pin.config) != kHeadphoneOutDevice;
  };
  const PinTest any = [](const PinDefault&) { return true; };
  for (const std::vector<PinOutput>& outputs : OutputsToTry(pins)) {
    const bool analog = outputs == std::vector<PinOutput>{PinOutput::kAnalog};
    if (analog && port != PortKind::kNone) {
      const auto serving =
          static_cast<std::size_t>(std::count_if(codecs.begin(), codecs.end(), servesDevice));
      std::vector<KSJACK_DESCRIPTION> jacks =
          DescribePortsOutput(codecs, serving, port, pluggedHeadphones);
      if (!jacks.empty()) return jacks;
    }
    for (const CodecPins& codec : codecs) {
      std::vector<PinDefault> found = OutputPinsOf(codec, outputs);
      if (!found.empty()) {
        return DescribeAssociation(std::move(found), analog ? playsUnplugged : any);
      }
    }
  }
  return {};
}
