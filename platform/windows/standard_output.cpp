// Standard output through the C run-time's stream, which writes text as Windows reads it (CR LF
// line ends in text mode) to a console, a file or a pipe alike.
#include <cstdio>

#include "platform.h"

bool WriteStandardOutput(const char* bytes, std::size_t count) {
  return std::fwrite(bytes, 1, count, stdout) == count && std::fflush(stdout) == 0;
}
