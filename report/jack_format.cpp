#include "jack_format.h"

#include <cstddef>
#include <cstring>

namespace {

struct VocabularyRow {
  std::uint32_t value;
  const char* text;
};

static constexpr VocabularyRow kGeoLocations[] = {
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

static constexpr VocabularyRow kConnectionTypes[] = {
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
};

// Rows are bits of the mask, in the order the report names them: the back pair comes before
// the centre and low-frequency positions.
static constexpr VocabularyRow kSpeakerPositions[] = {
    {0x1, "FRONT_LEFT "},
    {0x2, "FRONT_RIGHT "},
    {0x10, "BACK_LEFT "},
    {0x20, "BACK_RIGHT "},
    {0x4, "FRONT_CENTER "},
    {0x8, "LOW_FREQUENCY "},
    {0x40, "FRONT_LEFT_OF_CENTER "},
    {0x80, "FRONT_RIGHT_OF_CENTER "},
    {0x100, "BACK_CENTER "},
};

// FindText indexes a table by value, which holds only while its values count up by one.
template <std::size_t N>
constexpr bool ValuesCountUpByOne(const VocabularyRow (&rows)[N]) {
  for (std::size_t i = 1; i < N; ++i) {
    if (rows[i].value != rows[0].value + i) return false;
  }
  return true;
}
static_assert(ValuesCountUpByOne(kGeoLocations), "location values must count up by one");
static_assert(ValuesCountUpByOne(kConnectionTypes), "connector values must count up by one");

template <std::size_t N>
const char* FindText(const VocabularyRow (&rows)[N], std::uint32_t value) {
  // Unsigned: a value below the first row wraps around to a large index and is refused too.
  const std::uint32_t index = value - rows[0].value;
  return index < N ? rows[index].text : nullptr;
}

// The platform declares some fields as enumerations, yet any 32-bit value may arrive in them.
// Reading the field's bits, not the enumeration, keeps values outside it well defined.
template <typename Field>
std::uint32_t FieldBits(const Field& field) {
  static_assert(sizeof(Field) == sizeof(std::uint32_t), "jack fields are 32 bits wide");
  std::uint32_t bits;
  std::memcpy(&bits, &field, sizeof bits);
  return bits;
}

void PrintText(ReportText& report, const char* text) {
  if (text != nullptr) report.Append(text);
}

}  // namespace

void PrintGeoLocation(ReportText& report, std::uint32_t geoLocation) {
  PrintText(report, FindText(kGeoLocations, geoLocation));
}

void PrintConnectionType(ReportText& report, std::uint32_t connectionType) {
  PrintText(report, FindText(kConnectionTypes, connectionType));
}

void PrintChannelMapping(ReportText& report, std::uint32_t channelMapping) {
  report.Append("  ");
  for (const VocabularyRow& position : kSpeakerPositions) {
    if ((channelMapping & position.value) != 0) PrintText(report, position.text);
  }
  report.Append("\n");
}

void PrintJackEntry(ReportText& report, const KSJACK_DESCRIPTION& jack) {
  PrintGeoLocation(report, FieldBits(jack.GeoLocation));
  report.Append("  ");
  PrintConnectionType(report, FieldBits(jack.ConnectionType));
  report.Append(" : Color( 0x");
  report.AppendHex(FieldBits(jack.Color), 6);
  report.Append(" )\n");
  PrintChannelMapping(report, FieldBits(jack.ChannelMapping));
}
