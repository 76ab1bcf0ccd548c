// Reads what the Linux audio layer needs out of the text of one HD-Audio codec file, as the
// kernel prints it in /proc/asound/cardN/codec#A: the pins' configuration defaults, and which
// PCM devices the codec's pins and converters play.
#pragma once

#include <cstdint>
#include <optional>
#include <string_view>

#include "audio_facts.h"
#include "text_lines.h"

// Every "Node 0xNN [Pin Complex]" block that holds a "Pin Default 0xXXXXXXXX" line gives one pin;
// the block's ELD control ("device=N") or its jack control ("HDMI/DP,pcm=N Jack"), which the
// kernel prints before the default, names its PCM device. Every "Device: name=..., type=...,
// device=N" line in a "Node 0xNN [Audio Output]" block names an output device and its kind; one
// of a type the kernel does not print names none. Whatever else the text holds,
// however broken, is passed over; a line longer than LineSplitter::kMaxLineBytes is read by its
// first kMaxLineBytes bytes.
//
// The text may come in pieces of any size, as it is read: the facts found are the same as for
// the whole text at once.
class CodecParser : public LineParser<CodecParser, CodecFacts> {
 private:
  friend class LineParser<CodecParser, CodecFacts>;
  enum class Block { kOther, kPin, kConverter };

  // Reads one line; returns what LineSplitter needs to know of the lines that can matter next.
  char TakeLine(std::string_view line);
  CodecFacts TakeFound();
  void TakePinLine(std::string_view content);
  void TakeConverterLine(std::string_view content);
  // Keeps what the block that ends here said.
  void EndBlock();

  CodecFacts facts_;
  Block block_ = Block::kOther;
  // The pin whose block we are in: its node, and what its block has said so far.
  std::uint32_t pinNode_ = 0;
  std::optional<std::uint32_t> pinConfig_;
  std::optional<unsigned> pinDevice_;
};

// The facts of a whole codec text.
CodecFacts ParseCodecFacts(std::string_view codecText);
