// libFuzzer target: the texts of /proc/asound that name the cards and their PCM devices. The card
// list must give exactly the cards whose first lines a plain reading of the kernel's form finds,
// and none from a long name's line, however that reads; a PCM's info must give the rest of its
// first "id: " line, and nothing from a last line the bound cut. The default card chosen must be
// one of the cards that can play.
#include <algorithm>
#include <cctype>
#include <cstdint>
#include <cstdlib>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "card_list_parser.h"
#include "default_output.h"
#include "fuzz_input.h"
#include "pcm_info_parser.h"

namespace {

// " N [ID ]: ...": at most one space before the number (of at most 255), any spaces after it,
// the id up to the first "]:" without the spaces that pad it.
std::vector<SoundCard> PlainCardReading(std::string_view text) {
  std::vector<SoundCard> cards;
  ForEachLine(text, LineSplitter::kMaxLineBytes, [&](std::string_view line) {
    std::size_t at = line.substr(0, 1) == " " ? 1 : 0;
    const std::size_t digitsStart = at;
    while (at < line.size() && std::isdigit(static_cast<unsigned char>(line[at]))) ++at;
    std::string digits(line.substr(digitsStart, at - digitsStart));
    if (digits.empty()) return;
    digits.erase(0, std::min(digits.find_first_not_of('0'), digits.size() - 1));
    if (digits.size() > 3 || std::stoul(digits) > 255) return;
    const auto number = static_cast<unsigned>(std::stoul(digits));
    while (at < line.size() && line[at] == ' ') ++at;
    if (at == line.size() || line[at] != '[') return;
    const std::size_t close = line.find("]:", at);
    if (close == std::string_view::npos) return;
    std::string id(line.substr(at + 1, close - at - 1));
    while (!id.empty() && id.back() == ' ') id.pop_back();
    std::string rest(line.substr(close + 2));
    if (!rest.empty() && rest.front() == ' ') rest.erase(0, 1);
    const std::size_t dash = rest.find(" - ");
    cards.push_back({number, id, false, {}, dash == std::string::npos ? "" : rest.substr(0, dash)});
  });
  return cards;
}

std::optional<std::string> PlainIdReading(std::string_view text) {
  std::optional<std::string> id;
  ForEachLine(text, LineSplitter::kMaxLineBytes, [&](std::string_view line) {
    if (!line.empty() && line.back() == '\r') line.remove_suffix(1);
    if (!id && line.substr(0, 4) == "id: ") id = std::string(line.substr(4));
  });
  return id;
}

bool SameCards(const std::vector<SoundCard>& a, const std::vector<SoundCard>& b) {
  return std::equal(a.begin(), a.end(), b.begin(), b.end(), [](auto& x, auto& y) {
    return x.number == y.number && x.id == y.id && x.driver == y.driver;
  });
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  FuzzInput input(data, size);
  const std::string_view text = input.Rest();

  std::vector<SoundCard> cards = ParseCardList(text);
  if (!SameCards(cards, PlainCardReading(text))) std::abort();
  // Which can play, from the card's number: the choice must be one of those.
  for (SoundCard& card : cards) card.hasPlayback = card.number % 3 != 1;
  for (const std::optional<std::string>& named :
       {std::optional<std::string>(), std::optional<std::string>(text.substr(0, 2)),
        cards.empty() ? std::optional<std::string>()
                      : std::optional<std::string>(cards.back().id)}) {
    const std::optional<unsigned> chosen = ChooseDefaultCard(cards, named, named);
    if (chosen && std::none_of(cards.begin(), cards.end(), [&](const SoundCard& card) {
          return card.number == *chosen && card.hasPlayback;
        })) {
      std::abort();
    }
  }

  if (ParsePcmId(text) != PlainIdReading(text)) std::abort();
  if (ParsePcmId(text, TextEnd::kCut) != PlainIdReading(WithoutUnendedLine(text))) std::abort();
  return 0;
}
