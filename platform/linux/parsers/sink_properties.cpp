#include "sink_properties.h"

#include <algorithm>
#include <cctype>

#include "text_lines.h"

namespace {

// A sink's number property: decimal digits alone, as no card or device is numbered above 9999.
std::optional<unsigned> DecimalProperty(const char* text) {
  if (text == nullptr) return std::nullopt;
  return WholeDecimal(text, 9999);
}

// Whether `text` holds `part` (lower case), whatever the case of its letters.
bool HoldsAnyCase(std::string_view text, std::string_view part) {
  return std::search(text.begin(), text.end(), part.begin(), part.end(), [](char a, char b) {
           return (a >= 'A' && a <= 'Z' ? static_cast<char>(a - 'A' + 'a') : a) == b;
         }) != text.end();
}

}  // namespace

PortKind PortKindOf(std::string_view name, std::optional<std::uint32_t> type) {
  if (type == kPortTypeSpeaker) return PortKind::kSpeaker;
  if (type == kPortTypeHeadphones) return PortKind::kHeadphones;
  if (type == kPortTypeLine) return PortKind::kLine;
  if (HoldsAnyCase(name, "headphone")) return PortKind::kHeadphones;
  if (HoldsAnyCase(name, "speaker")) return PortKind::kSpeaker;
  if (HoldsAnyCase(name, "line")) return PortKind::kLine;
  return PortKind::kNone;
}

DefaultSink SinkOfProperties(const char* alsaCard, const char* alsaDevice, PortKind port) {
  const std::optional<unsigned> card = DecimalProperty(alsaCard);
  if (!card) return {DefaultSink::Kind::kNotAlsa};
  return {DefaultSink::Kind::kAlsa, *card, DecimalProperty(alsaDevice), port};
}
