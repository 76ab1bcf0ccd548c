// Work that runs code the user's configuration chooses (alsa-lib's files, and the plugins and
// hooks they name) is done in a child process of its own, bounded in time, memory, output and
// processes: whatever that code does, the report ends, and it ends the same way.
#pragma once

#include <cstddef>
#include <functional>
#include <optional>
#include <string>

struct RunBounds {
  int deadlineMilliseconds;  // from the start of the child to the end of its answer
  std::size_t memoryBytes;   // address space it may map beyond what it starts with
  std::size_t answerBytes;   // the longest answer taken
};

// What `work` returns, run in a child process that can start no process of its own (for an
// ordinary user), write no file past its first byte, dump no core, and whose standard input,
// output and error are /dev/null. Nothing where the child did not hand over its whole answer
// within the deadline: it ran out of time or memory, crashed, or answered too much. The child,
// and whatever is left in its process group, is ended before this returns.
std::optional<std::string> RunContained(const std::function<std::string()>& work,
                                        const RunBounds& bounds);
