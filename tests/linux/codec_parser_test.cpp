#include "codec_parser.h"

#include <gtest/gtest.h>

#include <fstream>
#include <iterator>
#include <string>
#include <string_view>
#include <vector>

#include "layer_values.h"

namespace {

using namespace std::string_literals;
// Only nodes 0x14 and 0x1b yield a pin. 0x15 is a pin without a default and adds nothing, nor may
// it take the default of 0x1b after it; 0x1d has a default line but is a mixer. The capital C in
// 0x02214C20 checks that hex digits of both cases are read.
constexpr char kCodec[] = R"(Codec: Realtek ALC662 rev1
Address: 0
Vendor Id: 0x10ec0662
Node 0x02 [Audio Output] wcaps 0x41d: Stereo Amp-Out
  Amp-Out caps: ofs=0x40, nsteps=0x40, stepsize=0x03, mute=0
Node 0x14 [Pin Complex] wcaps 0x40018d: Stereo Amp-Out
  Pincap 0x0001003e: IN OUT HP EAPD Detect Trigger
  Pin Default 0x01014010: [Jack] Line Out at Ext Rear
    Conn = 1/8, Color = Green
    DefAssociation = 0x1, Sequence = 0x0
  Pin-ctls: 0x40: OUT
Node 0x15 [Pin Complex] wcaps 0x40018d: Stereo Amp-Out
  Pincap 0x0001003e: IN OUT HP EAPD Detect Trigger
Node 0x1b [Pin Complex] wcaps 0x40018f: Stereo Amp-In Amp-Out
  Pin Default 0x02214C20: [Jack] HP Out at Ext Front
Node 0x1d [Audio Mixer] wcaps 0x20010b: Stereo Amp-In
  Pin Default 0x01011012: not a pin, whatever the line says
)";

TEST(ParseCodecPins, ReadsTheDefaultOfEveryPinInTextOrder) {
  EXPECT_EQ(ParseCodecPins(kCodec),
            (std::vector<PinDefault>{{0x14, 0x01014010}, {0x1b, 0x02214C20}}));
}

TEST(ParseCodecPins, ReadsLinesEndedByCarriageReturnsToo) {
  EXPECT_EQ(ParseCodecPins("Node 0x14 [Pin Complex] wcaps 0x1\r\n  Pin Default 0x01014010\r\n"),
            (std::vector<PinDefault>{{0x14, 0x01014010}}));
}

TEST(ParseCodecPins, ReadsThousandsOfPins) {
  std::string text;
  for (unsigned node = 0; node < 5000; ++node) {
    text += "Node 0x" + std::to_string(node) + " [Pin Complex] wcaps 0x1\n  Pin Default 0x" +
            std::to_string(node) + ": [Jack]\n";
  }
  const std::vector<PinDefault> pins = ParseCodecPins(text);
  ASSERT_EQ(pins.size(), 5000u);
  EXPECT_EQ(pins[4999], (PinDefault{0x4999, 0x4999}));
}

struct BrokenText {
  const char* name;
  std::string text;
  std::vector<PinDefault> pins;
};
// GoogleTest finds this by the argument's type and prints the name in place of the members, which
// keeps binary bytes and a text of 3 MB out of the test output.
void PrintTo(const BrokenText& broken, std::ostream* os) { *os << broken.name; }

class ParseCodecPinsOfBrokenText : public testing::TestWithParam<BrokenText> {};

TEST_P(ParseCodecPinsOfBrokenText, KeepsOnlyWhatMakesSense) {
  EXPECT_EQ(ParseCodecPins(GetParam().text), GetParam().pins);
}

// Ends with its newline, so a case can append the block's next line directly. Placed after another
// block, it also closes that one.
const std::string kPin14 = "Node 0x14 [Pin Complex] wcaps 0x1\n";

INSTANTIATE_TEST_SUITE_P(
    Cases, ParseCodecPinsOfBrokenText,
    testing::ValuesIn(std::vector<BrokenText>{
        {"empty", "", {}},
        {"default before any node", "  Pin Default 0x01014010: [Jack]\n" + kPin14, {}},
        {"value not hex", kPin14 + "  Pin Default 0xGG014010: [Jack]\n", {}},
        {"value too long", kPin14 + "  Pin Default 0x101014010: [Jack]\n", {}},
        {"value missing", kPin14 + "  Pin Default 0x: [Jack]\n", {}},
        {"value run into words", kPin14 + "  Pin Default 0x0101zz: [Jack]\n", {}},
        {"node not hex", "Node 0xzz [Pin Complex]\n  Pin Default 0x01014010\n", {}},
        {"second default in one block",
         kPin14 + "  Pin Default 0x01014010\n  Pin Default 0x99130110\n",
         {{0x14, 0x01014010}}},
        {"truncated after the value", kPin14 + "  Pin Default 0x01014010", {{0x14, 0x01014010}}},
        {"truncated in the prefix", kPin14 + "  Pin Defau", {}},
        {"binary",
         "Node 0x14 [Pin Complex]\n\0\xff\xfe Pin Default 0x1\n\0\n"s +
             "  Pin Default 0x0000000f\n",
         {{0x14, 0xF}}},
        {"line longer than any buffer",
         kPin14 + std::string(3'000'000, 'x') + "\n  Pin Default 0x01014010\n",
         {{0x14, 0x01014010}}},
    }));

// Read from a file as the program reads it: in pieces, cut wherever the reads happen to end.
struct WholeText {
  const char* name;
  std::string text;
  std::vector<PinDefault> pins;
};
void PrintTo(const WholeText& whole, std::ostream* os) { *os << whole.name; }

std::string FileText(const std::string& path) {
  std::ifstream file(path, std::ios::binary);
  return std::string(std::istreambuf_iterator<char>(file), {});
}

// `line` padded with spaces to `length` bytes, its CR included, and ended by CR LF.
std::string CrLfLineOf(std::string line, std::size_t length) {
  // One byte is left for the CR, and the LF is not counted: a length of 10 gives 9 bytes of text,
  // CR and LF, 11 in all. A longer line would be cut here.
  line.resize(length - 1, ' ');
  return line + "\r\n";
}

// Lines of exactly the longest length read, one byte more, and far more, each beside a pin,
// with CR LF line ends throughout.
std::string LongLinesWithCrLf() {
  const std::size_t longest = LineSplitter::kMaxLineBytes;
  return "Codec: made up\r\n" + CrLfLineOf("Node 0x14 [Pin Complex] wcaps 0x1", longest) +
         "  Pin Default 0x01014010: its node line is of the longest length read\r\n" +
         CrLfLineOf("Node 0x15 [Pin Complex] wcaps 0x1", longest + 1) +
         "  Pin Default 0x01011012: its node line is one byte too long\r\n" +
         "Node 0x16 [Pin Complex] wcaps 0x1\r\n" +
         CrLfLineOf("  Pin Default 0x01016011 ", 3 * longest) +
         "  Pin Default 0x01012014: after a line far too long\r\n";
}

class ParseCodecPinsInPieces : public testing::TestWithParam<WholeText> {};

TEST_P(ParseCodecPinsInPieces, FindsTheSamePinsForEveryPieceSize) {
  const std::string& text = GetParam().text;
  ASSERT_EQ(ParseCodecPins(text), GetParam().pins);
  CodecPinParser parser;
  for (std::size_t pieceSize = 1; pieceSize <= text.size() + 1; ++pieceSize) {
    for (std::size_t start = 0; start < text.size(); start += pieceSize) {
      parser.Feed(std::string_view(text).substr(start, pieceSize));
    }
    ASSERT_EQ(parser.Finish(), GetParam().pins) << "in pieces of " << pieceSize << " bytes";
  }
}

INSTANTIATE_TEST_SUITE_P(
    Texts, ParseCodecPinsInPieces,
    testing::ValuesIn(std::vector<WholeText>{
        {"real codec",
         FileText(JACKREPORT_ASOUND_FIXTURES "/desktop/card0/codec#0"),
         {{0x14, 0x01014010},
          {0x15, 0x01011012},
          {0x16, 0x01016011},
          {0x17, 0x01012014},
          {0x18, 0x01a19c40},
          {0x19, 0x02a19c50},
          {0x1a, 0x0181304f},
          {0x1b, 0x02214c20},
          {0x1c, 0x411111f0},
          {0x1e, 0x01441130}}},
        {"long lines and CR LF", LongLinesWithCrLf(), {{0x14, 0x01014010}, {0x16, 0x01012014}}},
        {"no newline at the end", kPin14 + "  Pin Default 0x01014010", {{0x14, 0x01014010}}},
    }));

}  // namespace
