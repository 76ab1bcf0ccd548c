// System calls that a signal may interrupt before they have done anything are made again, as
// the sources' reads, listings and requests all need.
#pragma once

#include <cerrno>

// What `call` (a system call returning a negative number on failure) returns, made again for as
// long as it fails with EINTR.
template <typename Call>
auto RetriedAfterInterrupts(Call call) {
  auto result = call();
  while (result < 0 && errno == EINTR) result = call();
  return result;
}
