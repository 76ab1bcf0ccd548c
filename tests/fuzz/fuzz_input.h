// Structured values taken from a fuzzer's bytes, front to back; once they run out, every value
// is zero or empty, so any input gives some structure.
#pragma once

#include <cstddef>
#include <cstdint>
#include <string>
#include <string_view>

class FuzzInput {
 public:
  FuzzInput(const std::uint8_t* data, std::size_t size) : data_(data), size_(size) {}

  std::uint8_t Byte() { return at_ < size_ ? data_[at_++] : 0; }
  bool Bit() { return (Byte() & 1) != 0; }
  // A number below `limit` (which is above 0).
  unsigned Below(unsigned limit) { return Word() % limit; }
  std::uint32_t Word() {
    std::uint32_t value = 0;
    for (int i = 0; i < 4; ++i) value = value << 8 | Byte();
    return value;
  }
  // Up to `longest` bytes, as many as a byte in front of them says.
  std::string Text(std::size_t longest) {
    const std::size_t length = std::min<std::size_t>(Byte(), longest);
    std::string text;
    while (text.size() < length && at_ < size_) text += static_cast<char>(data_[at_++]);
    return text;
  }
  // What is left, all of it.
  std::string_view Rest() {
    const std::string_view rest(reinterpret_cast<const char*>(data_) + at_, size_ - at_);
    at_ = size_;
    return rest;
  }

 private:
  const std::uint8_t* data_;
  std::size_t size_;
  std::size_t at_ = 0;
};

// The lines of a text as a LineSplitter hands them on: split at each newline, the last one only
// when something follows the last newline, each cut to `longest` bytes; written apart from it, to
// check it.
template <typename OnLine>
void ForEachLine(std::string_view text, std::size_t longest, OnLine onLine) {
  while (!text.empty()) {
    const std::size_t end = text.find('\n');
    onLine(text.substr(0, std::min(end, longest)));
    if (end == std::string_view::npos) break;
    text.remove_prefix(end + 1);
  }
}

// The text without a last line that no newline ends: what a read the bound cut leaves readable.
inline std::string_view WithoutUnendedLine(std::string_view text) {
  const std::size_t last = text.rfind('\n');
  return last == std::string_view::npos ? std::string_view() : text.substr(0, last + 1);
}

// A piece size for feeding a text, from its length, so that each input is fed its own way.
inline std::size_t PieceSizeFor(std::size_t size) { return 1 + (size * 2654435761u >> 7) % 5000; }
