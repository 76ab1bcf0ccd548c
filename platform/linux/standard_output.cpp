// Standard output as the report writes it: one write for the whole report, made again for what a
// short write or a signal left, as the C library's streams do not.
#include <unistd.h>

#include "interrupted_calls.h"
#include "platform.h"

bool WriteStandardOutput(const char* bytes, std::size_t count) {
  return WriteWhole(STDOUT_FILENO, bytes, count);
}
