// libFuzzer target: the text parsers of the Linux audio layer, and the rules on whatever they
// find, must take any input without crashing, hanging or reading out of bounds.
#include <cstddef>
#include <cstdint>
#include <string>
#include <string_view>
#include <utility>

#include "asound_files.h"
#include "codec_parser.h"
#include "jack_rules.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  const std::string_view text(reinterpret_cast<const char*>(data), size);

  std::vector<PinDefault> pins = ParseCodecPins(text);
  DescribeEndpointJacks({{0, pins}, {1, std::move(pins)}});

  const std::vector<SoundCard> cards = ParseCardList(text);
  ChooseDefaultCard(cards, std::nullopt);
  ChooseDefaultCard(cards, std::string(text.substr(0, 3)));
  return 0;
}
