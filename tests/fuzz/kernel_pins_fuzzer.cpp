// libFuzzer target: the HD-Audio driver's three lists of a codec's pins (init_pin_configs,
// driver_pin_configs, user_pin_configs; the input holds them apart with NUL bytes). The parser
// must find exactly the lines a plain reading of the kernel's form finds, however the text is cut
// into pieces and whether or not the bound cut its last line, and the pins the kernel uses must
// be each pin it read at start with the last word the user, else the driver, else the start had
// on it.
#include <algorithm>
#include <cctype>
#include <cstdint>
#include <cstdlib>
#include <set>
#include <string>
#include <string_view>
#include <vector>

#include "fuzz_input.h"
#include "kernel_pin_defaults.h"
#include "pin_config_parser.h"

namespace {

bool IsHexField(std::string_view field, std::size_t fewest, std::size_t most) {
  if (field.size() < 2 + fewest || field.size() > 2 + most || field.substr(0, 2) != "0x") {
    return false;
  }
  return std::all_of(field.begin() + 2, field.end(),
                     [](char c) { return std::isxdigit(static_cast<unsigned char>(c)) != 0; });
}

// "0xN" (1 to 4 digits), one space, "0xXXXXXXXX" (exactly 8), an optional CR: nothing else.
std::vector<PinConfig> PlainReading(std::string_view text) {
  std::vector<PinConfig> pins;
  ForEachLine(text, LineSplitter::kMaxLineBytes, [&](std::string_view line) {
    if (!line.empty() && line.back() == '\r') line.remove_suffix(1);
    const std::size_t space = line.find(' ');
    if (space == std::string_view::npos) return;
    const std::string node(line.substr(0, space));
    const std::string config(line.substr(space + 1));
    if (!IsHexField(node, 1, 4) || !IsHexField(config, 8, 8)) return;
    pins.push_back({static_cast<std::uint32_t>(std::stoul(node, nullptr, 16)),
                    static_cast<std::uint32_t>(std::stoul(config, nullptr, 16))});
  });
  return pins;
}

bool Same(const std::vector<PinConfig>& a, const std::vector<PinConfig>& b) {
  return std::equal(a.begin(), a.end(), b.begin(), b.end(),
                    [](auto& x, auto& y) { return x.node == y.node && x.config == y.config; });
}

std::vector<PinConfig> InPieces(std::string_view text, std::size_t pieceSize, TextEnd end) {
  PinConfigParser parser;
  for (std::size_t start = 0; start < text.size(); start += pieceSize) {
    parser.Feed(text.substr(start, pieceSize));
  }
  return parser.Finish(end);
}

// The last word on `node` in `list`, if it has one.
const PinConfig* LastOf(const std::vector<PinConfig>& list, std::uint32_t node) {
  const auto found = std::find_if(list.rbegin(), list.rend(),
                                  [node](const PinConfig& pin) { return pin.node == node; });
  return found != list.rend() ? &*found : nullptr;
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  FuzzInput input(data, size);
  const std::string_view whole = input.Rest();
  std::vector<PinConfig> lists[3];
  std::string_view rest = whole;
  for (std::vector<PinConfig>& list : lists) {
    const std::string_view text = rest.substr(0, rest.find('\0'));
    rest.remove_prefix(std::min(rest.size(), text.size() + 1));
    list = ParsePinConfigs(text);
    if (!Same(list, PlainReading(text))) std::abort();
    if (!Same(InPieces(text, PieceSizeFor(size), TextEnd::kWhole), list)) std::abort();
    if (!Same(InPieces(text, PieceSizeFor(size), TextEnd::kCut),
              PlainReading(WithoutUnendedLine(text)))) {
      std::abort();
    }
  }

  const std::vector<PinDefault> used = KernelPinDefaults(lists[0], lists[1], lists[2]);
  std::set<std::uint32_t> nodes;
  for (const PinConfig& pin : lists[0]) nodes.insert(pin.node);
  if (used.size() != nodes.size()) std::abort();
  auto pin = used.begin();
  for (const std::uint32_t node : nodes) {  // ascending, as the pins must be
    const PinConfig* word = LastOf(lists[2], node);
    if (word == nullptr) word = LastOf(lists[1], node);
    if (word == nullptr) word = LastOf(lists[0], node);
    if (pin->node != node || pin->config != word->config || pin->pcmDevice) std::abort();
    ++pin;
  }
  return 0;
}
