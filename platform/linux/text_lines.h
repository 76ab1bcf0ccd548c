// Line by line through the text of a /proc file.
#pragma once

#include <cstddef>
#include <string_view>

// Takes the next line off the front of `text` and returns it without its newline; the last line
// need not end in one.
inline std::string_view TakeLine(std::string_view& text) {
  const std::size_t end = text.find('\n');
  const std::string_view line = text.substr(0, end);
  text = end == std::string_view::npos ? std::string_view() : text.substr(end + 1);
  return line;
}
