// Reads the HD-Audio driver's lists of a codec's pins, as the kernel writes them in
// /sys/class/sound/hwC<card>D<address>/ (init_pin_configs, driver_pin_configs,
// user_pin_configs): a line "0xNN 0xXXXXXXXX" for each pin, its node and its configuration.
#pragma once

#include <string_view>
#include <vector>

#include "audio_facts.h"
#include "text_lines.h"

// Reads the lines of one list, fed in pieces of any size as it is read; a line of any other form
// is passed over by itself.
class PinConfigParser {
 public:
  void Feed(std::string_view piece);
  // The pins of all the text fed, in its order (without a last line the bound cut); the parser
  // then starts afresh.
  std::vector<PinConfig> Finish(TextEnd end = TextEnd::kWhole);

 private:
  char TakeLine(std::string_view line);

  LineSplitter lines_;
  std::vector<PinConfig> pins_;
};

// The pins of a whole list's text.
std::vector<PinConfig> ParsePinConfigs(std::string_view text);
