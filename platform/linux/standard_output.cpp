// Standard output as the report writes it: one write for the whole report, made again for what a
// short write or a signal left, as the C library's streams do not.
#include <unistd.h>

#include "interrupted_calls.h"
#include "platform.h"

bool WriteStandardOutput(const char* bytes, std::size_t count) {
  while (count > 0) {
    const ssize_t written =
        RetriedAfterInterrupts([&] { return ::write(STDOUT_FILENO, bytes, count); });
    if (written <= 0) return false;
    bytes += written;
    count -= static_cast<std::size_t>(written);
  }
  return true;
}
