// The HD-Audio driver's own record of a codec's pins, which it keeps in
// /sys/class/sound/hwC<card>D<address>/: what it read from the codec at start
// (init_pin_configs, the BIOS's values), the model fixups it applies over them
// (driver_pin_configs) and the user's retasking (user_pin_configs). The kernel builds its
// outputs, jack controls and mixer names from these, and reading them asks the codec nothing.
// Pure functions over their texts.
#pragma once

#include <cstdint>
#include <string_view>
#include <vector>

#include "endpoint_pins.h"
#include "text_lines.h"

// One line of such a list: a pin's node and its 32-bit configuration default.
struct PinConfig {
  std::uint32_t node;
  std::uint32_t config;
};

// Reads the lines "0xNN 0xXXXXXXXX" of one list, as the kernel writes them, fed in pieces of any
// size as it is read; a line of any other form is passed over by itself.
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

// The pins the kernel uses: each pin it read at start (`init` names the codec's pins), with the
// user's value where there is one, otherwise the driver's, otherwise its own; in node order.
// An entry for a node that is not among them names no pin of the codec and is passed over.
std::vector<PinDefault> KernelPinDefaults(const std::vector<PinConfig>& init,
                                          const std::vector<PinConfig>& driver,
                                          const std::vector<PinConfig>& user);

// The codec as its kernel pins give it, with what only its codec file says: the PCM devices its
// converters serve and, for the pins whose blocks name one, their PCM device. The pins'
// configurations stay the kernel's.
CodecPins WithCodecFile(CodecPins codec, const CodecFacts& file);
