#include "default_output.h"

#include <gtest/gtest.h>

#include <cstdint>
#include <optional>
#include <string>
#include <vector>

namespace {

struct CardCase {
  const char* name;
  std::vector<SoundCard> cards;
  std::optional<std::string> alsaCard;
  std::optional<unsigned> chosen;
  std::optional<std::string> alsaDefaultCard = std::nullopt;  // what ALSA's default PCM names
};
void PrintTo(const CardCase& c, std::ostream* os) { *os << c.name; }

class DefaultCard : public testing::TestWithParam<CardCase> {};

TEST_P(DefaultCard, IsChosenAsAlsaWould) {
  EXPECT_EQ(ChooseDefaultCard(GetParam().cards, GetParam().alsaCard, GetParam().alsaDefaultCard),
            GetParam().chosen);
}

const std::vector<SoundCard> kCards = {
    {0, "Webcam", false},  // capture only
    {1, "PCH", true},
    {2, "HDMI", true},
    {12, "Headset", true},
};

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
                             // ALSA's own default, where its configuration names a card.
                             {"ALSA's default by number", kCards, std::nullopt, 2, "2"},
                             {"ALSA's default by id", kCards, std::nullopt, 12, "Headset"},
                             {"ALSA_CARD over ALSA's default", kCards, "2", 2, "12"},
                             {"ALSA's default not there", kCards, std::nullopt, 1, "7"},
                             {"ALSA's default an id of none", kCards, std::nullopt, 1, "Gone"},
                             {"ALSA's default cannot play", kCards, std::nullopt, 1, "Webcam"},
                             {"ALSA's default empty", kCards, std::nullopt, 1, ""},
                         }));

// The card a PCM plays to, followed through definitions given by name.
using Kind = DefaultSink::Kind;

struct OutputCase {
  const char* name;
  std::optional<std::string> alsaCard;
  DefaultSink sink;
  std::optional<unsigned> card;  // of the output, when there is one
  std::optional<unsigned> device;
  bool found = true;                                     // whether there is a default output at all
  std::optional<AlsaOutput> alsaDefault = std::nullopt;  // where ALSA's default PCM plays
  bool deviceZero = false;  // whether it is ALSA's default device 0 of the card
};
void PrintTo(const OutputCase& c, std::ostream* os) { *os << c.name; }

class DefaultOutputRules : public testing::TestWithParam<OutputCase> {};

TEST_P(DefaultOutputRules, FollowAlsaCardThenTheServerThenTheLowestCard) {
  const OutputCase& c = GetParam();
  const std::optional<DefaultOutput> output =
      ChooseDefaultOutput(kCards, c.alsaCard, c.sink, c.alsaDefault);
  ASSERT_EQ(output.has_value(), c.found);
  if (!output) return;
  EXPECT_EQ(output->card, c.card);
  EXPECT_EQ(output->pcmDevice, c.device);
  EXPECT_EQ(output->alsaDeviceZero, c.deviceZero);
}

constexpr DefaultSink kNoServer{Kind::kNoServer};
constexpr std::nullopt_t kNone = std::nullopt;
INSTANTIATE_TEST_SUITE_P(
    Rules, DefaultOutputRules,
    testing::ValuesIn(std::vector<OutputCase>{
        {"no server: the lowest card that plays", kNone, kNoServer, 1, kNone, true, kNone, true},
        {"the server's card and device", kNone, {Kind::kAlsa, 12, 0}, 12, 0},
        {"a later device", kNone, {Kind::kAlsa, 2, 31}, 2, 31},
        {"no device property", kNone, {Kind::kAlsa, 2}, 2, kNone},
        {"the server's card even if the list lacks it", kNone, {Kind::kAlsa, 7, 0}, 7, 0},
        {"not an ALSA card: an output without a card", kNone, {Kind::kNotAlsa}, kNone, kNone},
        {"no default sink: no output", kNone, {Kind::kNoDefaultSink}, kNone, kNone, false},
        {"ALSA_CARD wins over the server's card",
         "HDMI",
         {Kind::kAlsa, 1, 0},
         2,
         kNone,
         true,
         kNone,
         true},
        {"ALSA_CARD wins over a sink that is no card",
         "12",
         {Kind::kNotAlsa},
         12,
         kNone,
         true,
         kNone,
         true},
        {"ALSA_CARD wins over no default sink",
         "PCH",
         {Kind::kNoDefaultSink},
         1,
         kNone,
         true,
         kNone,
         true},
        {"ALSA's default card and device", kNone, kNoServer, 2, 3, true, AlsaOutput{"2", 3}},
        {"ALSA's default card by id", kNone, kNoServer, 2, 3, true, AlsaOutput{"HDMI", 3}},
        {"ALSA's default device 0 is ALSA's own default device", kNone, kNoServer, 2, kNone, true,
         AlsaOutput{"2", 0}, true},
        {"ALSA's default card alone", kNone, kNoServer, 2, kNone, true, AlsaOutput{"2"}, true},
        {"a device of a card that is not there: the lowest card's device 0", kNone, kNoServer, 1,
         kNone, true, AlsaOutput{"9", 3}, true},
        {"ALSA_CARD wins over ALSA's default device", "12", kNoServer, 12, kNone, true,
         AlsaOutput{"2", 3}, true},
        {"the server wins over ALSA's default device",
         kNone,
         {Kind::kAlsa, 2, 31},
         2,
         31,
         true,
         AlsaOutput{"1", 3}},
        {"ALSA_CARD naming nothing is no output",
         "Nonesuch",
         {Kind::kAlsa, 1, 0},
         kNone,
         kNone,
         false},
        {"empty ALSA_CARD leaves it to the server", "", {Kind::kAlsa, 2, 3}, 2, 3},
    }));

}  // namespace
