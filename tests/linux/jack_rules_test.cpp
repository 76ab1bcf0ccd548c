/*
 * Checks the rules that turn codec pin defaults into jack descriptions, and those that choose the
 * default card, output and PCM device kind. DescribeEndpointJacks narrows a list of codecs to one
 * codec, one kind of pin and one group of pins, then decodes each remaining pin's bits into a
 * KSJACK_DESCRIPTION. ChooseDefaultOutput weighs ALSA_CARD against the sound server's sink, which
 * SinkOfProperties reads from text and SinkOnThisMachine limits to local cards. PinsOfPcmDevice
 * tells which kind of pins a PCM device uses, the same EndpointPins value that
 * DescribeEndpointJacks takes. Most rules are tables of literal rows, run by one parameterized
 * test each.
 */
#include "jack_rules.h"

#include <gtest/gtest.h>

#include <cstdint>
#include <optional>
#include <string>
#include <vector>

namespace {

// Pin defaults are written as the kernel prints them, in hex. The one most cases start from,
// 0x01014010: a jack (0) on the rear (0x01) of the main chassis, line out (0), 3.5 mm (1),
// green (4), association 1, sequence 0.
constexpr std::uint32_t kRearGreenLineOut = 0x01014010;

// Puts the pins on a codec at address 0 without converters, and leaves the kind of pins and the
// PCM device to the function's defaults.
std::vector<KSJACK_DESCRIPTION> JacksOfOneCodec(std::vector<PinDefault> pins) {
  return DescribeEndpointJacks({{0, std::move(pins)}});
}

// Which pins made the endpoint, told apart by their colours.
std::vector<COLORREF> ColorsOf(const std::vector<KSJACK_DESCRIPTION>& jacks) {
  // Keeps the order of the jacks, so comparing the colours checks both which pins were chosen and
  // how they were sorted.
  std::vector<COLORREF> colors;
  for (const KSJACK_DESCRIPTION& jack : jacks) colors.push_back(jack.Color);
  return colors;
}

// The last hex digit of a pin default is its sequence. The pins are listed with sequences 0, 2, 1
// and 4, so the expected order is green, orange, black, grey and not the order of the nodes.
TEST(DescribeEndpointJacks, DescribesTheFourRearJacksOfADesktop) {
  const std::vector<KSJACK_DESCRIPTION> jacks = JacksOfOneCodec({
      {0x14, 0x01014010},
      {0x15, 0x01011012},
      {0x16, 0x01016011},
      {0x17, 0x01012014},
  });
  // Stops the test on a wrong count, since the loop below indexes a fixed array of four mappings.
  ASSERT_EQ(jacks.size(), 4u);
  EXPECT_EQ(ColorsOf(jacks), (std::vector<COLORREF>{0x00FF00, 0xFFA500, 0x000000, 0x808080}));
  // Speaker position bits by sequence: 0x3 is front left and right, 0xC front centre and low
  // frequency, 0x30 back left and right, 0x600 side left and right.
  const DWORD expectedMappings[] = {0x3, 0xC, 0x30, 0x600};
  for (std::size_t i = 0; i < jacks.size(); ++i) {
    EXPECT_EQ(jacks[i].ChannelMapping, expectedMappings[i]) << "jack " << i;
    EXPECT_EQ(jacks[i].ConnectionType, eConnType3Point5mm);
    EXPECT_EQ(jacks[i].GeoLocation, eGeoLocRear);
    EXPECT_EQ(jacks[i].GenLocation, eGenLocPrimaryBox);
    EXPECT_EQ(jacks[i].PortConnection, ePortConnJack);
    EXPECT_EQ(jacks[i].IsConnected, TRUE);
  }
}

// One field of one jack per row. Enumerators are held as plain numbers so that fields of different
// types fit one table.
struct FieldCase {
  const char* field;
  std::uint32_t config;
  std::uint32_t expected;
};
void PrintTo(const FieldCase& c, std::ostream* os) {
  *os << c.field << " of 0x" << std::hex << c.config;
}

// Looks a field up by its name. An unknown name fails the test explicitly, because the 0 returned
// for it would otherwise match the rows that expect 0.
std::uint32_t FieldOf(const KSJACK_DESCRIPTION& jack, const std::string& field) {
  if (field == "ConnectionType") return static_cast<std::uint32_t>(jack.ConnectionType);
  if (field == "GeoLocation") return static_cast<std::uint32_t>(jack.GeoLocation);
  if (field == "GenLocation") return static_cast<std::uint32_t>(jack.GenLocation);
  if (field == "PortConnection") return static_cast<std::uint32_t>(jack.PortConnection);
  if (field == "Color") return jack.Color;
  ADD_FAILURE() << "no field " << field;
  return 0;
}

class JackField : public testing::TestWithParam<FieldCase> {};

// Each config must still describe a connected output with a nonzero association, or the pin is
// left out and there is no jack to look at.
TEST_P(JackField, IsDecodedFromThePinDefault) {
  const std::vector<KSJACK_DESCRIPTION> jacks = JacksOfOneCodec({{0x14, GetParam().config}});
  // Guards jacks[0], which does not exist when the pin was left out.
  ASSERT_EQ(jacks.size(), 1u);
  EXPECT_EQ(FieldOf(jacks[0], GetParam().field), GetParam().expected);
}

// The top byte holds connectivity in its upper two bits, then two bits of gross location and four
// of geometric location. 0x12014010 has gross 1 and geometric 2, which gives 2. Locations 7 and up
// depend on both parts: 7 becomes 7, 8 or 9 under gross 0, 1 or 3, and 14 under gross 2. The
// default device digit decides the generic connector: 0x010C4010 has 0 and is analog, 0x014C4010
// has 4 and is digital. An unknown, reserved or other colour gives 0, the same value as black.
INSTANTIATE_TEST_SUITE_P(
    Rules, JackField,
    testing::ValuesIn(std::vector<FieldCase>{
        // Geometric locations 1 to 6 stand whatever the gross location.
        {"GeoLocation", 0x01014010, 1},
        {"GeoLocation", 0x12014010, 2},
        {"GeoLocation", 0x23014010, 3},
        {"GeoLocation", 0x34014010, 4},
        {"GeoLocation", 0x05014010, 5},
        {"GeoLocation", 0x16014010, 6},
        // The special locations.
        {"GeoLocation", 0x07014010, 7},
        {"GeoLocation", 0x08014010, 10},
        {"GeoLocation", 0x17014010, 8},
        {"GeoLocation", 0x18014010, 11},
        {"GeoLocation", 0x19014010, 13},
        {"GeoLocation", 0x37014010, 9},
        {"GeoLocation", 0x38014010, 12},
        // Anything else is not applicable.
        {"GeoLocation", 0x00014010, 14},
        {"GeoLocation", 0x10014010, 14},
        {"GeoLocation", 0x27014010, 14},
        {"GeoLocation", 0x09014010, 14},
        {"GeoLocation", 0x3F014010, 14},
        {"GenLocation", 0x01014010, 0},
        {"GenLocation", 0x11014010, 1},
        {"GenLocation", 0x21014010, 2},
        {"GenLocation", 0x31014010, 3},
        {"PortConnection", 0x01014010, 0},
        {"PortConnection", 0x81014010, 1},
        {"PortConnection", 0xC1014010, 2},
        {"ConnectionType", 0x01004010, 0},
        {"ConnectionType", 0x01054010, 5},
        {"ConnectionType", 0x010B4010, 11},
        // Unlisted connection types are generic: analog, or digital for a digital pin.
        {"ConnectionType", 0x010C4010, 7},
        {"ConnectionType", 0x010F4010, 7},
        {"ConnectionType", 0x014C4010, 6},
        {"ConnectionType", 0x015F4010, 6},
        {"Color", 0x01010010, 0},  // unknown
        {"Color", 0x01011010, 0x000000},
        {"Color", 0x01012010, 0x808080},
        {"Color", 0x01013010, 0x0000FF},
        {"Color", 0x01014010, 0x00FF00},
        {"Color", 0x01015010, 0xFF0000},
        {"Color", 0x01016010, 0xFFA500},
        {"Color", 0x01017010, 0xFFFF00},
        {"Color", 0x01018010, 0x800080},
        {"Color", 0x01019010, 0xFFC0CB},
        {"Color", 0x0101A010, 0},  // reserved
        {"Color", 0x0101D010, 0},  // reserved
        {"Color", 0x0101E010, 0xFFFFFF},
        {"Color", 0x0101F010, 0},  // other
    }));

// The mappings are in the order of the resulting jacks, which is by sequence and not by place in
// the pins list.
struct MappingCase {
  std::vector<PinDefault> pins;
  std::vector<DWORD> mappings;
};
void PrintTo(const MappingCase& c, std::ostream* os) { *os << c.pins.size() << " pins"; }

class ChannelMapping : public testing::TestWithParam<MappingCase> {};

// Compares whole lists, so a jack too many or too few fails as well as a wrong mask.
TEST_P(ChannelMapping, FollowsTheSequence) {
  std::vector<DWORD> mappings;
  for (const KSJACK_DESCRIPTION& jack : JacksOfOneCodec(GetParam().pins)) {
    mappings.push_back(jack.ChannelMapping);
  }
  EXPECT_EQ(mappings, GetParam().mappings);
}

// A lone pin of sequence 2 gets 0x3, though in a group of six the same sequence gets 0x30.
// Sequences 3 and 4 share 0x600, and 5 has no positions. The speaker and headphone pair shares
// association 1, with sequences 0 and 15, and both play the front channels.
INSTANTIATE_TEST_SUITE_P(
    Rules, ChannelMapping,
    testing::ValuesIn(std::vector<MappingCase>{
        // One analog pin carries the front pair, whatever its sequence.
        {{{0x14, 0x01014012}}, {0x3}},
        // Speaker (sequence 0) and headphone (sequence 15) both carry the front pair.
        {{{0x14, 0x90170110}, {0x15, 0x0221101f}}, {0x3, 0x3}},
        {{{0x14, 0x01014010},
          {0x15, 0x01014011},
          {0x16, 0x01014012},
          {0x17, 0x01014013},
          {0x18, 0x01014014},
          {0x19, 0x01014015}},
         {0x3, 0xC, 0x30, 0x600, 0x600, 0}},
        // Digital pins carry no speaker positions.
        {{{0x05, 0x18560010}}, {0}},
        {{{0x1e, 0x01441110}, {0x1f, 0x01441111}}, {0, 0}},
    }));

// Each pin fails for one reason, read from its digits: 0x411111f0 has connectivity 1 in its top
// two bits, 0x01014000 has association 0 in its second digit from the right, and the others have a
// default device that is no output.
TEST(DescribeEndpointJacks, LeavesOutPinsThatAreNoOutputsOrNotConnected) {
  EXPECT_TRUE(JacksOfOneCodec({
                                  {0x18, 0x01a19c40},  // microphone
                                  {0x1a, 0x0181304f},  // line in
                                  {0x1c, 0x411111f0},  // no physical connection
                                  {0x1d, 0x01014000},  // association 0
                                  {0x1e, 0x01314010},  // default device 3, not an output
                              })
                  .empty());
  // No codecs, and codecs without pins, give an empty list and not an error.
  EXPECT_TRUE(DescribeEndpointJacks({}).empty());
  EXPECT_TRUE(DescribeEndpointJacks({{0, {}}, {3, {}}}).empty());
}

// The list is out of address order on purpose. Codec 1 has no output, so codec 2 is taken,
// although codec 3 comes first in the list.
TEST(DescribeEndpointJacks, TakesTheFirstCodecByAddressThatHasAnAnalogOutput) {
  const std::vector<KSJACK_DESCRIPTION> jacks = DescribeEndpointJacks({
      {3, {{0x05, 0x18560010}}},  // digital only
      {2, {{0x14, 0x01012010}}},  // analog, grey
      {1, {{0x14, 0x01a19c40}}},  // no output
      {5, {{0x14, 0x01014010}}},  // analog, but a later codec
  });
  // A single grey jack also shows that the analog pin of codec 5 is not added to the endpoint.
  EXPECT_EQ(ColorsOf(jacks), (std::vector<COLORREF>{0x808080}));
}

// Falls back to digital pins after no codec offers an analog one. Address order holds here too:
// codec 2 gives orange, before codec 3's red.
TEST(DescribeEndpointJacks, TakesDigitalOutputsOnlyWhenNoCodecHasAnAnalogOne) {
  const std::vector<KSJACK_DESCRIPTION> jacks = DescribeEndpointJacks({
      {3, {{0x07, 0x18565020}}},  // digital, red
      {0, {{0x18, 0x01a19c40}}},  // microphone only
      {2, {{0x05, 0x18566010}}},  // digital, orange
  });
  // Checks the count along with the colour, so that jacks[0] exists for the lines below.
  ASSERT_EQ(ColorsOf(jacks), (std::vector<COLORREF>{0xFFA500}));
  EXPECT_EQ(jacks[0].ConnectionType, eConnTypeOtherDigital);
  // The top byte 0x18 is gross location 1 with geometric location 8, the special location for
  // HDMI.
  EXPECT_EQ(jacks[0].GeoLocation, eGeoLocHDMI);
}

// Pins are filtered by kind before the lowest association is sought. In the other order
// association 1 would win and the red digital pin would be described in place of the green analog
// one.
TEST(DescribeEndpointJacks, CountsOnlyPinsOfTheEndpointsKind) {
  // A digital output of a lower association does not join the analog endpoint.
  EXPECT_EQ(ColorsOf(JacksOfOneCodec({{0x1e, 0x01445110}, {0x14, 0x01014020}})),
            (std::vector<COLORREF>{0x00FF00}));
}

// Association 2 is the lowest present. Its pin of sequence 0 comes first, and the two of sequence
// 2 are ordered by node, so pink at 0x14 precedes black at 0x15. Pins of associations 3 and 4 do
// not join, even with a lower sequence.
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

// Pins of association 15 do not form a group, so one jack results. Nodes 0x14 and 0x15 both have
// sequence 0, and the lower node wins with red.
TEST(DescribeEndpointJacks, TakesOnlyTheFirstPinOfAssociationFifteen) {
  EXPECT_EQ(ColorsOf(JacksOfOneCodec({
                {0x15, 0x010140f0},
                {0x14, 0x010150f0},
                {0x16, 0x010160f1},
            })),
            (std::vector<COLORREF>{0xFF0000}));
}

// An alsaCard of nullopt means the variable is not set, and a chosen of nullopt means that no card
// is found.
struct CardCase {
  const char* name;
  std::vector<SoundCard> cards;
  std::optional<std::string> alsaCard;
  std::optional<unsigned> chosen;
};
void PrintTo(const CardCase& c, std::ostream* os) { *os << c.name; }

class DefaultCard : public testing::TestWithParam<CardCase> {};

TEST_P(DefaultCard, IsChosenAsAlsaWould) {
  EXPECT_EQ(ChooseDefaultCard(GetParam().cards, GetParam().alsaCard), GetParam().chosen);
}

// The numbers have a gap, so a card's number is not its place in the list: card 12 is the fourth
// entry.
const std::vector<SoundCard> kCards = {
    {0, "Webcam", false},  // capture only
    {1, "PCH", true},
    {2, "HDMI", true},
    {12, "Headset", true},
};

// A setting of one or two digits is a card number, so "02" is card 2, while "012" is compared as
// an id and matches nothing. A setting that names a missing card, or one that cannot play, gives
// no card and does not fall back to the lowest one.
INSTANTIATE_TEST_SUITE_P(Rules, DefaultCard,
                         testing::ValuesIn(std::vector<CardCase>{
                             {"no cards", {}, std::nullopt, std::nullopt},
                             {"lowest that can play", kCards, std::nullopt, 1},
                             {"unsorted list", {{5, "B", true}, {3, "A", true}}, std::nullopt, 3},
                             {"none can play", {{0, "Webcam", false}}, std::nullopt, std::nullopt},
                             {"empty setting is no setting", kCards, "", 1},
                             {"by number", kCards, "2", 2},
                             {"by two-digit number", kCards, "12", 12},
                             {"two digits with a leading zero", kCards, "02", 2},
                             {"by id", kCards, "HDMI", 2},
                             {"id is case-sensitive", kCards, "hdmi", std::nullopt},
                             {"three digits are an id", kCards, "012", std::nullopt},
                             {"missing number", kCards, "7", std::nullopt},
                             {"missing id", kCards, "Nonesuch", std::nullopt},
                             {"named card cannot play", kCards, "Webcam", std::nullopt},
                             {"named card by number cannot play", kCards, "0", std::nullopt},
                         }));

using Kind = DefaultSink::Kind;

// The card and device are compared just when an output is found. An output may exist without
// either, which is not the same as no output.
struct OutputCase {
  const char* name;
  std::optional<std::string> alsaCard;
  DefaultSink sink;
  std::optional<unsigned> card;  // of the output, when there is one
  std::optional<unsigned> device;
  bool found = true;  // whether there is a default output at all
};
void PrintTo(const OutputCase& c, std::ostream* os) { *os << c.name; }

class DefaultOutputRules : public testing::TestWithParam<OutputCase> {};

// Each row uses kCards, where card 1 is the lowest that can play.
TEST_P(DefaultOutputRules, FollowAlsaCardThenTheServerThenTheLowestCard) {
  const OutputCase& c = GetParam();
  const std::optional<DefaultOutput> output = ChooseDefaultOutput(kCards, c.alsaCard, c.sink);
  // Ends the test on a mismatch, so the output is not read where a row expected one and none came.
  ASSERT_EQ(output.has_value(), c.found);
  if (!output) return;
  EXPECT_EQ(output->card, c.card);
  EXPECT_EQ(output->pcmDevice, c.device);
}

// No server is not the same as a server without a default sink: the first falls back to the lowest
// card that plays, the second gives no output.
constexpr DefaultSink kNoServer{Kind::kNoServer};
// Shortens the rows of the tables. It stands for an empty optional, unlike Kind::kNone, which is a
// sink kind.
constexpr std::nullopt_t kNone = std::nullopt;
// When ALSA_CARD decides, the device stays empty: "HDMI" against the server's card 1, device 0
// gives card 2 and no device. A setting that names nothing ends the search and the server's sink
// is not tried. The server's card is taken as it is, without looking for it in the list, so card 7
// stands although kCards lacks it.
INSTANTIATE_TEST_SUITE_P(
    Rules, DefaultOutputRules,
    testing::ValuesIn(std::vector<OutputCase>{
        {"no server: the lowest card that plays", kNone, kNoServer, 1, kNone},
        {"the server's card and device", kNone, {Kind::kAlsa, 12, 0}, 12, 0},
        {"a later device", kNone, {Kind::kAlsa, 2, 31}, 2, 31},
        {"no device property", kNone, {Kind::kAlsa, 2}, 2, kNone},
        {"the server's card even if the list lacks it", kNone, {Kind::kAlsa, 7, 0}, 7, 0},
        {"not an ALSA card: an output without a card", kNone, {Kind::kNotAlsa}, kNone, kNone},
        {"no default sink: no output", kNone, {Kind::kNone}, kNone, kNone, false},
        {"ALSA_CARD wins over the server's card", "HDMI", {Kind::kAlsa, 1, 0}, 2, kNone},
        {"ALSA_CARD wins over a sink that is no card", "12", {Kind::kNotAlsa}, 12, kNone},
        {"ALSA_CARD wins over no default sink", "PCH", {Kind::kNone}, 1, kNone},
        {"ALSA_CARD naming nothing is no output",
         "Nonesuch",
         {Kind::kAlsa, 1, 0},
         kNone,
         kNone,
         false},
        {"empty ALSA_CARD leaves it to the server", "", {Kind::kAlsa, 2, 3}, 2, 3},
    }));

// The texts are C strings as a property lookup would give them, with nullptr for a property that
// is absent.
struct PropertiesCase {
  const char* card;
  const char* device;
  Kind kind;
  unsigned cardNumber;
  std::optional<unsigned> deviceNumber;
};
// Replaces null with "none", since streaming a null char pointer is undefined behaviour.
void PrintTo(const PropertiesCase& c, std::ostream* os) {
  *os << "card " << (c.card ? c.card : "none") << ", device " << (c.device ? c.device : "none");
}

class SinkProperties : public testing::TestWithParam<PropertiesCase> {};

TEST_P(SinkProperties, AreReadAsAnAlsaCardOnlyWhenTheyNameOne) {
  const DefaultSink sink = SinkOfProperties(GetParam().card, GetParam().device);
  EXPECT_EQ(sink.kind, GetParam().kind);
  // The card and device columns are fillers in rows that expect no ALSA card, so they are not
  // compared there.
  if (sink.kind != Kind::kAlsa) return;
  EXPECT_EQ(sink.card, GetParam().cardNumber);
  EXPECT_EQ(sink.device, GetParam().deviceNumber);
}

// The two texts fail differently. A bad card text such as "1a" or "-1" makes the whole sink not
// ALSA, while a bad device text such as "x" loses just the device and keeps the card.
INSTANTIATE_TEST_SUITE_P(Rules, SinkProperties,
                         testing::ValuesIn(std::vector<PropertiesCase>{
                             {"1", "0", Kind::kAlsa, 1, 0},
                             {"12", "3", Kind::kAlsa, 12, 3},
                             {"0", nullptr, Kind::kAlsa, 0, std::nullopt},
                             {"0", "", Kind::kAlsa, 0, std::nullopt},
                             {"0", "x", Kind::kAlsa, 0, std::nullopt},
                             {nullptr, "0", Kind::kNotAlsa, 0, std::nullopt},
                             {"", "0", Kind::kNotAlsa, 0, std::nullopt},
                             {"-1", "0", Kind::kNotAlsa, 0, std::nullopt},
                             {"1a", "0", Kind::kNotAlsa, 0, std::nullopt},
                             {"99999", "0", Kind::kNotAlsa, 0, std::nullopt},
                         }));

using Pins = EndpointPins;

// One codec with every kind of output pin, and one after it with analog ones only.
const std::vector<CodecPins> kMixedCodecs = {
    {0,
     {{0x14, 0x01014010},       // analog line out, green
      {0x1e, 0x01445130},       // S/PDIF out, red
      {0x05, 0x18560010}}},     // HDMI (digital other out), no colour
    {2, {{0x14, 0x01016010}}},  // analog line out, orange
};

// The PCM device comes last and has a default, so rows that do not depend on it can leave it out.
struct PinsCase {
  const char* name;
  std::vector<CodecPins> codecs;
  EndpointPins pins;
  std::vector<COLORREF> colors;  // of the jacks listed
  std::optional<unsigned> pcmDevice = std::nullopt;
};
void PrintTo(const PinsCase& c, std::ostream* os) { *os << c.name; }

class EndpointPinsOfDevice : public testing::TestWithParam<PinsCase> {};

// Identifies the chosen pins by colour, and an empty list stands for an endpoint without jacks.
TEST_P(EndpointPinsOfDevice, AreTheFirstCodecsPinsOfThatKind) {
  const PinsCase& c = GetParam();
  EXPECT_EQ(ColorsOf(DescribeEndpointJacks(c.codecs, c.pins, c.pcmDevice)), c.colors);
}

// Asking for one kind gives that kind or nothing, so kAnalog on a codec with just an HDMI pin is
// empty. kAnalogFirst is the value that falls back to digital. The S/PDIF row finds its pin in
// association 3, since lower associations of other kinds do not count against it.
INSTANTIATE_TEST_SUITE_P(
    Rules, EndpointPinsOfDevice,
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
// Differs from kPort in the colour digit alone. With equal association and sequence, the choice
// between ports has to come from the device they name or from node and codec order.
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
// The third member pairs each PCM device that a codec's converters serve with its type. Two analog
// codecs, two HDMI codecs and two S/PDIF codecs let the cases tell a choice by converter from one
// by address.
const std::vector<CodecPins> kConvertingCodecs = {
    {0, {{0x14, 0x01014010}}, {{0, kAudio}}},           // green line out
    {1, {{0x14, 0x01016010}}, {{2, kAudio}}},           // orange line out
    {2, {{0x1e, 0x01445130}}, {{1, PcmType::kSpdif}}},  // red S/PDIF out
    {3, {{0x05, kPort}}, {}},                           // an HDMI port without a converter's device
    {4, {{0x05, kGreenPort}}, {{3, PcmType::kHdmi}}},   // an HDMI port whose converter serves 3
    {5, {{0x1e, 0x01443130}}, {}},                      // blue S/PDIF out
};

// For HDMI one port is described, never its whole association. A port whose block names the device
// comes first, then a codec whose converter serves it, then the lowest address. A named port with
// connectivity 1, 0x58564010, is left out and the first connected port stands in. In a digital
// group the lowest sequence leads: a leading port stands alone, and a leading S/PDIF pin keeps the
// other S/PDIF pins but not the ports.
INSTANTIATE_TEST_SUITE_P(
    Ports, EndpointPinsOfDevice,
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

// A pcmId of nullopt means the PCM has no id to read, which the last rows of the table use to
// reach the numbering.
struct DeviceKindCase {
  const char* name;
  std::vector<CodecPins> codecs;
  unsigned device;
  std::optional<std::string> pcmId;
  EndpointPins pins;
};
void PrintTo(const DeviceKindCase& c, std::ostream* os) { *os << c.name; }

class PcmDeviceKind : public testing::TestWithParam<DeviceKindCase> {};

// The facts are tried in a fixed order: the converter's type, a port that names the device, the
// PCM's id, and last the device number.
TEST_P(PcmDeviceKind, IsTakenFromTheFirstFactThatTellsIt) {
  const DeviceKindCase& c = GetParam();
  EXPECT_EQ(PinsOfPcmDevice(c.codecs, c.device, c.pcmId), c.pins);
}

// A card of two analog codecs, the second serving device 4, and one whose converters name no
// devices (SOF's codecs do not).
const std::vector<CodecPins> kDualCodecs = {
    {0, {{0x14, 0x01014010}}, {{0, kAudio}}},
    {1, {{0x21, 0x02211030}}, {{4, kAudio}}},
};
// The one device named here is 3, by the port of codec 2. Devices 0, 4, 6 and 31 of this card
// therefore have to be told by id or number.
const std::vector<CodecPins> kSilentCodecs = {{0, {{0x14, 0x90170110}}}, {2, {{0x04, kPort, 3}}}};

// Several rows set two facts against each other. Device 4 with the id "HDMI 9" stays analog
// because its converter says audio, and device 3 with the id "DPCM DeepBuffer" is analog although
// its number alone would mean HDMI. An id that shows no other kind counts as analog, and an empty
// id counts as none. Device 31 is analog by SOF's id but HDMI without one. The row of odd bytes
// passes its length, so the zero byte inside stays part of the string.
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

// The place holds whether the server is reached over TCP, then the server's host name, then this
// machine's. Either name can be unknown.
struct PlaceCase {
  const char* name;
  DefaultSink sink;
  ServerPlace place;
  Kind kind;  // of the sink as this machine's; an ALSA one keeps its card
};
void PrintTo(const PlaceCase& c, std::ostream* os) { *os << c.name; }

class ServerOnThisMachine : public testing::TestWithParam<PlaceCase> {};

// A sink that is kept must keep its card and device unchanged, so they are compared with the sink
// that went in.
TEST_P(ServerOnThisMachine, NamesThisMachinesCardsOnly) {
  const PlaceCase& c = GetParam();
  const DefaultSink sink = SinkOnThisMachine(c.sink, c.place);
  EXPECT_EQ(sink.kind, c.kind);
  // Rows that end without an ALSA card have no card or device to compare.
  if (sink.kind != Kind::kAlsa) return;
  EXPECT_EQ(sink.card, c.sink.card);
  EXPECT_EQ(sink.device, c.sink.device);
}

// The device is 3 and not 0, so a device reset on the way would show.
constexpr DefaultSink kCard1{Kind::kAlsa, 1, 3};
// Over a unix socket the names are not compared, even when they differ. Over TCP both must be
// known, not empty and equal to the letter: "Here" is not "here", and two empty names do not
// match. A remote card becomes kNotAlsa, which ChooseDefaultOutput turns into an output without a
// card. Kind::kNone stays as it is, because there it means no output at all.
INSTANTIATE_TEST_SUITE_P(
    Rules, ServerOnThisMachine,
    testing::ValuesIn(std::vector<PlaceCase>{
        {"a unix socket is this machine", kCard1, {false, "elsewhere", "here"}, Kind::kAlsa},
        {"a unix socket without host names", kCard1, {false, kNone, kNone}, Kind::kAlsa},
        {"TCP to this machine's name", kCard1, {true, "here", "here"}, Kind::kAlsa},
        {"TCP to another machine", kCard1, {true, "elsewhere", "here"}, Kind::kNotAlsa},
        {"host names differ in case", kCard1, {true, "Here", "here"}, Kind::kNotAlsa},
        {"a server without a host name", kCard1, {true, kNone, "here"}, Kind::kNotAlsa},
        {"an empty host name", kCard1, {true, "", ""}, Kind::kNotAlsa},
        {"this machine's name unknown", kCard1, {true, "here", kNone}, Kind::kNotAlsa},
        {"another machine's sink without a card",
         {Kind::kNotAlsa},
         {true, "elsewhere", "here"},
         Kind::kNotAlsa},
        {"another machine without a default sink",
         {Kind::kNone},
         {true, "elsewhere", "here"},
         Kind::kNone},
    }));

}  // namespace
