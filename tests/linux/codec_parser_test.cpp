#include "codec_parser.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

// Found by argument-dependent lookup, so beside the type, in the global namespace.
static bool operator==(const PinDefault& a, const PinDefault& b) {
  return a.node == b.node && a.config == b.config;
}
static void PrintTo(const PinDefault& pin, std::ostream* os) {
  *os << std::hex << "{node 0x" << pin.node << ", 0x" << pin.config << "}";
}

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
void PrintTo(const BrokenText& broken, std::ostream* os) { *os << broken.name; }

class ParseCodecPinsOfBrokenText : public testing::TestWithParam<BrokenText> {};

TEST_P(ParseCodecPinsOfBrokenText, KeepsOnlyWhatMakesSense) {
  EXPECT_EQ(ParseCodecPins(GetParam().text), GetParam().pins);
}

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

}  // namespace
