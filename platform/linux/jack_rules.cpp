#include "jack_rules.h"

#include <algorithm>
#include <cctype>
#include <string_view>

namespace {

// The fields of an HD-Audio pin configuration default.
unsigned PortConnectivity(std::uint32_t config) { return config >> 30; }
unsigned Location(std::uint32_t config) { return (config >> 24) & 0x3F; }
unsigned GrossLocation(std::uint32_t config) { return (config >> 28) & 0x3; }
unsigned DefaultDevice(std::uint32_t config) { return (config >> 20) & 0xF; }
unsigned ConnectionType(std::uint32_t config) { return (config >> 16) & 0xF; }
unsigned ColorCode(std::uint32_t config) { return (config >> 12) & 0xF; }
unsigned Association(std::uint32_t config) { return (config >> 4) & 0xF; }
unsigned Sequence(std::uint32_t config) { return config & 0xF; }

constexpr unsigned kNoPhysicalConnection = 1;
constexpr unsigned kSinglePinAssociation = 15;

enum class OutputKind { kNone, kAnalog, kSpdif, kOtherDigital };

OutputKind KindOf(std::uint32_t config) {
  if (PortConnectivity(config) == kNoPhysicalConnection || Association(config) == 0) {
    return OutputKind::kNone;
  }
  switch (DefaultDevice(config)) {
    case 0x0:  // line out
    case 0x1:  // speaker
    case 0x2:  // headphone out
      return OutputKind::kAnalog;
    case 0x4:
      return OutputKind::kSpdif;
    case 0x5:  // HDMI and DisplayPort pins say "digital other out"
      return OutputKind::kOtherDigital;
    default:
      return OutputKind::kNone;
  }
}

bool IsDigital(OutputKind kind) {
  return kind == OutputKind::kSpdif || kind == OutputKind::kOtherDigital;
}

// The kinds of pin that can make up an endpoint of `pins`, in the order they are tried: the
// first that some codec has makes it.
std::vector<std::vector<OutputKind>> KindsToTry(EndpointPins pins) {
  switch (pins) {
    case EndpointPins::kAnalogFirst:
      return {{OutputKind::kAnalog}, {OutputKind::kSpdif, OutputKind::kOtherDigital}};
    case EndpointPins::kAnalog:
      return {{OutputKind::kAnalog}};
    case EndpointPins::kSpdif:
      return {{OutputKind::kSpdif}};
    case EndpointPins::kHdmi:
      return {{OutputKind::kOtherDigital}};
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

// A sink's number property: decimal digits alone, as no card or device is numbered above 9999.
std::optional<unsigned> DecimalProperty(const char* text) {
  if (text == nullptr) return std::nullopt;
  return WholeDecimal(text, 9999);
}

EPcxConnectionType ConnectionTypeOf(std::uint32_t config, OutputKind kind) {
  const unsigned type = ConnectionType(config);
  if (type <= eConnTypeCombination) return static_cast<EPcxConnectionType>(type);
  return IsDigital(kind) ? eConnTypeOtherDigital : eConnTypeOtherAnalog;
}

EPcxGeoLocation GeoLocationOf(std::uint32_t config) {
  const unsigned location = Location(config);
  const unsigned geometric = location & 0xF;
  if (geometric >= eGeoLocRear && geometric <= eGeoLocBottom) {
    return static_cast<EPcxGeoLocation>(geometric);
  }
  switch (location) {
    case 0x07:
      return eGeoLocRearPanel;
    case 0x08:
      return eGeoLocDrivebay;
    case 0x17:
      return eGeoLocRiser;
    case 0x18:
      return eGeoLocHDMI;
    case 0x19:
      return eGeoLocATAPI;
    case 0x37:
      return eGeoLocInsideMobileLid;
    case 0x38:
      return eGeoLocOutsideMobileLid;
    default:
      return eGeoLocNotApplicable;
  }
}

EPxcPortConnection PortConnectionOf(std::uint32_t config) {
  switch (PortConnectivity(config)) {
    case 2:
      return ePortConnIntegratedDevice;
    case 3:
      return ePortConnBothIntegratedAndJack;
    default:
      return ePortConnJack;
  }
}

COLORREF ColorOf(std::uint32_t config) {
  // Indexed by the HD-Audio colour code; unknown, reserved and "other" codes have no colour.
  static constexpr COLORREF kColors[16] = {
      0,        0x000000, 0x808080, 0x0000FF, 0x00FF00, 0xFF0000, 0xFFA500, 0xFFFF00,
      0x800080, 0xFFC0CB, 0,        0,        0,        0,        0xFFFFFF, 0,
  };
  return kColors[ColorCode(config)];
}

DWORD ChannelMappingOf(std::uint32_t config, OutputKind kind, std::size_t endpointPins) {
  constexpr DWORD kFrontPair = 0x3;
  if (IsDigital(kind)) return 0;
  if (endpointPins == 1) return kFrontPair;
  switch (Sequence(config)) {
    case 0:
      return kFrontPair;
    case 1:
      return 0xC;  // centre and low frequency
    case 2:
      return 0x30;  // back pair
    case 3:
    case 4:
      return 0x600;  // side pair
    case 15:
      return kFrontPair;  // a headphone jack beside the speakers carries the front pair
    default:
      return 0;
  }
}

KSJACK_DESCRIPTION DescribeJack(std::uint32_t config, OutputKind kind, std::size_t endpointPins) {
  KSJACK_DESCRIPTION jack{};
  jack.ChannelMapping = ChannelMappingOf(config, kind, endpointPins);
  jack.Color = ColorOf(config);
  jack.ConnectionType = ConnectionTypeOf(config, kind);
  jack.GeoLocation = GeoLocationOf(config);
  jack.GenLocation = static_cast<EPcxGenLocation>(GrossLocation(config));
  jack.PortConnection = PortConnectionOf(config);
  jack.IsConnected = TRUE;  // the codec file cannot tell, and Windows says so for such jacks
  return jack;
}

// The endpoint among one codec's output pins of the kinds tried: their lowest association. An
// HDMI or DisplayPort pin is an endpoint by itself, as Windows makes every such port one.
std::vector<KSJACK_DESCRIPTION> DescribeLowestAssociation(std::vector<PinDefault> pins) {
  const auto lowest = std::min_element(pins.begin(), pins.end(), [](auto& a, auto& b) {
    return Association(a.config) < Association(b.config);
  });
  const unsigned association = Association(lowest->config);
  pins.erase(std::remove_if(pins.begin(), pins.end(),
                            [&](auto& pin) { return Association(pin.config) != association; }),
             pins.end());
  std::stable_sort(pins.begin(), pins.end(), [](auto& a, auto& b) {
    if (Sequence(a.config) != Sequence(b.config)) return Sequence(a.config) < Sequence(b.config);
    return a.node < b.node;
  });
  const auto isPort = [](auto& pin) { return KindOf(pin.config) == OutputKind::kOtherDigital; };
  if (association == kSinglePinAssociation || isPort(pins.front())) {
    pins.resize(1);
  } else {
    pins.erase(std::remove_if(pins.begin(), pins.end(), isPort), pins.end());
  }

  std::vector<KSJACK_DESCRIPTION> jacks;
  for (const PinDefault& pin : pins) {
    jacks.push_back(DescribeJack(pin.config, KindOf(pin.config), pins.size()));
  }
  return jacks;
}

const SoundCard* CardNamed(const std::vector<SoundCard>& cards, const std::string& name) {
  // ALSA reads one or two decimal digits as a card number, anything else as a card's id.
  const bool isNumber =
      (name.size() == 1 || name.size() == 2) &&
      std::all_of(name.begin(), name.end(), [](unsigned char c) { return std::isdigit(c) != 0; });
  for (const SoundCard& card : cards) {
    if (isNumber ? card.number == static_cast<unsigned>(std::stoul(name)) : card.id == name) {
      return &card;
    }
  }
  return nullptr;
}

}  // namespace

DefaultSink SinkOfProperties(const char* alsaCard, const char* alsaDevice) {
  const std::optional<unsigned> card = DecimalProperty(alsaCard);
  if (!card) return {DefaultSink::Kind::kNotAlsa};
  return {DefaultSink::Kind::kAlsa, *card, DecimalProperty(alsaDevice)};
}

DefaultSink SinkOnThisMachine(const DefaultSink& sink, const ServerPlace& place) {
  if (sink.kind != DefaultSink::Kind::kAlsa || !place.overNetwork) return sink;
  const bool sameHost = place.serverHost && place.thisHost && !place.serverHost->empty() &&
                        *place.serverHost == *place.thisHost;
  return sameHost ? sink : DefaultSink{DefaultSink::Kind::kNotAlsa};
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

bool AlsaCardDecides(const std::optional<std::string>& alsaCard) {
  return alsaCard && !alsaCard->empty();
}

std::optional<unsigned> ChooseDefaultCard(const std::vector<SoundCard>& cards,
                                          const std::optional<std::string>& alsaCard) {
  if (AlsaCardDecides(alsaCard)) {
    const SoundCard* const named = CardNamed(cards, *alsaCard);
    if (named == nullptr || !named->hasPlayback) return std::nullopt;
    return named->number;
  }
  std::optional<unsigned> lowest;
  for (const SoundCard& card : cards) {
    if (card.hasPlayback && (!lowest || card.number < *lowest)) lowest = card.number;
  }
  return lowest;
}

std::optional<DefaultOutput> ChooseDefaultOutput(const std::vector<SoundCard>& cards,
                                                 const std::optional<std::string>& alsaCard,
                                                 const DefaultSink& sink) {
  if (!AlsaCardDecides(alsaCard)) {
    switch (sink.kind) {
      case DefaultSink::Kind::kNoServer:
        break;
      case DefaultSink::Kind::kNone:
        return std::nullopt;
      case DefaultSink::Kind::kNotAlsa:
        return DefaultOutput{std::nullopt};
      case DefaultSink::Kind::kAlsa:
        return DefaultOutput{sink.card, sink.device};
    }
  }
  const std::optional<unsigned> card = ChooseDefaultCard(cards, alsaCard);
  if (!card) return std::nullopt;
  return DefaultOutput{card};
}

std::vector<KSJACK_DESCRIPTION> DescribeEndpointJacks(std::vector<CodecPins> codecs,
                                                      EndpointPins pins,
                                                      std::optional<unsigned> pcmDevice) {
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
        const OutputKind kind = KindOf(pin.config);
        if (kind == OutputKind::kOtherDigital && pin.pcmDevice == pcmDevice) {
          return {DescribeJack(pin.config, kind, 1)};
        }
      }
    }
  }
  for (const std::vector<OutputKind>& kinds : KindsToTry(pins)) {
    for (const CodecPins& codec : codecs) {
      std::vector<PinDefault> outputs;
      for (const PinDefault& pin : codec.pins) {
        if (std::find(kinds.begin(), kinds.end(), KindOf(pin.config)) != kinds.end()) {
          outputs.push_back(pin);
        }
      }
      if (!outputs.empty()) return DescribeLowestAssociation(std::move(outputs));
    }
  }
  return {};
}
