#include "default_sink.h"

#include <gtest/gtest.h>

#include <optional>
#include <string>
#include <vector>

namespace {

using Kind = DefaultSink::Kind;
constexpr std::nullopt_t kNone = std::nullopt;

struct PlaceCase {
  const char* name;
  DefaultSink sink;
  ServerPlace place;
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
         {Kind::kNoDefaultSink},
         {true, "elsewhere", "here"},
         Kind::kNoDefaultSink},
    }));

}  // namespace
