#include "output_kind.h"

#include <algorithm>
#include <string_view>

#include "codec_outputs.h"

namespace {

OutputKind OutputKindOfConverterType(PcmType type) {
  switch (type) {
    case PcmType::kAudio:
      return OutputKind::kAnalog;
    case PcmType::kSpdif:
      return OutputKind::kSpdif;
    case PcmType::kHdmi:
      return OutputKind::kHdmi;
    case PcmType::kModem:
      break;
  }
  return OutputKind::kNone;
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

// The kind of a PCM by its id, as drivers name their PCMs: "HDMI 0", "HDMI1 (*)", "ALC887-VD
// Digital", "HDA Analog (*)", "Jack Out (*)"; a modem codec's, "Si3054 Modem", has none.
OutputKind OutputKindOfPcmId(std::string_view id) {
  const auto holds = [id](std::string_view part) { return id.find(part) != id.npos; };
  if (holds("HDMI") || HoldsWord(id, "DP")) return OutputKind::kHdmi;
  if (holds("Modem")) return OutputKind::kNone;
  if (holds("Digital") || holds("IEC958") || holds("SPDIF")) return OutputKind::kSpdif;
  return OutputKind::kAnalog;
}

// The kind of a PCM device by the HD-Audio driver's numbering: 0, 2, 4 and 5 analog, 1
// S/PDIF, 6 a modem, 3 and 7 to 9 HDMI, and from 10 on the HDMI ports beyond those.
OutputKind OutputKindOfDeviceNumber(unsigned device) {
  switch (device) {
    case 0:
    case 2:
    case 4:
    case 5:
      return OutputKind::kAnalog;
    case 1:
      return OutputKind::kSpdif;
    case 6:
      return OutputKind::kNone;
    default:
      return OutputKind::kHdmi;
  }
}

}  // namespace

OutputKind OutputKindOfPcmDevice(const std::vector<CodecPins>& codecs, unsigned device,
                                 const std::optional<std::string>& pcmId) {
  std::vector<const CodecPins*> byAddress;
  for (const CodecPins& codec : codecs) byAddress.push_back(&codec);
  std::stable_sort(byAddress.begin(), byAddress.end(),
                   [](auto* a, auto* b) { return a->address < b->address; });
  for (const CodecPins* codec : byAddress) {
    if (const OutputDevice* served = ServedDevice(*codec, device)) {
      return OutputKindOfConverterType(served->type);
    }
  }
  for (const CodecPins& codec : codecs) {
    for (const PinDefault& pin : codec.pins) {
      if (pin.pcmDevice == device) return OutputKind::kHdmi;  // only ports' blocks name one
    }
  }
  if (pcmId && !pcmId->empty()) return OutputKindOfPcmId(*pcmId);
  return OutputKindOfDeviceNumber(device);
}
