#include "bounded_file.h"

#include <fcntl.h>
#include <unistd.h>

#include <algorithm>

#include "interrupted_calls.h"

std::optional<BoundedRead> ReadBoundedFile(const std::string& path,
                                           const std::function<void(std::string_view)>& takePiece,
                                           std::size_t maxBytes) {
  const int fd = open(path.c_str(), O_RDONLY | O_CLOEXEC | O_NONBLOCK);
  if (fd < 0) return std::nullopt;
  // Files under /proc and /sys report no size, so read until the end or the bound.
  char buffer[kReadBufferBytes];
  std::optional<BoundedRead> read = BoundedRead{0, TextEnd::kWhole};
  while (read->bytes < maxBytes) {
    const ssize_t got = RetriedAfterInterrupts(
        [&] { return ::read(fd, buffer, std::min(sizeof buffer, maxBytes - read->bytes)); });
    if (got < 0) read.reset();
    if (got <= 0) break;
    takePiece(std::string_view(buffer, static_cast<std::size_t>(got)));
    read->bytes += static_cast<std::size_t>(got);
  }
  // At the bound, one byte more tells whether the text goes on.
  if (read && read->bytes == maxBytes &&
      RetriedAfterInterrupts([&] { return ::read(fd, buffer, 1); }) != 0) {
    read->end = TextEnd::kCut;
  }
  close(fd);
  return read;
}
