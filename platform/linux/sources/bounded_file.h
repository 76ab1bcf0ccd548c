// Reads a file within a bound: the kernel's files under /proc and /sys report no size, and a
// file that never ends (a link to /dev/zero, a FIFO) must not hold a report up.
#pragma once

#include <cstddef>
#include <functional>
#include <optional>
#include <string>
#include <string_view>
#include <utility>

#include "text_lines.h"

// No file read here is taken beyond this size; a longer one is read up to it. Real codec files
// are tens of kilobytes.
constexpr std::size_t kMaxAsoundFileBytes = 1024 * 1024;
// Files are read through one buffer of this size and parsed as they stream, so the memory a
// read takes does not grow with the file.
constexpr std::size_t kReadBufferBytes = 16 * 1024;

// What a bounded read handed on: how many bytes, and whether the file went on past the bound,
// so that its last line may have been cut.
struct BoundedRead {
  std::size_t bytes;
  TextEnd end;
};

// Hands the file's text, up to `maxBytes`, to `takePiece` as it is read, in pieces of at most
// kReadBufferBytes. Returns what it handed on; nothing when it cannot be opened or a read fails
// (what came before is handed on).
std::optional<BoundedRead> ReadBoundedFile(const std::string& path,
                                           const std::function<void(std::string_view)>& takePiece,
                                           std::size_t maxBytes = kMaxAsoundFileBytes);

// Feeds the file, read as ReadBoundedFile reads it, to `parser` (a Feed and a Finish(TextEnd)),
// and gives what the parser found, and what was read.
template <typename Parser>
auto ParseBoundedFile(const std::string& path, Parser& parser) {
  const std::optional<BoundedRead> read =
      ReadBoundedFile(path, [&parser](std::string_view piece) { parser.Feed(piece); });
  return std::make_pair(parser.Finish(read ? read->end : TextEnd::kWhole), read);
}
