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

}  // namespace
