#include "filter_sinks.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "default_sink.h"

namespace {

using Kind = DefaultSink::Kind;

// The card's sink of the graphs below: index 1, card 2, device 3, its headphones port active.
constexpr DefaultSink kCardSink{Kind::kAlsa, 2, 3, PortKind::kHeadphones};
constexpr DefaultSink kOtherCardSink{Kind::kAlsa, 5, 0};
constexpr DefaultSink kNotAlsa{Kind::kNotAlsa};

SinkRecord Card(std::uint32_t index = 1, DefaultSink sink = kCardSink) {
  return {index, "alsa_output." + std::to_string(index), sink};
}
// A sink that is no card's: a filter's, an effects program's, a null sink.
SinkRecord Filter(std::uint32_t index, std::string name) { return {index, name, kNotAlsa}; }
template <typename Member, typename Value>
SinkRecord With(SinkRecord sink, Member SinkRecord::*member, Value value) {
  sink.*member = std::move(value);
  return sink;
}
SinkRecord WithMaster(SinkRecord sink, std::string master) {
  return With(std::move(sink), &SinkRecord::masterDevice, std::move(master));
}
SinkRecord OwnedBy(SinkRecord sink, std::uint32_t module) {
  return With(std::move(sink), &SinkRecord::ownerModule, module);
}
SinkRecord InGroup(SinkRecord sink, std::string group) {
  return With(std::move(sink), &SinkRecord::linkGroup, std::move(group));
}
SinkRecord MadeBy(SinkRecord sink, std::uint32_t client) {
  return With(std::move(sink), &SinkRecord::client, std::optional<std::uint32_t>(client));
}
SinkRecord Monitored(SinkRecord sink, std::uint32_t source) {
  return With(std::move(sink), &SinkRecord::monitorSource, source);
}

StreamRecord OfModule(std::uint32_t target, std::uint32_t module) {
  return {target, kNoIndex, module};
}
StreamRecord OfClient(std::uint32_t target, std::uint32_t client, std::uint32_t module = 9) {
  return {target, client, module};  // a client's stream also names the protocol's module, 9
}
StreamRecord OfGroup(std::uint32_t target, std::string group) {
  return {target, kNoIndex, kNoIndex, std::move(group)};
}

struct FollowCase {
  const char* name;
  SinkGraph graph;
  DefaultSink ends;  // where the sound of "filter" ends
};
void PrintTo(const FollowCase& c, std::ostream* os) { *os << c.name; }

class FilterSinks : public testing::TestWithParam<FollowCase> {};

TEST_P(FilterSinks, AreFollowedToTheCardTheirSoundEndsAt) {
  const DefaultSink ends = FollowToCard(GetParam().graph, "filter");
  EXPECT_EQ(ends.kind, GetParam().ends.kind);
  EXPECT_EQ(ends.card, GetParam().ends.card);
  EXPECT_EQ(ends.device, GetParam().ends.device);
  EXPECT_EQ(ends.port, GetParam().ends.port);
}

// A chain of `filters` remaps, each over the next, the last over the card's sink.
SinkGraph ChainOfMasters(std::uint32_t filters) {
  SinkGraph graph{{Card()}};
  for (std::uint32_t i = 0; i < filters; ++i) {
    const std::string next = i + 1 == filters ? "alsa_output.1" : "remap" + std::to_string(i + 1);
    graph.sinks.push_back(
        WithMaster(Filter(10 + i, i == 0 ? "filter" : "remap" + std::to_string(i)), next));
  }
  return graph;
}

INSTANTIATE_TEST_SUITE_P(
    Hops, FilterSinks,
    testing::ValuesIn(std::vector<FollowCase>{
        {"a card's sink is itself",
         {{SinkRecord{1, "filter", kCardSink}, Card(7, kOtherCardSink)}},
         kCardSink},
        {"its master device",
         {{WithMaster(Filter(4, "filter"), "alsa_output.1"), Card()}},
         kCardSink},
        {"a master over a master", ChainOfMasters(2), kCardSink},
        {"eight hops reach the card", ChainOfMasters(8), kCardSink},
        {"nine hops are no real set-up", ChainOfMasters(9), kNotAlsa},
        {"a master naming itself", {{WithMaster(Filter(4, "filter"), "filter"), Card()}}, kNotAlsa},
        {"a master that is not there",
         {{WithMaster(Filter(4, "filter"), "gone"), Card()}},
         kNotAlsa},
        {"two sinks naming each other",
         {{WithMaster(Filter(4, "filter"), "other"), WithMaster(Filter(5, "other"), "filter"),
           Card()}},
         kNotAlsa},
        {"a master that is not there, then its module's stream",
         {{OwnedBy(WithMaster(Filter(4, "filter"), "gone"), 20), Card()}, {OfModule(1, 20)}},
         kCardSink},
        {"its module's stream (an echo canceller)",
         {{OwnedBy(Filter(4, "filter"), 20), Card()}, {OfModule(1, 20)}},
         kCardSink},
        {"its module's streams into two cards (a combined sink)",
         {{OwnedBy(Filter(4, "filter"), 20), Card(), Card(7, kOtherCardSink)},
          {OfModule(1, 20), OfModule(7, 20)}},
         kNotAlsa},
        {"a client's stream is not its protocol module's",
         {{OwnedBy(Filter(4, "filter"), 9), Card()}, {OfClient(1, 30)}},
         kNotAlsa},
        {"its link group's stream (a loopback, a filter chain)",
         {{InGroup(Filter(4, "filter"), "filter-chain-1"), Card()},
          {OfGroup(1, "filter-chain-2"), OfGroup(1, "filter-chain-1")}},
         kCardSink},
        {"another link group's stream",
         {{InGroup(Filter(4, "filter"), "a"), Card()}, {OfGroup(1, "b")}},
         kNotAlsa},
        {"its maker's stream (an effects program)",
         {{MadeBy(Filter(4, "filter"), 30), Card()}, {OfClient(1, 31), OfClient(1, 30)}},
         kCardSink},
        {"its maker playing into three sinks",
         {{MadeBy(Filter(4, "filter"), 30), Card(), Card(7, kOtherCardSink), Filter(8, "null")},
          {OfClient(1, 30), OfClient(7, 30), OfClient(8, 30)}},
         kNotAlsa},
        {"its maker's stream into itself is no hop",
         {{MadeBy(Filter(4, "filter"), 30), Card()}, {OfClient(4, 30), OfClient(1, 30)}},
         kCardSink},
        {"a loopback module from its monitor",
         {{Monitored(Filter(4, "filter"), 40), Card()}, {OfModule(1, 21)}, {OfModule(40, 21)}},
         kCardSink},
        {"a loopback's link group from its monitor",
         {{Monitored(Filter(4, "filter"), 40), Card()},
          {OfGroup(1, "loopback-7")},
          {OfGroup(40, "loopback-7")}},
         kCardSink},
        {"a program recording its monitor and playing on",
         {{Monitored(Filter(4, "filter"), 40), Card()}, {OfClient(1, 30)}, {OfClient(40, 30)}},
         kCardSink},
        {"two programs, one recording, one playing (parec | pacat)",
         {{Monitored(Filter(4, "filter"), 40), Card()}, {OfClient(1, 31)}, {OfClient(40, 30)}},
         kNotAlsa},
        {"a recording of another source",
         {{Monitored(Filter(4, "filter"), 40), Card()}, {OfModule(1, 21)}, {OfModule(41, 21)}},
         kNotAlsa},
        {"a null sink no one plays on from",
         {{Monitored(Filter(4, "filter"), 40), Card()}},
         kNotAlsa},
        {"a chain that ends at a sink of no card (Bluetooth)",
         {{WithMaster(Filter(4, "filter"), "bluez_sink"), Filter(5, "bluez_sink")}},
         kNotAlsa},
        {"the first hop that tells: the master before the module",
         {{OwnedBy(WithMaster(Filter(4, "filter"), "alsa_output.7"), 20), Card(),
           Card(7, kOtherCardSink)},
          {OfModule(1, 20)}},
         kOtherCardSink},
        {"a filter over a loopback over an effects program",
         {{WithMaster(Filter(4, "filter"), "loop"), InGroup(Filter(5, "loop"), "g"),
           MadeBy(Filter(6, "effects"), 30), Card()},
          {OfGroup(6, "g"), OfClient(1, 30)}},
         kCardSink},
        {"a stream into a sink that is not listed",
         {{OwnedBy(Filter(4, "filter"), 20)}, {OfModule(3, 20)}},
         kNotAlsa},
        {"the default sink not listed", {{Card()}, {OfModule(1, 20)}}, kNotAlsa},
    }));

TEST(FilterSinks, EndInAnAnswerOnHostileGraphs) {
  // 10,000 streams of one client into one sink each, and 64 KiB property values.
  SinkGraph many{{MadeBy(Monitored(Filter(4, "filter"), 40), 30), Card()}};
  for (std::uint32_t i = 0; i < 10'000; ++i) {
    many.sinkInputs.push_back(OfClient(1, 30));
    many.sourceOutputs.push_back(OfClient(40, 30));
  }
  EXPECT_EQ(FollowToCard(many, "filter").kind, Kind::kAlsa);
  many.sinkInputs.push_back(OfClient(2, 30));  // one more, into another sink
  EXPECT_EQ(FollowToCard(many, "filter").kind, Kind::kNotAlsa);

  const std::string group(64 * 1024, 'g');
  SinkGraph long_values{
      {InGroup(WithMaster(Filter(4, "filter"), std::string(64 * 1024, 'm')), group), Card()},
      {OfGroup(1, group)}};
  EXPECT_EQ(FollowToCard(long_values, "filter").kind, Kind::kAlsa);

  // Sinks of one name and one index: the first of them counts, and the loop ends.
  SinkGraph doubled{
      {WithMaster(Filter(4, "filter"), "filter"), WithMaster(Filter(4, "filter"), "x")}};
  EXPECT_EQ(FollowToCard(doubled, "filter").kind, Kind::kNotAlsa);
}

TEST(FilterSinks, EndAtAnotherMachinesCardWhenTheServerIsElsewhere) {
  const SinkGraph graph{{WithMaster(Filter(4, "filter"), "alsa_output.1"), Card()}};
  const DefaultSink ends = FollowToCard(graph, "filter");
  EXPECT_EQ(SinkOnThisMachine(ends, {true, "elsewhere", "here"}).kind, Kind::kNotAlsa);
  EXPECT_EQ(SinkOnThisMachine(ends, {false, "elsewhere", "here"}).kind, Kind::kAlsa);
}

}  // namespace
