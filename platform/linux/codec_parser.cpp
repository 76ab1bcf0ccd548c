#include "codec_parser.h"

#include <optional>
#include <utility>

namespace {

constexpr std::string_view kNodePrefix = "Node 0x";
constexpr std::string_view kPinComplex = "[Pin Complex]";
constexpr std::string_view kPinDefaultPrefix = "Pin Default 0x";

bool StartsWith(std::string_view text, std::string_view prefix) {
  return text.size() >= prefix.size() &&
         std::string_view::traits_type::compare(text.data(), prefix.data(), prefix.size()) == 0;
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

void CodecPinParser::Feed(std::string_view piece) {
  lines_.Feed(piece, [this](std::string_view line) { return TakeLine(line); });
}

std::vector<PinDefault> CodecPinParser::Finish() {
  lines_.Finish([this](std::string_view line) { TakeLine(line); });
  inPinBlock_ = false;
  pinNode_ = 0;
  return std::exchange(pins_, {});
}

char CodecPinParser::TakeLine(std::string_view line) {
  if (!line.empty() && line.back() == '\r') line.remove_suffix(1);

  if (StartsWith(line, kNodePrefix)) {
    // Every node starts a new block; only pin widgets have defaults worth reading, so only
    // theirs need a number.
    const std::optional<std::uint32_t> node = line.find(kPinComplex) != std::string_view::npos
                                                  ? LeadingHex(line.substr(kNodePrefix.size()))
                                                  : std::nullopt;
    inPinBlock_ = node.has_value();
    pinNode_ = node.value_or(0);
  } else if (inPinBlock_) {
    const std::string_view content = WithoutLeadingBlanks(line);
    const std::optional<std::uint32_t> config =
        StartsWith(content, kPinDefaultPrefix)
            ? LeadingHex(content.substr(kPinDefaultPrefix.size()))
            : std::nullopt;
    if (config) {
      pins_.push_back({pinNode_, *config});
      inPinBlock_ = false;  // one default per pin: a second line in the same block is noise
    }
  }
  // Outside a pin's block only the next node's line can matter.
  return inPinBlock_ ? LineSplitter::kAnyLine : kNodePrefix.front();
}

std::vector<PinDefault> ParseCodecPins(std::string_view codecText) {
  CodecPinParser parser;
  parser.Feed(codecText);
  return parser.Finish();
}
