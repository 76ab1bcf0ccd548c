// Reads the pin configuration defaults out of the text of one HD-Audio codec file, as the kernel
// prints it in /proc/asound/cardN/codec#A.
#pragma once

#include <cstdint>
#include <string_view>
#include <vector>

#include "text_lines.h"

struct PinDefault {
  std::uint32_t node;
  std::uint32_t config;  // the pin's 32-bit configuration default
};

// Every "Node 0xNN [Pin Complex]" block that holds a "Pin Default 0xXXXXXXXX" line gives one pin,
// in the order of the text. Whatever else the text holds, however broken, is passed over, and so
// are lines longer than LineSplitter::kMaxLineBytes.
//
// The text may come in pieces of any size, as it is read: the pins found are the same as for the
// whole text at once.
class CodecPinParser {
 public:
  void Feed(std::string_view piece);
  // The pins of all the text fed; the parser then starts afresh.
  std::vector<PinDefault> Finish();

 private:
  // Reads one line; returns what LineSplitter needs to know of the lines that can matter next.
  char TakeLine(std::string_view line);

  LineSplitter lines_;
  std::vector<PinDefault> pins_;
  // The pin whose block we are in, while it still has no default.
  bool inPinBlock_ = false;
  std::uint32_t pinNode_ = 0;
};

// The pins of a whole codec text.
std::vector<PinDefault> ParseCodecPins(std::string_view codecText);
