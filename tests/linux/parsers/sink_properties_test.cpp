#include "sink_properties.h"

#include <gtest/gtest.h>

#include <cstdint>
#include <optional>
#include <string>
#include <vector>

namespace {

using Kind = DefaultSink::Kind;

struct PropertiesCase {
  const char* card;
  const char* device;
  Kind kind;
  unsigned cardNumber;
  std::optional<unsigned> deviceNumber;
};
void PrintTo(const PropertiesCase& c, std::ostream* os) {
  *os << "card " << (c.card ? c.card : "none") << ", device " << (c.device ? c.device : "none");
}

class SinkProperties : public testing::TestWithParam<PropertiesCase> {};

TEST_P(SinkProperties, AreReadAsAnAlsaCardOnlyWhenTheyNameOne) {
  const DefaultSink sink = SinkOfProperties(GetParam().card, GetParam().device);
  EXPECT_EQ(sink.kind, GetParam().kind);
  if (sink.kind != Kind::kAlsa) return;
  EXPECT_EQ(sink.card, GetParam().cardNumber);
  EXPECT_EQ(sink.device, GetParam().deviceNumber);
}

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

struct PortNameCase {
  std::string name;
  std::optional<std::uint32_t> type;
  PortKind kind;
};
void PrintTo(const PortNameCase& c, std::ostream* os) {
  *os << "\"" << c.name.substr(0, 40) << "\"";
  if (c.type) *os << " type " << *c.type;
}

class PortKindOfPort : public testing::TestWithParam<PortNameCase> {};

TEST_P(PortKindOfPort, IsTheTypeThenTheName) {
  EXPECT_EQ(PortKindOf(GetParam().name, GetParam().type), GetParam().kind);
}

constexpr std::nullopt_t kNoType = std::nullopt;
INSTANTIATE_TEST_SUITE_P(
    Ports, PortKindOfPort,
    testing::ValuesIn(std::vector<PortNameCase>{
        // PulseAudio's and PipeWire's own names, UCM's, and what libpulse 14's types say.
        {"analog-output-speaker", kNoType, PortKind::kSpeaker},
        {"analog-output-headphones", kNoType, PortKind::kHeadphones},
        {"analog-output-lineout", kNoType, PortKind::kLine},
        {"[Out] Speaker", kNoType, PortKind::kSpeaker},
        {"[Out] Headphones", kNoType, PortKind::kHeadphones},
        {"[Out] Line1", kNoType, PortKind::kLine},
        {"HEADPHONE", kNoType, PortKind::kHeadphones},
        {"analog-output-headphones-speaker", kNoType, PortKind::kHeadphones},
        {"analog-output", kNoType, PortKind::kNone},
        {"analog-output-mono", kNoType, PortKind::kNone},
        {"", kNoType, PortKind::kNone},
        {"analog-output", 2, PortKind::kSpeaker},
        {"analog-output", 3, PortKind::kHeadphones},
        {"analog-output", 4, PortKind::kLine},
        // The type wins over the name; a type that tells nothing leaves it to the name.
        {"analog-output-headphones", 2, PortKind::kSpeaker},
        {"analog-output-speaker", 0, PortKind::kSpeaker},
        {"analog-output-speaker", 5, PortKind::kSpeaker},
        {"analog-output", 0xFFFFFFFF, PortKind::kNone},
        // Hostile names: control bytes, bytes of no character set, and a long one.
        {std::string("\x01\x02\x1b[31mline\x7f", 12), kNoType, PortKind::kLine},
        {std::string("\xff\xfe\x80speak", 8), kNoType, PortKind::kNone},
        {std::string(65536, 'x') + "Headphone", kNoType, PortKind::kHeadphones},
    }));

}  // namespace
