#include "pin_description.h"

#include <gtest/gtest.h>

#include <cstdint>
#include <optional>
#include <string>
#include <vector>

namespace {

// Pin defaults are written as the kernel prints them, in hex: 0x01014010 is a jack (0) on the
// rear (0x01) of the main chassis, line out (0), 3.5 mm (1), green (4), association 1, sequence 0.

// The jacks of the pins of `configs`, as one endpoint.
std::vector<KSJACK_DESCRIPTION> JacksOf(const std::vector<std::uint32_t>& configs) {
  std::vector<KSJACK_DESCRIPTION> jacks;
  for (const std::uint32_t config : configs) jacks.push_back(DescribePin(config, configs.size()));
  return jacks;
}

TEST(DescribePin, DescribesTheFourRearJacksOfADesktop) {
  const std::vector<KSJACK_DESCRIPTION> jacks =
      JacksOf({0x01014010, 0x01016011, 0x01011012, 0x01012014});
  const COLORREF expectedColors[] = {0x00FF00, 0xFFA500, 0x000000, 0x808080};
  const DWORD expectedMappings[] = {0x3, 0xC, 0x30, 0x600};
  for (std::size_t i = 0; i < jacks.size(); ++i) {
    EXPECT_EQ(jacks[i].Color, expectedColors[i]) << "jack " << i;
    EXPECT_EQ(jacks[i].ChannelMapping, expectedMappings[i]) << "jack " << i;
    EXPECT_EQ(jacks[i].ConnectionType, eConnType3Point5mm);
    EXPECT_EQ(jacks[i].GeoLocation, eGeoLocRear);
    EXPECT_EQ(jacks[i].GenLocation, eGenLocPrimaryBox);
    EXPECT_EQ(jacks[i].PortConnection, ePortConnJack);
    EXPECT_EQ(jacks[i].IsConnected, TRUE);
  }
}

struct FieldCase {
  const char* field;
  std::uint32_t config;
  std::uint32_t expected;
};
void PrintTo(const FieldCase& c, std::ostream* os) {
  *os << c.field << " of 0x" << std::hex << c.config;
}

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

TEST_P(JackField, IsDecodedFromThePinDefault) {
  EXPECT_EQ(FieldOf(DescribePin(GetParam().config, 1), GetParam().field), GetParam().expected);
}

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

struct MappingCase {
  std::vector<std::uint32_t> configs;  // one endpoint's pins
  std::vector<DWORD> mappings;
};
void PrintTo(const MappingCase& c, std::ostream* os) { *os << c.configs.size() << " pins"; }

class ChannelMapping : public testing::TestWithParam<MappingCase> {};

TEST_P(ChannelMapping, FollowsTheSequence) {
  std::vector<DWORD> mappings;
  for (const KSJACK_DESCRIPTION& jack : JacksOf(GetParam().configs)) {
    mappings.push_back(jack.ChannelMapping);
  }
  EXPECT_EQ(mappings, GetParam().mappings);
}

INSTANTIATE_TEST_SUITE_P(
    Rules, ChannelMapping,
    testing::ValuesIn(std::vector<MappingCase>{
        // One analog pin carries the front pair, whatever its sequence.
        {{0x01014012}, {0x3}},
        // Speaker (sequence 0) and headphone (sequence 15) both carry the front pair.
        {{0x90170110, 0x0221101f}, {0x3, 0x3}},
        {{0x01014010, 0x01014011, 0x01014012, 0x01014013, 0x01014014, 0x01014015},
         {0x3, 0xC, 0x30, 0x600, 0x600, 0}},
        // Digital pins carry no speaker positions.
        {{0x18560010}, {0}},
        {{0x01441110, 0x01441111}, {0, 0}},
    }));

}  // namespace
