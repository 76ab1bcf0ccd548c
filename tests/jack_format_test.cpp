#include "jack_format.h"

#include <gtest/gtest.h>

#include <cstdint>
#include <cstring>
#include <ostream>
#include <string>
#include <vector>

#include "captured_output.h"

namespace {

// What `print` adds to a report, as the report then writes it to standard output.
template <typename Print>
std::string Printed(Print&& print) {
  return CaptureStdout([&] {
    ReportText report;
    print(report);
    EXPECT_TRUE(report.Flush());
  });
}

// An input value and the text expected for it; the ColorText suite stores just the hex digits in
// text.
struct TextCase {
  std::uint32_t value;
  std::string text;
};

// Shows the value in hex, so a failing mask or colour can be read directly; it must share
// TextCase's namespace for googletest to find it.
void PrintTo(const TextCase& textCase, std::ostream* os) {
  *os << "0x" << std::hex << textCase.value << " -> \"" << textCase.text << '"';
}

// Values past the table, including those that would be negative as signed numbers, must write
// nothing and never be used as an index.
const std::vector<std::uint32_t> kOutsideValues = {14,         15,         0x100,     0x7FFFFFFF,
                                                   0x80000000, 0xFFFFFFF3, 0xFFFFFFFF};

std::vector<TextCase> GeoLocationCases() {
  std::vector<TextCase> cases = {
      {0, ""},
      {1, "rear-mounted panel"},
      {2, "front-mounted panel"},
      {3, "Left-mounted panel"},
      {4, "Right-mounted panel"},
      {5, "Top-mounted panel"},
      {6, "Bottom-mounted panel"},
      {7, "Rear slide-open or pull-open panel"},
      {8, "Riser card"},
      {9, "Inside lid of mobile computer"},
      {10, "Drive bay"},
      {11, "HDMI connector"},
      {12, "Outside lid of mobile computer"},
      {13, "ATAPI connector"},
  };
  // The list starts at 14, right after the last location. Among its large values, 0xFFFFFFF3 would
  // be index -13 if read as signed.
  for (std::uint32_t value : kOutsideValues) cases.push_back({value, ""});
  return cases;
}

// The connector texts end at 11, two values before the locations do, so 12 and 13 are listed here
// with no text.
std::vector<TextCase> ConnectionTypeCases() {
  std::vector<TextCase> cases = {
      {0, "Unknown"},
      {1, "1/8-inch(3.5mm) jack"},
      {2, "1/4-inch jack"},
      {3, "ATAPI internal connector"},
      {4, "RCA jack"},
      {5, "Optical connector"},
      {6, "Generic degital connector"},
      {7, "Generic analog connector"},
      {8, "Multichannel analog DIN connector"},
      {9, "XLR connector"},
      {10, "RJ11 modem connector"},
      {11, "Combination of connector types"},
      {12, ""},
      {13, ""},
  };
  for (std::uint32_t value : kOutsideValues) cases.push_back({value, ""});
  return cases;
}

// Each name is followed by one space, so a line that names anything ends in a space before the
// newline. Mask 0xC gives FRONT_CENTER then LOW_FREQUENCY; in 0x3F the bits 0x10 and 0x20 put
// BACK_LEFT and BACK_RIGHT ahead of them, although those bits are higher.
std::vector<TextCase> ChannelMappingCases() {
  return {
      {0x0, "  \n"},
      {0x1, "  FRONT_LEFT \n"},
      {0x2, "  FRONT_RIGHT \n"},
      {0x4, "  FRONT_CENTER \n"},
      {0x8, "  LOW_FREQUENCY \n"},
      {0x10, "  BACK_LEFT \n"},
      {0x20, "  BACK_RIGHT \n"},
      {0x40, "  FRONT_LEFT_OF_CENTER \n"},
      {0x80, "  FRONT_RIGHT_OF_CENTER \n"},
      {0x100, "  BACK_CENTER \n"},
      // The back pair is named before the centre and low-frequency positions.
      {0x3F, "  FRONT_LEFT FRONT_RIGHT BACK_LEFT BACK_RIGHT FRONT_CENTER LOW_FREQUENCY \n"},
      {0x1FF,
       "  FRONT_LEFT FRONT_RIGHT BACK_LEFT BACK_RIGHT FRONT_CENTER LOW_FREQUENCY "
       "FRONT_LEFT_OF_CENTER FRONT_RIGHT_OF_CENTER BACK_CENTER \n"},
      {0xC, "  FRONT_CENTER LOW_FREQUENCY \n"},
      // Positions above the table's are not named, and do not hide the ones that are.
      {0x200, "  \n"},
      {0x600, "  \n"},
      {0xFFFFFE00, "  \n"},
      {0xFFFFFFFF,
       "  FRONT_LEFT FRONT_RIGHT BACK_LEFT BACK_RIGHT FRONT_CENTER LOW_FREQUENCY "
       "FRONT_LEFT_OF_CENTER FRONT_RIGHT_OF_CENTER BACK_CENTER \n"},
  };
}

class GeoLocationText : public testing::TestWithParam<TextCase> {};
TEST_P(GeoLocationText, IsWrittenWhole) {
  EXPECT_EQ(Printed([](ReportText& report) { PrintGeoLocation(report, GetParam().value); }),
            GetParam().text);
}
INSTANTIATE_TEST_SUITE_P(Table, GeoLocationText, testing::ValuesIn(GeoLocationCases()));

class ConnectionTypeText : public testing::TestWithParam<TextCase> {};
TEST_P(ConnectionTypeText, IsWrittenWhole) {
  EXPECT_EQ(Printed([](ReportText& report) { PrintConnectionType(report, GetParam().value); }),
            GetParam().text);
}
INSTANTIATE_TEST_SUITE_P(Table, ConnectionTypeText, testing::ValuesIn(ConnectionTypeCases()));

class ChannelMappingLine : public testing::TestWithParam<TextCase> {};
TEST_P(ChannelMappingLine, NamesPositionsInReportOrder) {
  EXPECT_EQ(Printed([](ReportText& report) { PrintChannelMapping(report, GetParam().value); }),
            GetParam().text);
}
INSTANTIATE_TEST_SUITE_P(Table, ChannelMappingLine, testing::ValuesIn(ChannelMappingCases()));

// Any 32-bit value may arrive in a field, even one that its enumeration does not hold.
template <typename Field>
void SetBits(Field& field, std::uint32_t bits) {
  static_assert(sizeof(Field) == sizeof bits, "jack fields are 32 bits wide");
  // Copying the bytes puts any pattern into an enumeration field without converting an integer to
  // a value the enumeration may not hold.
  std::memcpy(&field, &bits, sizeof bits);
}

// Fields not set here stay zero, among them the three that ReadsOnlyTheFieldsItShows changes
// later.
KSJACK_DESCRIPTION Jack(std::uint32_t geoLocation, std::uint32_t connectionType,
                        std::uint32_t color, std::uint32_t channelMapping) {
  KSJACK_DESCRIPTION jack{};
  SetBits(jack.ChannelMapping, channelMapping);
  SetBits(jack.Color, color);
  SetBits(jack.ConnectionType, connectionType);
  SetBits(jack.GeoLocation, geoLocation);
  return jack;
}

class ColorText : public testing::TestWithParam<TextCase> {};
TEST_P(ColorText, IsHexWithAtLeastSixDigits) {
  const std::string expected = "  Unknown : Color( 0x" + GetParam().text + " )\n  \n";
  EXPECT_EQ(
      Printed([](ReportText& report) { PrintJackEntry(report, Jack(0, 0, GetParam().value, 0)); }),
      expected);
}
INSTANTIATE_TEST_SUITE_P(Values, ColorText,
                         testing::ValuesIn(std::vector<TextCase>{
                             {0x000000, "000000"},
                             {0x00FF00, "00FF00"},
                             {0xFF0000, "FF0000"},
                             {0x0000AB, "0000AB"},
                             {0xFFFFFF, "FFFFFF"},
                             {0x1000000, "1000000"},
                             {0xFFFFFFFF, "FFFFFFFF"},
                         }));

TEST(PrintJackEntry, WritesLocationConnectorColourAndPositions) {
  EXPECT_EQ(Printed([](ReportText& report) { PrintJackEntry(report, Jack(1, 1, 0x00FF00, 0x3)); }),
            R"(rear-mounted panel  1/8-inch(3.5mm) jack : Color( 0x00FF00 )
  FRONT_LEFT FRONT_RIGHT 
)");
}

TEST(PrintJackEntry, KeepsTheSeparatorsWhenTextsAreMissing) {
  // No connector text: location, three spaces, the colon.
  EXPECT_EQ(Printed([](ReportText& report) { PrintJackEntry(report, Jack(11, 12, 0xFF0000, 0)); }),
            "HDMI connector   : Color( 0xFF0000 )\n  \n");
  // Nothing known at all: still two lines.
  EXPECT_EQ(Printed([](ReportText& report) {
              PrintJackEntry(report, Jack(0xFFFFFFFF, 0x80000000, 0, 0));
            }),
            "   : Color( 0x000000 )\n  \n");
}

TEST(PrintJackEntry, ReadsOnlyTheFieldsItShows) {
  KSJACK_DESCRIPTION jack = Jack(2, 2, 0x123456, 0x4);
  const std::string plain = Printed([&](ReportText& report) { PrintJackEntry(report, jack); });
  jack.GenLocation = eGenLocOther;
  jack.PortConnection = ePortConnBothIntegratedAndJack;
  jack.IsConnected = TRUE;
  EXPECT_EQ(Printed([&](ReportText& report) { PrintJackEntry(report, jack); }), plain);
  EXPECT_EQ(plain, "front-mounted panel  1/4-inch jack : Color( 0x123456 )\n  FRONT_CENTER \n");
}

}  // namespace
