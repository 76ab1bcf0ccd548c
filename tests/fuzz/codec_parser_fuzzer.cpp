// libFuzzer target: the text parsers of the Linux audio layer, and the rules on whatever they
// find, must take any input without crashing, hanging or reading out of bounds, and the codec
// parser must find the same pins however its text is cut into pieces.
#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <string>
#include <string_view>
#include <utility>

#include "asound_files.h"
#include "codec_parser.h"
#include "jack_rules.h"

namespace {

bool SamePins(const std::vector<PinDefault>& a, const std::vector<PinDefault>& b) {
  if (a.size() != b.size()) return false;
  for (std::size_t i = 0; i < a.size(); ++i) {
    if (a[i].node != b[i].node || a[i].config != b[i].config) return false;
  }
  return true;
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  if (size < 2) return 0;
  // The first two bytes choose the size of the pieces; the rest is the text.
  const std::size_t pieceSize = 1 + (static_cast<std::size_t>(data[0]) << 8 | data[1]);
  const std::string_view text(reinterpret_cast<const char*>(data) + 2, size - 2);

  std::vector<PinDefault> pins = ParseCodecPins(text);
  CodecPinParser parser;
  for (std::size_t start = 0; start < text.size(); start += pieceSize) {
    parser.Feed(text.substr(start, pieceSize));
  }
  if (!SamePins(parser.Finish(), pins)) std::abort();
  DescribeEndpointJacks({{0, pins}, {1, std::move(pins)}});

  const std::vector<SoundCard> cards = ParseCardList(text);
  ChooseDefaultCard(cards, std::nullopt);
  ChooseDefaultCard(cards, std::string(text.substr(0, 3)));
  return 0;
}
