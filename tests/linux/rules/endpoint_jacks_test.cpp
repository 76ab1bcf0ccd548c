#include "endpoint_jacks.h"

#include <gtest/gtest.h>

#include <cstdint>
#include <optional>
#include <string>
#include <vector>

#include "codec_files.h"
#include "headphones.h"
#include "jack_names.h"
#include "layer_values.h"
#include "output_kind.h"
#include "pin_description.h"

namespace {

// Pin defaults are written as the kernel prints them, in hex. The one most cases start from,
// 0x01014010: a jack (0) on the rear (0x01) of the main chassis, line out (0), 3.5 mm (1),
// green (4), association 1, sequence 0.
constexpr std::uint32_t kRearGreenLineOut = 0x01014010;

std::vector<KSJACK_DESCRIPTION> JacksOfOneCodec(std::vector<PinDefault> pins) {
  return DescribeEndpointJacks({{0, std::move(pins)}});
}

// Which pins made the endpoint, told apart by their colours.
std::vector<COLORREF> ColorsOf(const std::vector<KSJACK_DESCRIPTION>& jacks) {
  std::vector<COLORREF> colors;
  for (const KSJACK_DESCRIPTION& jack : jacks) colors.push_back(jack.Color);
  return colors;
}

TEST(DescribeEndpointJacks, LeavesOutPinsThatAreNoOutputsOrNotConnected) {
  EXPECT_TRUE(JacksOfOneCodec({
                                  {0x18, 0x01a19c40},  // microphone
                                  {0x1a, 0x0181304f},  // line in
                                  {0x1c, 0x411111f0},  // no physical connection
                                  {0x1d, 0x01014000},  // association 0
                                  {0x1e, 0x01314010},  // default device 3, not an output
                              })
                  .empty());
  EXPECT_TRUE(DescribeEndpointJacks({}).empty());
  EXPECT_TRUE(DescribeEndpointJacks({{0, {}}, {3, {}}}).empty());
}

TEST(DescribeEndpointJacks, TakesTheFirstCodecByAddressThatHasAnAnalogOutput) {
  const std::vector<KSJACK_DESCRIPTION> jacks = DescribeEndpointJacks({
      {3, {{0x05, 0x18560010}}},  // digital only
      {2, {{0x14, 0x01012010}}},  // analog, grey
      {1, {{0x14, 0x01a19c40}}},  // no output
      {5, {{0x14, 0x01014010}}},  // analog, but a later codec
  });
  EXPECT_EQ(ColorsOf(jacks), (std::vector<COLORREF>{0x808080}));
}

TEST(DescribeEndpointJacks, TakesDigitalOutputsOnlyWhenNoCodecHasAnAnalogOne) {
  const std::vector<KSJACK_DESCRIPTION> jacks = DescribeEndpointJacks({
      {3, {{0x07, 0x18565020}}},  // digital, red
      {0, {{0x18, 0x01a19c40}}},  // microphone only
      {2, {{0x05, 0x18566010}}},  // digital, orange
  });
  ASSERT_EQ(ColorsOf(jacks), (std::vector<COLORREF>{0xFFA500}));
  EXPECT_EQ(jacks[0].ConnectionType, eConnTypeOtherDigital);
  EXPECT_EQ(jacks[0].GeoLocation, eGeoLocHDMI);
}

TEST(DescribeEndpointJacks, CountsOnlyPinsOfTheEndpointsKind) {
  // A digital output of a lower association does not join the analog endpoint.
  EXPECT_EQ(ColorsOf(JacksOfOneCodec({{0x1e, 0x01445110}, {0x14, 0x01014020}})),
            (std::vector<COLORREF>{0x00FF00}));
}

TEST(DescribeEndpointJacks, TakesTheLowestAssociationInSequenceThenNodeOrder) {
  EXPECT_EQ(ColorsOf(JacksOfOneCodec({
                {0x1b, 0x02214c20},  // association 2
                {0x17, 0x01012031},  // association 3
                {0x16, 0x01016041},  // association 4
                {0x15, 0x01011022},  // association 2, sequence 2
                {0x14, 0x01019022},  // association 2, sequence 2, lower node
            })),
            (std::vector<COLORREF>{0x00FF00, 0xFFC0CB, 0x000000}));
}

TEST(DescribeEndpointJacks, TakesOnlyTheFirstPinOfAssociationFifteen) {
  EXPECT_EQ(ColorsOf(JacksOfOneCodec({
                {0x15, 0x010140f0},
                {0x14, 0x010150f0},
                {0x16, 0x010160f1},
            })),
            (std::vector<COLORREF>{0xFF0000}));
}

using Pins = OutputKind;
constexpr std::nullopt_t kNone = std::nullopt;

// One codec with every kind of output pin, and one after it with analog ones only.
const std::vector<CodecPins> kMixedCodecs = {
    {0,
     {{0x14, 0x01014010},       // analog line out, green
      {0x1e, 0x01445130},       // S/PDIF out, red
      {0x05, 0x18560010}}},     // HDMI (digital other out), no colour
    {2, {{0x14, 0x01016010}}},  // analog line out, orange
};

struct PinsCase {
  const char* name;
  std::vector<CodecPins> codecs;
  OutputKind pins;
  std::vector<COLORREF> colors;  // of the jacks listed
  std::optional<unsigned> pcmDevice = std::nullopt;
};
void PrintTo(const PinsCase& c, std::ostream* os) { *os << c.name; }

class OutputKindOfDevice : public testing::TestWithParam<PinsCase> {};

TEST_P(OutputKindOfDevice, AreTheFirstCodecsPinsOfThatKind) {
  const PinsCase& c = GetParam();
  EXPECT_EQ(ColorsOf(DescribeEndpointJacks(c.codecs, c.pins, c.pcmDevice)), c.colors);
}

INSTANTIATE_TEST_SUITE_P(
    Rules, OutputKindOfDevice,
    testing::ValuesIn(std::vector<PinsCase>{
        {"analog first", kMixedCodecs, Pins::kAnalogFirst, {0x00FF00}},
        {"analog", kMixedCodecs, Pins::kAnalog, {0x00FF00}},
        {"S/PDIF", kMixedCodecs, Pins::kSpdif, {0xFF0000}},
        {"HDMI", kMixedCodecs, Pins::kHdmi, {0x000000}},
        {"none, for a modem", kMixedCodecs, Pins::kNone, {}},
        {"analog from a later codec",
         {{0, {{0x05, 0x18560010}}}, {2, {{0x14, 0x01016010}}}},
         Pins::kAnalog,
         {0xFFA500}},
        {"no S/PDIF pin", {{0, {{0x14, 0x01014010}, {0x05, 0x18560010}}}}, Pins::kSpdif, {}},
        {"no HDMI pin", {{0, {{0x14, 0x01014010}, {0x1e, 0x01445130}}}}, Pins::kHdmi, {}},
        {"no analog pin", {{0, {{0x05, 0x18560010}}}}, Pins::kAnalog, {}},
        {"analog first falls back to digital",
         {{0, {{0x05, 0x18560010}}}},
         Pins::kAnalogFirst,
         {0x000000}},
    }));

// HDMI and DisplayPort pins as the kernel prints them: in the rear (0x18), digital other out
// (5), "other digital" connector (6), association 1, sequence 0; colours tell them apart here.
constexpr std::uint32_t kPort = 0x18560010;       // no colour
constexpr std::uint32_t kGreenPort = 0x18564010;  // green
constexpr std::uint32_t kRedPort = 0x18565010;    // red
// Three ports of one codec, with the PCM devices their blocks name.
const std::vector<CodecPins> kThreePortCodec = {
    {0, {{0x05, kPort, 3}, {0x06, kGreenPort, 7}, {0x07, kRedPort, 8}}}};
// Four codecs of one port each.
const std::vector<CodecPins> kFourPortCodecs = {
    {0, {{0x05, kPort, 3}}},
    {1, {{0x05, kPort, 7}}},
    {2, {{0x05, kGreenPort, 8}}},
    {3, {{0x05, kRedPort, 9}}},
};
// Two analog codecs, and an HDMI one, with the devices their converters serve.
constexpr PcmType kAudio = PcmType::kAudio;
const std::vector<CodecPins> kConvertingCodecs = {
    {0, {{0x14, 0x01014010}}, {{0, kAudio}}},           // green line out
    {1, {{0x14, 0x01016010}}, {{2, kAudio}}},           // orange line out
    {2, {{0x1e, 0x01445130}}, {{1, PcmType::kSpdif}}},  // red S/PDIF out
    {3, {{0x05, kPort}}, {}},                           // an HDMI port without a converter's device
    {4, {{0x05, kGreenPort}}, {{3, PcmType::kHdmi}}},   // an HDMI port whose converter serves 3
    {5, {{0x1e, 0x01443130}}, {}},                      // blue S/PDIF out
};

INSTANTIATE_TEST_SUITE_P(
    Ports, OutputKindOfDevice,
    testing::ValuesIn(std::vector<PinsCase>{
        {"one port of several", kThreePortCodec, Pins::kHdmi, {0x000000}},
        {"one port of several, analog first", kThreePortCodec, Pins::kAnalogFirst, {0x000000}},
        {"the port that names device 7", kThreePortCodec, Pins::kHdmi, {0x00FF00}, 7},
        {"the port that names device 8", kThreePortCodec, Pins::kHdmi, {0xFF0000}, 8},
        {"no port names the device", kThreePortCodec, Pins::kHdmi, {0x000000}, 9},
        {"the codec whose port names it", kFourPortCodecs, Pins::kHdmi, {0x00FF00}, 8},
        {"the last codec's port", kFourPortCodecs, Pins::kHdmi, {0xFF0000}, 9},
        {"a named port that is not connected",
         {{0, {{0x05, kPort, 3}, {0x06, 0x58564010, 7}}}},
         Pins::kHdmi,
         {0x000000},
         7},
        {"a port leads its association alone",
         {{0, {{0x06, 0x18564011}, {0x05, 0x18565010}, {0x1e, 0x01441112}}}},
         Pins::kAnalogFirst,
         {0xFF0000}},
        {"a group led by S/PDIF drops its ports",
         {{0, {{0x05, 0x18564011}, {0x1e, 0x01445110}, {0x1f, 0x01443112}}}},
         Pins::kAnalogFirst,
         {0xFF0000, 0x0000FF}},
        {"ports of association 2",
         {{0, {{0x06, 0x18565021}, {0x05, 0x18564020}}}},
         Pins::kHdmi,
         {0x00FF00}},
        {"the codec whose converter serves device 2",
         kConvertingCodecs,
         Pins::kAnalog,
         {0xFFA500},
         2},
        {"the codec whose converter serves device 0",
         kConvertingCodecs,
         Pins::kAnalog,
         {0x00FF00},
         0},
        {"a converter's codec without pins of the kind",
         kConvertingCodecs,
         Pins::kSpdif,
         {0xFF0000},
         0},
        {"no converter serves the device: by address",
         {{0, {{0x14, 0x01014010}}, {{0, kAudio}}}, {1, {{0x14, 0x01016010}}, {{0, kAudio}}}},
         Pins::kAnalog,
         {0x00FF00},
         2},
        {"the HDMI codec whose converter serves it", kConvertingCodecs, Pins::kHdmi, {0x00FF00}, 3},
        {"no port and no converter names it", kConvertingCodecs, Pins::kHdmi, {0x000000}, 7},
    }));

struct DeviceKindCase {
  const char* name;
  std::vector<CodecPins> codecs;
  unsigned device;
  std::optional<std::string> pcmId;
  OutputKind pins;
};
void PrintTo(const DeviceKindCase& c, std::ostream* os) { *os << c.name; }

class PcmDeviceKind : public testing::TestWithParam<DeviceKindCase> {};

TEST_P(PcmDeviceKind, IsTakenFromTheFirstFactThatTellsIt) {
  const DeviceKindCase& c = GetParam();
  EXPECT_EQ(OutputKindOfPcmDevice(c.codecs, c.device, c.pcmId), c.pins);
}

// A card of two analog codecs, the second serving device 4, and one whose converters name no
// devices (SOF's codecs do not).
const std::vector<CodecPins> kDualCodecs = {
    {0, {{0x14, 0x01014010}}, {{0, kAudio}}},
    {1, {{0x21, 0x02211030}}, {{4, kAudio}}},
};
const std::vector<CodecPins> kSilentCodecs = {{0, {{0x14, 0x90170110}}}, {2, {{0x04, kPort, 3}}}};

INSTANTIATE_TEST_SUITE_P(
    Rules, PcmDeviceKind,
    testing::ValuesIn(std::vector<DeviceKindCase>{
        // A converter's type says it first, whatever the id and the numbering say.
        {"a second codec's analog device 4", kDualCodecs, 4, "ALC233 Analog", Pins::kAnalog},
        {"a converter's type before an HDMI id", kDualCodecs, 4, "HDMI 9", Pins::kAnalog},
        {"S/PDIF by its converter", kConvertingCodecs, 1, kNone, Pins::kSpdif},
        {"HDMI by its converter", kConvertingCodecs, 3, kNone, Pins::kHdmi},
        {"a modem's converter: no pins",
         {{0, {}, {{6, PcmType::kModem}}}},
         6,
         "Generic Modem",
         Pins::kNone},
        {"the lowest address's converter",
         {{3, {}, {{5, PcmType::kSpdif}}}, {1, {}, {{5, kAudio}}}},
         5,
         kNone,
         Pins::kAnalog},
        // Then an HDMI or DisplayPort pin whose block names it.
        {"a port that names the device", kSilentCodecs, 3, "HDA Analog (*)", Pins::kHdmi},
        // Then the PCM's id.
        {"SOF's analog id", kSilentCodecs, 0, "HDA Analog (*)", Pins::kAnalog},
        {"SOF's deep buffer", kSilentCodecs, 31, "HDA Analog Deep Buffer (*)", Pins::kAnalog},
        {"another deep buffer", kSilentCodecs, 31, "Deepbuffer HDA Analog (*)", Pins::kAnalog},
        {"SoundWire's jack", {}, 0, "Jack Out (*)", Pins::kAnalog},
        {"SoundWire's speaker", {}, 2, "Speaker (*)", Pins::kAnalog},
        {"SOF's HDMI", kSilentCodecs, 4, "HDMI2 (*)", Pins::kHdmi},
        {"HDA's HDMI", {}, 7, "HDMI 1", Pins::kHdmi},
        {"DisplayPort", {}, 0, "DP1 (*)", Pins::kHdmi},
        {"HDMI/DP", {}, 0, "HDMI/DP 2", Pins::kHdmi},
        {"DP inside a word is not DisplayPort", {}, 3, "DPCM DeepBuffer", Pins::kAnalog},
        {"HDA's S/PDIF", {}, 3, "ALC887-VD Digital", Pins::kSpdif},
        {"IEC958", {}, 0, "IEC958 (*)", Pins::kSpdif},
        {"SPDIF", {}, 0, "SPDIF Out", Pins::kSpdif},
        // A modem codec's PCM, whose converters print no device lines, would be "analog".
        {"a modem codec's id", kSilentCodecs, 6, "Si3054 Modem", Pins::kNone},
        {"an id of any bytes", {}, 3, std::string("\xff\x01 odd\0x", 9), Pins::kAnalog},
        // Failing those, the HD-Audio driver's numbering.
        {"no id: device 0 analog", {}, 0, kNone, Pins::kAnalog},
        {"an empty id is none", {}, 3, "", Pins::kHdmi},
        {"device 1: S/PDIF", {}, 1, kNone, Pins::kSpdif},
        {"device 2: analog", {}, 2, kNone, Pins::kAnalog},
        {"device 3: HDMI", {}, 3, kNone, Pins::kHdmi},
        {"device 4: analog", kSilentCodecs, 4, kNone, Pins::kAnalog},
        {"device 5: analog", {}, 5, kNone, Pins::kAnalog},
        {"device 6: a modem", {}, 6, kNone, Pins::kNone},
        {"device 7: HDMI", {}, 7, kNone, Pins::kHdmi},
        {"device 9: HDMI", {}, 9, kNone, Pins::kHdmi},
        {"device 10 and on: HDMI", {}, 10, kNone, Pins::kHdmi},
        {"device 31 without an id", {}, 31, kNone, Pins::kHdmi},
    }));

}  // namespace

namespace {

// A codec of a speaker (association 2) and a headphone jack (association 1), and one of a line
// out and a headphone jack (associations 1 and 2); the first serves device 0, the second 2.
constexpr std::uint32_t kSpeakerPin = 0x90170120;
constexpr std::uint32_t kHeadphonesPin = 0x0421101f;
constexpr std::uint32_t kGreenHeadphonesPin = 0x02214020;
const std::vector<CodecPins> kSpeakerAndLineCodecs = {
    {0, {{0x14, kSpeakerPin}, {0x21, kHeadphonesPin}}, {{0, PcmType::kAudio}}},
    {1, {{0x14, kRearGreenLineOut}, {0x21, kGreenHeadphonesPin}}, {{2, PcmType::kAudio}}},
};

constexpr std::uint32_t kSpeakerOne = 0x90170110;
constexpr std::uint32_t kFrontHeadphones = 0x02214020;  // green
constexpr std::uint32_t kDockHeadphones = 0x21211030;   // black
constexpr std::uint32_t kRearHeadphones = 0x01219040;   // pink
const std::vector<CodecPins> kFourOutputs = {{0,
                                              {{0x14, kSpeakerOne},
                                               {0x19, kRearHeadphones},
                                               {0x1a, kDockHeadphones},
                                               {0x21, kFrontHeadphones}},
                                              {{0, PcmType::kAudio}}}};

struct PortPinsCase {
  const char* name;
  std::vector<CodecPins> codecs;
  std::optional<unsigned> device;
  PortKind port;
  std::vector<std::uint32_t> configs;               // the endpoint's pins
  std::vector<std::string> pluggedHeadphones = {};  // as the card's jack controls say
};
void PrintTo(const PortPinsCase& c, std::ostream* os) { *os << c.name; }

class EndpointOfPort : public testing::TestWithParam<PortPinsCase> {};

TEST_P(EndpointOfPort, IsTheOutputThatPlays) {
  const PortPinsCase& c = GetParam();
  std::vector<KSJACK_DESCRIPTION> expected;
  for (const std::uint32_t config : c.configs) {
    expected.push_back(DescribePin(config, c.configs.size()));
  }
  const std::vector<KSJACK_DESCRIPTION> jacks =
      DescribeEndpointJacks(c.codecs, OutputKind::kAnalog, c.device, c.port, c.pluggedHeadphones);
  EXPECT_EQ(ColorsOf(jacks), ColorsOf(expected));
  ASSERT_EQ(jacks.size(), expected.size());
  for (std::size_t i = 0; i < jacks.size(); ++i) {
    EXPECT_EQ(jacks[i].GeoLocation, expected[i].GeoLocation) << "jack " << i;
    EXPECT_EQ(jacks[i].ChannelMapping, expected[i].ChannelMapping) << "jack " << i;
  }
}

INSTANTIATE_TEST_SUITE_P(
    Ports, EndpointOfPort,
    testing::ValuesIn(std::vector<PortPinsCase>{
        {"no port: not the headphones", kSpeakerAndLineCodecs, 0, PortKind::kNone, {kSpeakerPin}},
        {"headphones", kSpeakerAndLineCodecs, 0, PortKind::kHeadphones, {kHeadphonesPin}},
        {"the device's own codec",
         kSpeakerAndLineCodecs,
         2,
         PortKind::kHeadphones,
         {kGreenHeadphonesPin}},
        {"a line out of another codec is not the device's",
         kSpeakerAndLineCodecs,
         0,
         PortKind::kLine,
         {kSpeakerPin}},
        {"the other codec's speaker neither",
         kSpeakerAndLineCodecs,
         2,
         PortKind::kSpeaker,
         {kRearGreenLineOut}},
        // No converter names the device: every codec, by address.
        {"no device served: the first codec with the port's kind",
         {{0, {{0x14, kSpeakerPin}}}, {1, {{0x14, kRearGreenLineOut}}}},
         0,
         PortKind::kLine,
         {kRearGreenLineOut}},
        {"no device at all",
         {{0, {{0x14, kSpeakerPin}}}, {1, {{0x14, kRearGreenLineOut}}}},
         std::nullopt,
         PortKind::kLine,
         {kRearGreenLineOut}},
        // Only headphones: with nothing plugged in they are the endpoint still.
        {"headphones alone",
         {{0, {{0x21, kHeadphonesPin}}}},
         0,
         PortKind::kSpeaker,
         {kHeadphonesPin}},
        // Association 15: each pin alone; the first that is no headphone jack, or of the port's
        // kind, by sequence.
        {"association 15, no port",
         {{0, {{0x19, 0x022110f0}, {0x1f, 0x921701f0}}}},
         0,
         PortKind::kNone,
         {0x921701f0}},
        {"association 15, headphones",
         {{0, {{0x19, 0x022110f0}, {0x1f, 0x921701f0}}}},
         0,
         PortKind::kHeadphones,
         {0x022110f0}},
        // The port's kind in a group of its association: the whole group, in sequence order.
        {"a speaker beside a line out and a headphone jack of sequence 15",
         {{0, {{0x15, 0x01014011}, {0x14, 0x90170110}, {0x21, kHeadphonesPin}}}},
         0,
         PortKind::kSpeaker,
         {0x90170110, 0x01014011, kHeadphonesPin}},
        // No port, and the card's jack controls: a speaker (association 1), headphone jacks at
        // the front (2), on a docking station (3) and at the rear (4).
        {"no port, nothing plugged in", kFourOutputs, 0, PortKind::kNone, {kSpeakerOne}},
        {"the front headphones plugged in",
         kFourOutputs,
         0,
         PortKind::kNone,
         {kFrontHeadphones},
         {"Front Headphone"}},
        {"the dock's", kFourOutputs, 0, PortKind::kNone, {kDockHeadphones}, {"Dock Headphone"}},
        {"the rear's", kFourOutputs, 0, PortKind::kNone, {kRearHeadphones}, {"Headphone"}},
        {"the dock's and the front's: the lowest association of those",
         kFourOutputs,
         0,
         PortKind::kNone,
         {kFrontHeadphones},
         {"Dock Headphone", "Front Headphone"}},
        {"a label no pin has: the lowest headphones",
         {{0, {{0x14, kSpeakerOne}, {0x19, kRearHeadphones}, {0x1a, kDockHeadphones}}}},
         0,
         PortKind::kNone,
         {kDockHeadphones},
         {"Front Headphone"}},
        {"a port decides over the jacks",
         kFourOutputs,
         0,
         PortKind::kSpeaker,
         {kSpeakerOne},
         {"Front Headphone"}},
        {"headphones plugged into a card without them",
         {{0, {{0x14, kSpeakerOne}}}},
         0,
         PortKind::kNone,
         {kSpeakerOne},
         {"Headphone"}},
    }));

struct JackControlsCase {
  const char* name;
  std::vector<JackControl> controls;
  std::vector<std::string> plugged;
};
void PrintTo(const JackControlsCase& c, std::ostream* os) { *os << c.name; }

class HeadphonesOfJackControls : public testing::TestWithParam<JackControlsCase> {};

TEST_P(HeadphonesOfJackControls, AreThosePluggedIn) {
  EXPECT_EQ(PluggedHeadphones(GetParam().controls), GetParam().plugged);
}

INSTANTIATE_TEST_SUITE_P(
    Jacks, HeadphonesOfJackControls,
    testing::ValuesIn(std::vector<JackControlsCase>{
        {"plugged in",
         {{"Speaker Phantom Jack", 0, true}, {"Headphone Jack", 0, true}},
         {"Headphone"}},
        {"not plugged in", {{"Headphone Jack", 0, false}, {"Line Out Jack", 0, true}}, {}},
        {"front and dock",
         {{"Front Headphone Jack", 0, true}, {"Dock Headphone Jack", 0, true}},
         {"Front Headphone", "Dock Headphone"}},
        {"a phantom only", {{"Headphone Phantom Jack", 0, true}}, {}},
        {"a headset's microphone",
         {{"Headphone Mic Jack", 0, true}, {"Headset Mic Jack", 0, true}},
         {}},
        {"HDMI", {{"HDMI/DP,pcm=3 Jack", 0, true}}, {}},
        {"none", {}, {}},
    }));

struct LabelCase {
  std::uint32_t config;
  const char* label;
};
void PrintTo(const LabelCase& c, std::ostream* os) { *os << std::hex << "0x" << c.config; }

class HeadphoneLabel : public testing::TestWithParam<LabelCase> {};

TEST_P(HeadphoneLabel, IsTheKernelsForThePinsPlace) {
  EXPECT_EQ(HeadphoneLabelOf(GetParam().config), GetParam().label);
}

INSTANTIATE_TEST_SUITE_P(Jacks, HeadphoneLabel,
                         testing::ValuesIn(std::vector<LabelCase>{
                             {kFrontHeadphones, "Front Headphone"},
                             {kDockHeadphones, "Dock Headphone"},
                             {0x2A214030, "Dock Headphone"},  // a dock's own front
                             {kRearHeadphones, "Headphone"},
                             {0x0321101f, "Headphone"},  // at the left
                             {0x12214020, "Headphone"},  // inside
                             {0x82214020, "Headphone"},  // fixed at the front: no jack
                             {0xC2214020, "Headphone"},  // jack and fixed
                         }));

// Which codec files can change the endpoint of a sink's device, given the kernel's record of the
// pins (no devices known) and the PCM's id.
struct FilesCase {
  const char* name;
  std::vector<CodecPins> codecs;
  std::optional<unsigned> pcmDevice;
  std::optional<std::string> pcmId;
  std::vector<unsigned> files;
};
void PrintTo(const FilesCase& c, std::ostream* os) { *os << c.name; }

class CodecFiles : public testing::TestWithParam<FilesCase> {};

TEST_P(CodecFiles, AreReadOnlyWhereThePinsAndTheIdLeaveTheEndpointOpen) {
  const FilesCase& c = GetParam();
  EXPECT_EQ(CodecFilesThatMatter(c.codecs, c.pcmDevice, c.pcmId), c.files);
}

// Codecs as the kernel's record gives them: pins alone, their devices unknown.
CodecPins Recorded(unsigned address, std::vector<PinDefault> pins) {
  return {address, std::move(pins), {}, false};
}
const CodecPins kLineOutCodec = Recorded(0, {{0x14, kRearGreenLineOut}});
const CodecPins kSpeakerCodec = Recorded(1, {{0x14, 0x90170110}});
const CodecPins kHdmiCodec = Recorded(2, {{0x05, 0x18560010}, {0x06, 0x18560010}});
const CodecPins kMarkedHdmiCodec = Recorded(3, {{0x05, 0x18560010}, {0x06, 0x18564010}});
const CodecPins kSpdifCodec = Recorded(4, {{0x1e, 0x01452120}});

INSTANTIATE_TEST_SUITE_P(
    Rules, CodecFiles,
    testing::ValuesIn(std::vector<FilesCase>{
        {"no device: none", {kLineOutCodec, kSpeakerCodec}, std::nullopt, std::nullopt, {}},
        {"one analog codec beside an HDMI one",
         {kLineOutCodec, kHdmiCodec},
         0,
         "ALC295 Analog",
         {}},
        {"two analog codecs: which serves the device",
         {kLineOutCodec, kSpeakerCodec, kHdmiCodec},
         2,
         "ALC233 Analog",
         {0, 1}},
        {"two analog codecs, one file read already",
         {kLineOutCodec, {1, {{0x14, 0x90170110}}, {{2, PcmType::kAudio}}}},
         2,
         "ALC233 Analog",
         {0}},
        {"HDMI pins that all describe one jack", {kLineOutCodec, kHdmiCodec}, 3, "HDMI 0", {}},
        {"HDMI pins that differ: which plays the device",
         {kLineOutCodec, kMarkedHdmiCodec},
         7,
         "HDMI 1",
         {3}},
        {"HDMI pins that differ across codecs",
         {kHdmiCodec, kMarkedHdmiCodec},
         3,
         "HDMI 0",
         {2, 3}},
        {"one S/PDIF codec", {kLineOutCodec, kSpdifCodec}, 1, "ALC887 Digital", {}},
        {"a modem's device", {kLineOutCodec, kSpeakerCodec}, 6, "Si3054 Modem", {}},
        {"no id: every codec", {kLineOutCodec, kHdmiCodec}, 0, std::nullopt, {0, 2}},
        {"an empty id: every codec", {kLineOutCodec}, 0, "", {0}},
        {"an id whose kind no pin has: every codec",
         {kLineOutCodec, kHdmiCodec},
         7,
         "STAC92xx Digital",
         {0, 2}},
    }));

}  // namespace
