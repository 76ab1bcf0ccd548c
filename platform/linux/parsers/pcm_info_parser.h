// Reads a PCM device's info text, /proc/asound/cardC/pcmDp/info: its id, which `aplay -l`
// shows ("ALC892 Analog", "HDMI 0").
#pragma once

#include <optional>
#include <string>
#include <string_view>
#include <utility>

#include "text_lines.h"

// The rest of the text's first "id: " line; none where the text has no such line.
class PcmInfoParser : public LineParser<PcmInfoParser, std::optional<std::string>> {
 private:
  friend class LineParser<PcmInfoParser, std::optional<std::string>>;
  char TakeLine(std::string_view line);
  std::optional<std::string> TakeFound() { return std::exchange(id_, std::nullopt); }

  std::optional<std::string> id_;
};

// The id of a whole info text.
std::optional<std::string> ParsePcmId(std::string_view infoText, TextEnd end = TextEnd::kWhole);
