// System calls that a signal may interrupt before they have done anything are made again, as
// the sources' reads, listings, requests and writes all need.
#pragma once

#include <unistd.h>

#include <cerrno>
#include <cstddef>

// What `call` (a system call returning a negative number on failure) returns, made again for as
// long as it fails with EINTR.
template <typename Call>
auto RetriedAfterInterrupts(Call call) {
  auto result = call();
  while (result < 0 && errno == EINTR) result = call();
  return result;
}

// Writes all of `bytes` to `fd`, made again for what a short write or a signal left. False where
// a write fails or writes nothing.
inline bool WriteWhole(int fd, const char* bytes, std::size_t count) {
  while (count > 0) {
    const ssize_t written = RetriedAfterInterrupts([&] { return ::write(fd, bytes, count); });
    if (written <= 0) return false;
    bytes += written;
    count -= static_cast<std::size_t>(written);
  }
  return true;
}
