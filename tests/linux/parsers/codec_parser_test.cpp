#include "codec_parser.h"

#include <gtest/gtest.h>

#include <string>
#include <string_view>
#include <vector>

#include "layer_values.h"
#include "temporary_tree.h"

namespace {

using namespace std::string_literals;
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

TEST(ParseCodecFacts, ReadsTheDefaultOfEveryPinInTextOrder) {
  EXPECT_EQ(ParseCodecFacts(kCodec).pins,
            (std::vector<PinDefault>{{0x14, 0x01014010}, {0x1b, 0x02214C20}}));
}

TEST(ParseCodecFacts, ReadsLinesEndedByCarriageReturnsToo) {
  EXPECT_EQ(
      ParseCodecFacts("Node 0x14 [Pin Complex] wcaps 0x1\r\n  Pin Default 0x01014010\r\n").pins,
      (std::vector<PinDefault>{{0x14, 0x01014010}}));
}

TEST(ParseCodecFacts, ReadsThousandsOfPins) {
  std::string text;
  for (unsigned node = 0; node < 5000; ++node) {
    text += "Node 0x" + std::to_string(node) + " [Pin Complex] wcaps 0x1\n  Pin Default 0x" +
            std::to_string(node) + ": [Jack]\n";
  }
  const std::vector<PinDefault> pins = ParseCodecFacts(text).pins;
  ASSERT_EQ(pins.size(), 5000u);
  EXPECT_EQ(pins[4999], (PinDefault{0x4999, 0x4999}));
}

struct BrokenText {
  const char* name;
  std::string text;
  std::vector<PinDefault> pins;
};
void PrintTo(const BrokenText& broken, std::ostream* os) { *os << broken.name; }

class ParseCodecFactsOfBrokenText : public testing::TestWithParam<BrokenText> {};

TEST_P(ParseCodecFactsOfBrokenText, KeepsOnlyWhatMakesSense) {
  EXPECT_EQ(ParseCodecFacts(GetParam().text).pins, GetParam().pins);
}

const std::string kPin14 = "Node 0x14 [Pin Complex] wcaps 0x1\n";

INSTANTIATE_TEST_SUITE_P(
    Cases, ParseCodecFactsOfBrokenText,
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
        // What follows the value does not matter, however much of it there is.
        {"default followed by 10 KB of words",
         kPin14 + "  Pin Default 0x01014010: " + std::string(10'000, 'w') + "\n",
         {{0x14, 0x01014010}}},
    }));

// The PCM devices that a codec's pins and converters name.
struct DeviceText {
  const char* name;
  std::string text;
  CodecFacts facts;
};
void PrintTo(const DeviceText& c, std::ostream* os) { *os << c.name; }

class ParseCodecDevices : public testing::TestWithParam<DeviceText> {};

TEST_P(ParseCodecDevices, AreReadFromTheirBlocksOnly) {
  EXPECT_EQ(ParseCodecFacts(GetParam().text), GetParam().facts);
}

const std::string kHdmiPin5 = "Node 0x05 [Pin Complex] wcaps 0x40778d: 8-Channels Digital\n";
const std::string kHdmiDefault = "  Pin Default 0x18560010: [Jack] Digital Out at Int HDMI\n";
const std::string kConverter2 = "Node 0x02 [Audio Output] wcaps 0x41d: Stereo Amp-Out\n";

INSTANTIATE_TEST_SUITE_P(
    Cases, ParseCodecDevices,
    testing::ValuesIn(std::vector<DeviceText>{
        {"ELD control",
         kHdmiPin5 + "  Control: name=\"ELD\", index=0, device=7\n" + kHdmiDefault,
         {{{0x05, 0x18560010, 7}}, {}}},
        {"jack control",
         kHdmiPin5 + "  Control: name=\"HDMI/DP,pcm=8 Jack\", index=0, device=0\n" + kHdmiDefault,
         {{{0x05, 0x18560010, 8}}, {}}},
        {"the first control that names one",
         kHdmiPin5 + "  Control: name=\"HDMI/DP,pcm=3 Jack\", index=0, device=0\n" +
             "  Control: name=\"ELD\", index=0, device=9\n" + kHdmiDefault,
         {{{0x05, 0x18560010, 3}}, {}}},
        // The kernel prints a block's controls before its default: what follows is not read.
        {"a control after the default",
         kHdmiPin5 + kHdmiDefault + "  Control: name=\"ELD\", index=0, device=10\n",
         {{{0x05, 0x18560010}}, {}}},
        {"other controls name none",
         kHdmiPin5 + "  Control: name=\"IEC958 Playback Switch\", index=0, device=0\n" +
             "  Control: name=\"HDMI/DP Jack\", index=0, device=0\n" + kHdmiDefault,
         {{{0x05, 0x18560010}}, {}}},
        {"broken numbers name none",
         kHdmiPin5 + "  Control: name=\"ELD\", index=0, device=3x\n" +
             "  Control: name=\"ELD\", index=0, device=99999\n" +
             "  Control: name=\"HDMI/DP,pcm=3x Jack\", index=0, device=0\n" +
             "  Control: name=\"HDMI/DP,pcm= Jack\", index=0, device=0\n" + kHdmiDefault,
         {{{0x05, 0x18560010}}, {}}},
        {"a control of a block without a default",
         kHdmiPin5 + "  Control: name=\"ELD\", index=0, device=7\n" + kPin14 +
             "  Pin Default 0x01014010\n",
         {{{0x14, 0x01014010}}, {}}},
        {"converters' devices, each once",
         kConverter2 + "  Device: name=\"ALC269VB Analog\", type=\"Audio\", device=0\n" +
             "Node 0x03 [Audio Output] wcaps 0x41d: Stereo Amp-Out\n" +
             "  Device: name=\"ALC269VB Analog\", type=\"Audio\", device=0\n" +
             "Node 0x06 [Audio Output] wcaps 0x211: Stereo Digital\n" +
             "  Device: name=\"ALC269VB Digital\", type=\"SPDIF\", device=1\n",
         {{}, {{0, PcmType::kAudio}, {1, PcmType::kSpdif}}}},
        {"a name that holds the field's words",
         kConverter2 + "  Device: name=\"a, device=5\", type=\"Audio\", device=2\n",
         {{}, {{2, PcmType::kAudio}}}},
        {"devices outside converters name none",
         "Node 0x08 [Audio Input] wcaps 0x10011b: Stereo Amp-In\n"s +
             "  Device: name=\"ALC269VB Analog\", type=\"Audio\", device=0\n" + kPin14 +
             "  Device: name=\"x\", type=\"Audio\", device=4\n  Pin Default 0x01014010\n" +
             "  Device: name=\"x\", type=\"Audio\", device=0\n",
         {{{0x14, 0x01014010}}, {}}},
        {"every type the kernel prints",
         kConverter2 + "  Device: name=\"Generic Analog\", type=\"Audio\", device=4\n" +
             "  Device: name=\"Generic Digital\", type=\"SPDIF\", device=1\n" +
             "  Device: name=\"HDMI 0\", type=\"HDMI\", device=3\n" +
             "  Device: name=\"Generic Modem\", type=\"Modem\", device=6\n",
         {{},
          {{4, PcmType::kAudio}, {1, PcmType::kSpdif}, {3, PcmType::kHdmi}, {6, PcmType::kModem}}}},
        // A type the kernel does not print, or none, is no line: a later one for the device counts.
        {"other types name none",
         kConverter2 + "  Device: name=\"x\", type=\"Video\", device=2\n" +
             "  Device: name=\"x\", type=\"audio\", device=2\n" +
             "  Device: name=\"x\", type=\"\", device=2\n" +
             "  Device: name=\"x\", type=\"Audio, device=2\n" + "  Device: name=\"x\", device=2\n" +
             "  Device: name=\"x\", type=\"SPDIF\", device=2\n",
         {{}, {{2, PcmType::kSpdif}}}},
        {"a type in the name is not the type",
         kConverter2 + "  Device: name=\"a\", type=\"HDMI\"\", type=\"Audio\", device=0\n",
         {{}, {{0, PcmType::kAudio}}}},
        {"a broken device line",
         kConverter2 + "  Device: name=\"x\", type=\"Audio\", device=\n" +
             "  Device: name=\"x\", type=\"Audio\", device=2 \n",
         {{}, {}}},
    }));

// Read from a file as the program reads it: in pieces, cut wherever the reads happen to end.
struct WholeText {
  const char* name;
  std::string text;
  CodecFacts facts;
};
void PrintTo(const WholeText& whole, std::ostream* os) { *os << whole.name; }

// `line` padded with spaces to `length` bytes, its CR included, and ended by CR LF.
std::string CrLfLineOf(std::string line, std::size_t length) {
  line.resize(length - 1, ' ');
  return line + "\r\n";
}

// A converter's line for `device`, of `length` bytes with its CR LF, its name filling it out.
std::string DeviceLineOf(unsigned device, std::size_t length) {
  const std::string head = "  Device: name=\"";
  const std::string tail = "\", type=\"Audio\", device=" + std::to_string(device) + "\r\n";
  return head + std::string(length + 1 - head.size() - tail.size(), 'n') + tail;
}

// Lines of exactly the longest length read whole, one byte more, and far more, each beside a
// pin, with CR LF line ends throughout.
std::string LongLinesWithCrLf() {
  const std::size_t longest = LineSplitter::kMaxLineBytes;
  return "Codec: made up\r\n" + CrLfLineOf("Node 0x14 [Pin Complex] wcaps 0x1", longest) +
         "  Pin Default 0x01014010: its node line is of the longest length read whole\r\n" +
         CrLfLineOf("Node 0x15 [Pin Complex] wcaps 0x1", longest + 1) +
         "  Pin Default 0x01011012: its node line is read by its first bytes\r\n" +
         "Node 0x16 [Pin Complex] wcaps 0x1\r\n" +
         CrLfLineOf("  Pin Default 0x01016011 ", 3 * longest) +
         "  Pin Default 0x01012014: a second default, after a line far too long\r\n" +
         CrLfLineOf("Node 0x02 [Audio Output]", 2 * longest) + DeviceLineOf(0, longest) +
         DeviceLineOf(2, 2 * longest);
}

class ParseCodecFactsInPieces : public testing::TestWithParam<WholeText> {};

TEST_P(ParseCodecFactsInPieces, FindsTheSameFactsForEveryPieceSize) {
  const std::string& text = GetParam().text;
  if (text.empty() && !RealMachinesLaidOut()) GTEST_SKIP() << "a real machine's codec, not there";
  ASSERT_EQ(ParseCodecFacts(text), GetParam().facts);
  CodecParser parser;
  for (std::size_t pieceSize = 1; pieceSize <= text.size() + 1; ++pieceSize) {
    for (std::size_t start = 0; start < text.size(); start += pieceSize) {
      parser.Feed(std::string_view(text).substr(start, pieceSize));
    }
    ASSERT_EQ(parser.Finish(), GetParam().facts) << "in pieces of " << pieceSize << " bytes";
  }
}

INSTANTIATE_TEST_SUITE_P(
    Texts, ParseCodecFactsInPieces,
    testing::ValuesIn(std::vector<WholeText>{
        {"real codec",
         FileText(JACKREPORT_ASOUND_FIXTURES "/desktop/card0/codec#0"),
         {{{0x14, 0x01014010},
           {0x15, 0x01011012},
           {0x16, 0x01016011},
           {0x17, 0x01012014},
           {0x18, 0x01a19c40},
           {0x19, 0x02a19c50},
           {0x1a, 0x0181304f},
           {0x1b, 0x02214c20},
           {0x1c, 0x411111f0},
           {0x1e, 0x01441130}},
          {}}},
        {"real HDMI codec of three ports",
         FileText(JACKREPORT_ASOUND_FIXTURES "/hdmi-ports/card0/codec#0"),
         {{{0x05, 0x18560010, 3}, {0x06, 0x18560010, 7}, {0x07, 0x18560010, 8}}, {}}},
        {"long lines and CR LF",
         LongLinesWithCrLf(),
         {{{0x14, 0x01014010}, {0x15, 0x01011012}, {0x16, 0x01016011}}, {{0, PcmType::kAudio}}}},
        {"no newline at the end", kPin14 + "  Pin Default 0x01014010", {{{0x14, 0x01014010}}, {}}},
    }));

}  // namespace
