// Reads a PCM device's info text, /proc/asound/cardC/pcmDp/info: its id, which `aplay -l`
// shows ("ALC892 Analog", "HDMI 0").
#pragma once

#include <optional>
#include <string>
#include <string_view>

#include "text_lines.h"

// The rest of the text's first "id: " line, fed in pieces of any size.
class PcmInfoParser {
 public:
  void Feed(std::string_view piece);
  // The id (none where the text has no such line, or only in a last line the bound cut); the
  // parser then starts afresh.
  std::optional<std::string> Finish(TextEnd end = TextEnd::kWhole);

 private:
  char TakeLine(std::string_view line);

  LineSplitter lines_;
  std::optional<std::string> id_;
};

// The id of a whole info text.
std::optional<std::string> ParsePcmId(std::string_view infoText, TextEnd end = TextEnd::kWhole);
