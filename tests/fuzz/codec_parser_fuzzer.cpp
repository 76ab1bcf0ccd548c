// libFuzzer target: the codec parser, and the rules on whatever it finds, must take any input
// without crashing, hanging or reading out of bounds; the parser must find the same facts however
// its text is cut into pieces, and where the bound cut its last line, the facts of the text
// without that line.
#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <string>
#include <string_view>
#include <utility>

#include "codec_parser.h"
#include "endpoint_jacks.h"
#include "fuzz_input.h"
#include "output_kind.h"
#include "sink_properties.h"

namespace {

bool SameFacts(const CodecFacts& a, const CodecFacts& b) {
  if (a.pins.size() != b.pins.size() || a.outputDevices.size() != b.outputDevices.size()) {
    return false;
  }
  for (std::size_t i = 0; i < a.outputDevices.size(); ++i) {
    if (a.outputDevices[i].number != b.outputDevices[i].number ||
        a.outputDevices[i].type != b.outputDevices[i].type) {
      return false;
    }
  }
  for (std::size_t i = 0; i < a.pins.size(); ++i) {
    if (a.pins[i].node != b.pins[i].node || a.pins[i].config != b.pins[i].config ||
        a.pins[i].pcmDevice != b.pins[i].pcmDevice) {
      return false;
    }
  }
  return true;
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  if (size < 2) return 0;
  // The first two bytes choose the size of the pieces; the rest is the text.
  const std::size_t pieceSize = 1 + (static_cast<std::size_t>(data[0]) << 8 | data[1]);
  const std::string_view text(reinterpret_cast<const char*>(data) + 2, size - 2);

  CodecFacts facts = ParseCodecFacts(text);
  CodecParser parser;
  for (std::size_t start = 0; start < text.size(); start += pieceSize) {
    parser.Feed(text.substr(start, pieceSize));
  }
  if (!SameFacts(parser.Finish(), facts)) std::abort();
  parser.Feed(text);
  if (!SameFacts(parser.Finish(TextEnd::kCut), ParseCodecFacts(WithoutUnendedLine(text)))) {
    std::abort();
  }
  const std::vector<CodecPins> codecs = {{0, facts.pins, facts.outputDevices}, {1, facts.pins}};
  const unsigned device = facts.outputDevices.empty() ? 3 : facts.outputDevices.front().number;
  // The text is also a PCM's id: any bytes are only words to look for.
  const OutputKind ofDevice =
      OutputKindOfPcmDevice(codecs, device, std::string(text.substr(0, 64)));
  // And a port's name: whatever its kind, an analog endpoint of each.
  const PortKind port = PortKindOf(text.substr(0, 64), std::nullopt);
  for (const OutputKind kind : {OutputKind::kAnalogFirst, OutputKind::kHdmi, ofDevice}) {
    DescribeEndpointJacks(codecs, kind, device, port);
  }
  for (const PortKind kind : {PortKind::kSpeaker, PortKind::kHeadphones, PortKind::kLine}) {
    DescribeEndpointJacks(codecs, OutputKind::kAnalog, device, kind);
  }

  return 0;
}
