// Line by line through the text of a /proc or /sys file, fed in pieces as it is read, and the
// numbers and words in its lines: the one reading of each that every parser shares.
#pragma once

#include <algorithm>
#include <array>
#include <cctype>
#include <cstddef>
#include <cstdint>
#include <cstring>
#include <optional>
#include <string_view>

// How a text fed in pieces ended: at its own end, or cut by a read's bound, where its last line
// may have been cut too.
enum class TextEnd { kWhole, kCut };

// Joins the pieces of a text into its lines, each handed on without its newline; the last line
// need not end in one. A line longer than kMaxLineBytes is handed on as its first kMaxLineBytes
// bytes, however the pieces cut it, so the lines handed on do not depend on the pieces, nor what
// a line says on how much text follows it: real lines are under 200 bytes, and the memory it
// takes stays the same for a text of any size.
//
// The reader of the lines says, after each line, which lines it needs next: any line
// (kAnyLine), or only those that begin with a given character. The others are passed over
// without being split off, which is most of the work in a long text.
class LineSplitter {
 public:
  static constexpr std::size_t kMaxLineBytes = 4096;
  static constexpr char kAnyLine = '\0';

  // Calls onLine(line) for every line that `piece` completes; onLine returns the character the
  // next line it needs begins with, or kAnyLine.
  template <typename OnLine>
  void Feed(std::string_view piece, OnLine&& onLine) {
    while (!piece.empty()) {
      if (wanted_ != kAnyLine && partialSize_ == 0) {
        const std::size_t start = NextLineStartingWithWanted(piece);
        if (start == std::string_view::npos) {
          atLineStart_ = piece.back() == '\n';
          return;
        }
        piece.remove_prefix(start);
      }
      const std::size_t end = piece.find('\n');
      const bool complete = end != std::string_view::npos;
      const std::string_view part = piece.substr(0, end);
      piece = complete ? piece.substr(end + 1) : std::string_view();
      atLineStart_ = complete;

      if (complete && partialSize_ == 0) {
        // The common case: a whole line in one piece, read where it lies.
        wanted_ = onLine(part.substr(0, kMaxLineBytes));
        continue;
      }
      // What does not fit is the overlong line's tail, which is passed over.
      const std::size_t kept = std::min(part.size(), kMaxLineBytes - partialSize_);
      std::memcpy(partial_.data() + partialSize_, part.data(), kept);
      partialSize_ += kept;
      if (complete) {
        wanted_ = onLine(std::string_view(partial_.data(), partialSize_));
        partialSize_ = 0;
      }
    }
  }

  // The text's last line, when it did not end in a newline, unless the text was cut: a line the
  // bound cut is not read, so a value cut short is never taken for one. The splitter then starts
  // afresh.
  template <typename OnLine>
  void Finish(OnLine&& onLine, TextEnd end = TextEnd::kWhole) {
    if (partialSize_ > 0 && end == TextEnd::kWhole) {
      onLine(std::string_view(partial_.data(), partialSize_));
    }
    partialSize_ = 0;
    atLineStart_ = true;
    wanted_ = kAnyLine;
  }

 private:
  // Where in `piece` the next line that begins with wanted_ starts; npos when none does.
  std::size_t NextLineStartingWithWanted(std::string_view piece) const {
    for (std::size_t at = piece.find(wanted_); at != std::string_view::npos;
         at = piece.find(wanted_, at + 1)) {
      if (at == 0 ? atLineStart_ : piece[at - 1] == '\n') return at;
    }
    return std::string_view::npos;
  }

  std::array<char, kMaxLineBytes> partial_;
  std::size_t partialSize_ = 0;  // 0 only at the start of a line
  bool atLineStart_ = true;      // the next byte fed begins a line
  char wanted_ = kAnyLine;
};

// What every parser of a text's lines shares: it is fed the text in pieces of any size, as it
// is read, and finishes with what it found. `Parser` reads each line (`char TakeLine(line)`,
// returning what LineSplitter needs to know of the lines it wants next) and hands over what it
// found, starting afresh (`Found TakeFound()`).
template <typename Parser, typename Found>
class LineParser {
 public:
  void Feed(std::string_view piece) {
    lines_.Feed(piece, [this](std::string_view line) { return Self().TakeLine(line); });
  }
  // What all the text fed says, without a last line the bound cut.
  Found Finish(TextEnd end = TextEnd::kWhole) {
    lines_.Finish([this](std::string_view line) { Self().TakeLine(line); }, end);
    return Self().TakeFound();
  }

 private:
  Parser& Self() { return static_cast<Parser&>(*this); }

  LineSplitter lines_;
};

// The line without the carriage return that ends it in a text written with CR LF.
inline std::string_view WithoutCarriageReturn(std::string_view line) {
  if (!line.empty() && line.back() == '\r') line.remove_suffix(1);
  return line;
}

inline bool StartsWith(std::string_view text, std::string_view prefix) {
  return text.substr(0, prefix.size()) == prefix;
}

inline bool EndsWith(std::string_view text, std::string_view suffix) {
  return text.size() >= suffix.size() && text.substr(text.size() - suffix.size()) == suffix;
}

// The value of a hex digit, of either case; -1 for any other character.
inline int HexDigitValue(char c) {
  if (c >= '0' && c <= '9') return c - '0';
  if (c >= 'a' && c <= 'f') return c - 'a' + 10;
  if (c >= 'A' && c <= 'F') return c - 'A' + 10;
  return -1;
}

// Reads the hex digits at the front of `text`, consuming them: from one to `mostDigits` of
// them (at most eight). Nothing, and nothing consumed, where there is none or more follow.
inline std::optional<std::uint32_t> TakeHex(std::string_view& text, std::size_t mostDigits) {
  std::uint32_t value = 0;
  std::size_t digits = 0;
  for (; digits < text.size() && HexDigitValue(text[digits]) >= 0; ++digits) {
    if (digits == mostDigits) return std::nullopt;
    value = (value << 4) | static_cast<std::uint32_t>(HexDigitValue(text[digits]));
  }
  if (digits == 0) return std::nullopt;
  text.remove_prefix(digits);
  return value;
}

// Reads a decimal number of at most `maxValue` from the front of `text`, consuming it.
inline std::optional<unsigned> TakeDecimal(std::string_view& text, unsigned maxValue) {
  unsigned value = 0;
  std::size_t digits = 0;
  while (digits < text.size() && std::isdigit(static_cast<unsigned char>(text[digits]))) {
    value = value * 10 + static_cast<unsigned>(text[digits] - '0');
    if (value > maxValue) return std::nullopt;
    ++digits;
  }
  if (digits == 0) return std::nullopt;
  text.remove_prefix(digits);
  return value;
}

// The number that is the whole of `text`, as TakeDecimal reads it; nothing when anything else
// is there too.
inline std::optional<unsigned> WholeDecimal(std::string_view text, unsigned maxValue) {
  const std::optional<unsigned> value = TakeDecimal(text, maxValue);
  if (!text.empty()) return std::nullopt;
  return value;
}
