#include "kernel_pins.h"

#include <algorithm>
#include <map>
#include <optional>
#include <utility>

namespace {

// "0x" and from one to `maxDigits` hex digits at the front of `text`, consuming them.
std::optional<std::uint32_t> TakeHex(std::string_view& text, std::size_t maxDigits) {
  if (text.substr(0, 2) != "0x") return std::nullopt;
  std::size_t digits = 0;
  std::uint32_t value = 0;
  for (; 2 + digits < text.size() && HexDigitValue(text[2 + digits]) >= 0; ++digits) {
    if (digits == maxDigits) return std::nullopt;
    value = (value << 4) | static_cast<std::uint32_t>(HexDigitValue(text[2 + digits]));
  }
  if (digits == 0) return std::nullopt;
  text.remove_prefix(2 + digits);
  return value;
}

// A node is 16 bits in the kernel (it writes two digits for those codecs have); a configuration
// is written with all eight of its digits.
std::optional<PinConfig> ParsePinConfigLine(std::string_view line) {
  line = WithoutCarriageReturn(line);
  const std::optional<std::uint32_t> node = TakeHex(line, 4);
  if (!node || line.empty() || line.front() != ' ') return std::nullopt;
  line.remove_prefix(1);
  if (line.size() != 2 + 8) return std::nullopt;
  const std::optional<std::uint32_t> config = TakeHex(line, 8);
  if (!config || !line.empty()) return std::nullopt;
  return PinConfig{*node, *config};
}

}  // namespace

void PinConfigParser::Feed(std::string_view piece) {
  lines_.Feed(piece, [this](std::string_view line) { return TakeLine(line); });
}

std::vector<PinConfig> PinConfigParser::Finish(TextEnd end) {
  lines_.Finish([this](std::string_view line) { TakeLine(line); }, end);
  return std::exchange(pins_, {});
}

char PinConfigParser::TakeLine(std::string_view line) {
  if (const std::optional<PinConfig> pin = ParsePinConfigLine(line)) pins_.push_back(*pin);
  return LineSplitter::kAnyLine;
}

std::vector<PinConfig> ParsePinConfigs(std::string_view text) {
  PinConfigParser parser;
  parser.Feed(text);
  return parser.Finish();
}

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
