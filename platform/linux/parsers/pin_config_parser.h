// Reads the HD-Audio driver's lists of a codec's pins, as the kernel writes them in
// /sys/class/sound/hwC<card>D<address>/ (init_pin_configs, driver_pin_configs,
// user_pin_configs): a line "0xNN 0xXXXXXXXX" for each pin, its node and its configuration.
#pragma once

#include <string_view>
#include <utility>
#include <vector>

#include "audio_facts.h"
#include "text_lines.h"

// Reads the lines of one list, fed in pieces of any size as it is read; a line of any other form
// is passed over by itself.
class PinConfigParser : public LineParser<PinConfigParser, std::vector<PinConfig>> {
 private:
  friend class LineParser<PinConfigParser, std::vector<PinConfig>>;
  char TakeLine(std::string_view line);
  std::vector<PinConfig> TakeFound() { return std::exchange(pins_, {}); }

  std::vector<PinConfig> pins_;
};

// The pins of a whole list's text.
std::vector<PinConfig> ParsePinConfigs(std::string_view text);
