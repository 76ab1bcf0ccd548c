#include "pcm_info_parser.h"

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
