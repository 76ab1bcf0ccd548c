#include "pin_config_parser.h"

#include <cstdint>
#include <optional>
#include <utility>

namespace {

// A node is 16 bits in the kernel (it writes two digits for those codecs have); a configuration
// is written with all eight of its digits: "0xNN 0xXXXXXXXX".
std::optional<PinConfig> ParsePinConfigLine(std::string_view line) {
  line = WithoutCarriageReturn(line);
  if (!StartsWith(line, "0x")) return std::nullopt;
  line.remove_prefix(2);
  const std::optional<std::uint32_t> node = TakeHex(line, 4);
  if (!node || !StartsWith(line, " 0x")) return std::nullopt;
  line.remove_prefix(3);
  if (line.size() != 8) return std::nullopt;
  const std::optional<std::uint32_t> config = TakeHex(line, 8);
  if (!config || !line.empty()) return std::nullopt;
  return PinConfig{*node, *config};
}

}  // namespace

char PinConfigParser::TakeLine(std::string_view line) {
  if (const std::optional<PinConfig> pin = ParsePinConfigLine(line)) pins_.push_back(*pin);
  return LineSplitter::kAnyLine;
}

std::vector<PinConfig> ParsePinConfigs(std::string_view text) {
  PinConfigParser parser;
  parser.Feed(text);
  return parser.Finish();
}
