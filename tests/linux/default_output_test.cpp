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

// The last card's number is not its position in the list, so a lookup by index instead of by
// number would fail for "12".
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
struct PcmCase {
  const char* name;
  std::vector<std::pair<std::string, PcmDefinition>> definitions;
  std::optional<std::string> card;
};
void PrintTo(const PcmCase& c, std::ostream* os) { *os << c.name; }

class CardOfDefaultPcm : public testing::TestWithParam<PcmCase> {};

TEST_P(CardOfDefaultPcm, IsTheCardItsChainEndsAt) {
  const PcmCase& c = GetParam();
  int asked = 0;
  const auto define = [&](const std::string& name) -> std::optional<PcmDefinition> {
    ++asked;
    for (const auto& [defined, pcm] : c.definitions) {
      if (defined == name) return pcm;
    }
    return std::nullopt;
  };
  EXPECT_EQ(CardOfPcm(define, "default"), c.card);
  EXPECT_LE(asked, kMaxPcmSteps + 1);
}

PcmDefinition Plug(const std::string& slave) { return {"plug", std::nullopt, slave}; }
PcmDefinition Hw(const std::string& card) { return {"hw", card}; }

std::vector<std::pair<std::string, PcmDefinition>> ChainOf(int plugs) {
  std::vector<std::pair<std::string, PcmDefinition>> chain = {{"default", Plug("p1")}};
  for (int i = 1; i < plugs; ++i) {
    chain.emplace_back("p" + std::to_string(i), Plug("p" + std::to_string(i + 1)));
  }
  chain.emplace_back("p" + std::to_string(plugs), Hw("1"));
  return chain;
}

INSTANTIATE_TEST_SUITE_P(
    Rules, CardOfDefaultPcm,
    testing::ValuesIn(std::vector<PcmCase>{
        {"a hw PCM's card", {{"default", Hw("1")}}, "1"},
        {"by id", {{"default", Hw("PCH")}}, "PCH"},
        {"a plug over hw:1", {{"default", Plug("hw:1")}, {"hw:1", Hw("1")}}, "1"},
        {"a name alone", {{"default", {"", std::nullopt, "laptop"}}, {"laptop", Hw("1")}}, "1"},
        {"a slave written in place",
         {{"default", {"plug", std::nullopt, std::nullopt, {Hw("2")}}}},
         "2"},
        {"in place, then by name",
         {{"default", {"plug", std::nullopt, std::nullopt, {Plug("dmixer")}}},
          {"dmixer", {"dmix", std::nullopt, "hw:1,0"}},
          {"hw:1,0", Hw("1")}},
         "1"},
        {"a card argument alone", {{"default", {"", "1"}}}, "1"},
        {"a server's plugin", {{"default", {"pulse"}}}, std::nullopt},
        {"a hw PCM without a card", {{"default", {"hw"}}}, std::nullopt},
        {"a slave not defined", {{"default", Plug("gone")}}, std::nullopt},
        {"no default at all", {}, std::nullopt},
        {"naming itself", {{"default", Plug("default")}}, std::nullopt},
        {"two naming each other",
         {{"default", Plug("a")}, {"a", Plug("b")}, {"b", Plug("a")}},
         std::nullopt},
        {"the longest chain followed", ChainOf(kMaxPcmSteps - 1), "1"},
        {"a chain longer than that", ChainOf(kMaxPcmSteps), std::nullopt},
    }));

using Kind = DefaultSink::Kind;

struct OutputCase {
  const char* name;
  std::optional<std::string> alsaCard;
  DefaultSink sink;
  std::optional<unsigned> card;  // of the output, when there is one
  std::optional<unsigned> device;
  // An empty card alone cannot tell "no output" from an output that is not an ALSA card, so the
  // two are kept apart here.
  bool found = true;  // whether there is a default output at all
};
void PrintTo(const OutputCase& c, std::ostream* os) { *os << c.name; }

class DefaultOutputRules : public testing::TestWithParam<OutputCase> {};

TEST_P(DefaultOutputRules, FollowAlsaCardThenTheServerThenTheLowestCard) {
  const OutputCase& c = GetParam();
  const std::optional<DefaultOutput> output = ChooseDefaultOutput(kCards, c.alsaCard, c.sink);
  ASSERT_EQ(output.has_value(), c.found);
  if (!output) return;
  EXPECT_EQ(output->card, c.card);
  EXPECT_EQ(output->pcmDevice, c.device);
}

constexpr DefaultSink kNoServer{Kind::kNoServer};
constexpr std::nullopt_t kNone = std::nullopt;
// The server's device goes with the server's card only: when ALSA_CARD picks card 2 over the
// sink's card 1 and device 0, the device is left empty. A server without a default sink means no
// output, unlike no server at all, which gives card 1. Card 7 is accepted from the server although
// kCards lacks it, but ALSA_CARD must name a card in the list.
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

struct PropertiesCase {
  const char* card;
  const char* device;
  Kind kind;
  // Compared only for an ALSA sink; the zeros in the other rows just fill the place.
  unsigned cardNumber;
  std::optional<unsigned> deviceNumber;
};
// A null pointer stands for a property that is absent. It needs its own word here, as streaming a
// null char pointer is undefined.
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

// The card property decides the kind and must be wholly a number in range, so "-1", "1a" and
// "99999" give no ALSA card. A bad device property costs only the device: "0" with "x" is still
// card 0.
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

struct PlaceCase {
  const char* name;
  DefaultSink sink;
  ServerPlace place;
  // The sink's card and device are expected unchanged when it stays an ALSA one, so only the kind
  // is listed.
  Kind kind;  // of the sink as this machine's; an ALSA one keeps its card
};
void PrintTo(const PlaceCase& c, std::ostream* os) { *os << c.name; }

class ServerOnThisMachine : public testing::TestWithParam<PlaceCase> {};

TEST_P(ServerOnThisMachine, NamesThisMachinesCardsOnly) {
  const PlaceCase& c = GetParam();
  const DefaultSink sink = SinkOnThisMachine(c.sink, c.place);
  EXPECT_EQ(sink.kind, c.kind);
  if (sink.kind != Kind::kAlsa) return;
  EXPECT_EQ(sink.card, c.sink.card);
  EXPECT_EQ(sink.device, c.sink.device);
}

constexpr DefaultSink kCard1{Kind::kAlsa, 1, 3};
// A place holds whether the server is reached over TCP, its host name and this machine's. Over a
// unix socket the names are not looked at. Over TCP both must be known, not empty and the same to
// the letter: two empty names are equal but prove nothing. A remote card becomes kNotAlsa, an
// output without a card, while kNone stays kNone, so a missing default sink is not turned into an
// output.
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
