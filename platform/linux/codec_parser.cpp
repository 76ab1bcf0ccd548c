#include "codec_parser.h"

#include <optional>

#include "text_lines.h"

namespace {

constexpr std::string_view kNodePrefix = "Node 0x";
constexpr std::string_view kPinComplex = "[Pin Complex]";
constexpr std::string_view kPinDefaultPrefix = "Pin Default 0x";

bool StartsWith(std::string_view text, std::string_view prefix) {
  return text.substr(0, prefix.size()) == prefix;
}

int HexDigitValue(char c) {
  if (c >= '0' && c <= '9') return c - '0';
  if (c >= 'a' && c <= 'f') return c - 'a' + 10;
  if (c >= 'A' && c <= 'F') return c - 'A' + 10;
  return -1;
}

// The hex number at the start of `text`: one to eight digits, ended by the end of the text, a
// space or a colon. Anything longer or stranger is no number of ours.
std::optional<std::uint32_t> LeadingHex(std::string_view text) {
  std::uint32_t value = 0;
  std::size_t digits = 0;
  for (; digits < text.size(); ++digits) {
    const int digit = HexDigitValue(text[digits]);
    if (digit < 0) break;
    if (digits == 8) return std::nullopt;
    value = (value << 4) | static_cast<std::uint32_t>(digit);
  }
  if (digits == 0) return std::nullopt;
  if (digits < text.size() && text[digits] != ' ' && text[digits] != ':') return std::nullopt;
  return value;
}

std::string_view WithoutLeadingBlanks(std::string_view line) {
  const std::size_t first = line.find_first_not_of(" \t");
  return first == std::string_view::npos ? std::string_view() : line.substr(first);
}

}  // namespace

std::vector<PinDefault> ParseCodecPins(std::string_view codecText) {
  std::vector<PinDefault> pins;
  // The pin whose block we are in, while it still has no default.
  bool inPinBlock = false;
  std::uint32_t pinNode = 0;
  while (!codecText.empty()) {
    std::string_view line = TakeLine(codecText);
    if (!line.empty() && line.back() == '\r') line.remove_suffix(1);

    if (StartsWith(line, kNodePrefix)) {
      // Every node starts a new block; only pin widgets have defaults worth reading.
      const std::optional<std::uint32_t> node = LeadingHex(line.substr(kNodePrefix.size()));
      inPinBlock = node && line.find(kPinComplex) != std::string_view::npos;
      pinNode = node.value_or(0);
      continue;
    }
    if (!inPinBlock) continue;
    const std::string_view content = WithoutLeadingBlanks(line);
    if (!StartsWith(content, kPinDefaultPrefix)) continue;
    if (const std::optional<std::uint32_t> config =
            LeadingHex(content.substr(kPinDefaultPrefix.size()))) {
      pins.push_back({pinNode, *config});
      inPinBlock = false;  // one default per pin: a second line in the same block is noise
    }
  }
  return pins;
}
