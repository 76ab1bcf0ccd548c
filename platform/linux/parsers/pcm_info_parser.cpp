#include "pcm_info_parser.h"

#include <utility>

void PcmInfoParser::Feed(std::string_view piece) {
  lines_.Feed(piece, [this](std::string_view line) { return TakeLine(line); });
}

std::optional<std::string> PcmInfoParser::Finish(TextEnd end) {
  lines_.Finish([this](std::string_view line) { TakeLine(line); }, end);
  return std::exchange(id_, std::nullopt);
}

char PcmInfoParser::TakeLine(std::string_view line) {
  constexpr std::string_view kIdPrefix = "id: ";
  line = WithoutCarriageReturn(line);
  if (!id_ && StartsWith(line, kIdPrefix)) id_ = std::string(line.substr(kIdPrefix.size()));
  return LineSplitter::kAnyLine;
}

std::optional<std::string> ParsePcmId(std::string_view infoText, TextEnd end) {
  PcmInfoParser parser;
  parser.Feed(infoText);
  return parser.Finish(end);
}
