#include "card_list_parser.h"

#include <algorithm>
#include <optional>
#include <string>
#include <utility>

namespace {

constexpr unsigned kMaxCardNumber = 255;

std::optional<SoundCard> ParseCardLine(std::string_view line) {
  // "%2i [": at most one space before the number; a long name's line has 22.
  if (StartsWith(line, " ")) line.remove_prefix(1);
  const std::optional<unsigned> number = TakeDecimal(line, kMaxCardNumber);
  if (!number) return std::nullopt;
  line.remove_prefix(std::min(line.find_first_not_of(' '), line.size()));
  if (!StartsWith(line, "[")) return std::nullopt;
  const std::size_t close = line.find("]:");
  if (close == std::string_view::npos) return std::nullopt;
  std::string_view id = line.substr(1, close - 1);
  id.remove_suffix(id.size() - std::min(id.find_last_not_of(' ') + 1, id.size()));
  // "]: DRIVER - SHORT NAME".
  std::string_view rest = line.substr(close + 2);
  if (StartsWith(rest, " ")) rest.remove_prefix(1);
  const std::size_t dash = rest.find(" - ");
  const std::string_view driver = dash == std::string_view::npos ? "" : rest.substr(0, dash);
  return SoundCard{*number, std::string(id), false, {}, std::string(driver)};
}

}  // namespace

char CardListParser::TakeLine(std::string_view line) {
  if (std::optional<SoundCard> card = ParseCardLine(line)) cards_.push_back(std::move(*card));
  return LineSplitter::kAnyLine;
}

std::vector<SoundCard> ParseCardList(std::string_view cardsText) {
  CardListParser parser;
  parser.Feed(cardsText);
  return parser.Finish();
}
