#include "pcm_chain.h"

#include <gtest/gtest.h>

#include <map>
#include <optional>
#include <string>
#include <utility>
#include <vector>

namespace {

struct PcmCase {
  const char* name;
  std::vector<std::pair<std::string, PcmDefinition>> definitions;
  std::optional<std::string> card;
  std::optional<unsigned> device = std::nullopt;
};
void PrintTo(const PcmCase& c, std::ostream* os) { *os << c.name; }

class OutputOfDefaultPcm : public testing::TestWithParam<PcmCase> {};

TEST_P(OutputOfDefaultPcm, IsTheCardAndDeviceItsChainEndsAt) {
  const PcmCase& c = GetParam();
  int asked = 0;
  const auto define = [&](const std::string& name) -> std::optional<PcmDefinition> {
    ++asked;
    for (const auto& [defined, pcm] : c.definitions) {
      if (defined == name) return pcm;
    }
    return std::nullopt;
  };
  const std::optional<AlsaOutput> output = OutputOfPcm(define, "default");
  EXPECT_EQ(output ? std::optional(output->card) : std::nullopt, c.card);
  EXPECT_EQ(output ? output->device : std::nullopt, c.device);
  EXPECT_LE(asked, kMaxPcmSteps + 1);
}

PcmDefinition Plug(const std::string& slave) { return {"plug", std::nullopt, slave}; }
PcmDefinition Hw(const std::string& card, const std::string& device = "0") {
  return {"hw", card, std::nullopt, {}, device};
}

// `levels` plugs written one inside another, the innermost over hw:1,3.
PcmDefinition WrittenInside(int levels) {
  PcmDefinition pcm = Hw("1", "3");
  for (int level = 0; level < levels; ++level) {
    pcm = PcmDefinition{"plug", std::nullopt, std::nullopt, {pcm}};
  }
  return pcm;
}

std::vector<std::pair<std::string, PcmDefinition>> ChainOf(int plugs) {
  std::vector<std::pair<std::string, PcmDefinition>> chain = {{"default", Plug("p1")}};
  for (int i = 1; i < plugs; ++i) {
    chain.emplace_back("p" + std::to_string(i), Plug("p" + std::to_string(i + 1)));
  }
  chain.emplace_back("p" + std::to_string(plugs), Hw("1"));
  return chain;
}

INSTANTIATE_TEST_SUITE_P(
    Rules, OutputOfDefaultPcm,
    testing::ValuesIn(std::vector<PcmCase>{
        {"a hw PCM's card", {{"default", Hw("1")}}, "1", 0},
        {"by id", {{"default", Hw("PCH")}}, "PCH", 0},
        {"a hw PCM's device", {{"default", Hw("0", "3")}}, "0", 3},
        {"a plug over hw:1", {{"default", Plug("hw:1")}, {"hw:1", Hw("1")}}, "1", 0},
        {"a plug over plughw:0,10",
         {{"default", Plug("plughw:0,10")},
          {"plughw:0,10", {"plug", std::nullopt, std::nullopt, {Hw("0", "10")}}}},
         "0",
         10},
        {"a name alone", {{"default", {"", std::nullopt, "laptop"}}, {"laptop", Hw("1")}}, "1", 0},
        {"a slave written in place",
         {{"default", {"plug", std::nullopt, std::nullopt, {Hw("2")}}}},
         "2",
         0},
        {"in place, then by name",
         {{"default", {"plug", std::nullopt, std::nullopt, {Plug("dmixer")}}},
          {"dmixer", {"dmix", std::nullopt, "hw:1,7"}},
          {"hw:1,7", Hw("1", "7")}},
         "1",
         7},
        {"written inside one another past the names' bound",
         {{"default", WrittenInside(kMaxPcmSteps * 4)}},
         "1",
         3},
        {"a card argument alone", {{"default", {"", "1"}}}, "1"},
        {"card and device arguments", {{"default", {"", "1", std::nullopt, {}, "8"}}}, "1", 8},
        {"a device that is no number", {{"default", Hw("1", "$DEV")}}, "1"},
        {"a device beyond any the kernel numbers", {{"default", Hw("1", "10000")}}, "1"},
        {"a server's plugin", {{"default", {"pulse"}}}, std::nullopt},
        {"a hw PCM without a card", {{"default", {"hw"}}}, std::nullopt},
        {"a slave not defined", {{"default", Plug("gone")}}, std::nullopt},
        {"no default at all", {}, std::nullopt},
        {"naming itself", {{"default", Plug("default")}}, std::nullopt},
        {"two naming each other",
         {{"default", Plug("a")}, {"a", Plug("b")}, {"b", Plug("a")}},
         std::nullopt},
        {"the longest chain followed", ChainOf(kMaxPcmSteps - 1), "1", 0},
        {"a chain longer than that", ChainOf(kMaxPcmSteps), std::nullopt},
    }));

}  // namespace
