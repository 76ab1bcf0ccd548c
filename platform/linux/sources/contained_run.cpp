#include "contained_run.h"

#include <fcntl.h>
#include <poll.h>
#include <signal.h>
#include <sys/prctl.h>
#include <sys/resource.h>
#include <sys/syscall.h>
#include <sys/wait.h>
#include <time.h>
#include <unistd.h>

#include <string_view>
#include <type_traits>

#include "interrupted_calls.h"

namespace {

// The system calls are made raw, but for fork, signal and the answer's write (which the report's
// own output binds anyway): each of the C library's wrappers would be one more symbol to bind at
// every start of the program, which seldom asks alsa-lib anything.

// An argument of a raw call, as the long the kernel takes it as.
template <typename Argument>
long AsArgument(Argument argument) {
  if constexpr (std::is_null_pointer_v<Argument>) {
    return 0;
  } else if constexpr (std::is_pointer_v<Argument>) {
    return reinterpret_cast<long>(argument);
  } else {
    return static_cast<long>(argument);
  }
}
template <typename... Arguments>
long Call(long number, Arguments... arguments) {
  return syscall(number, AsArgument(arguments)...);
}

// Ends the child's answer: only an answer handed over whole is taken.
constexpr char kAnswerEnd = '\0';

// The bytes the process has mapped: the "VmSize:" line of /proc/self/status, in KiB.
std::optional<std::size_t> MappedBytes() {
  const int file = open("/proc/self/status", O_RDONLY | O_CLOEXEC);
  if (file < 0) return std::nullopt;
  char text[4096];
  const ssize_t length = RetriedAfterInterrupts([&] { return read(file, text, sizeof text); });
  close(file);
  if (length <= 0) return std::nullopt;
  const std::string_view status(text, static_cast<std::size_t>(length));
  const std::size_t line = status.find("\nVmSize:");
  if (line == std::string_view::npos) return std::nullopt;
  std::size_t at = status.find_first_not_of(" \t", line + 8);
  std::size_t kibibytes = 0;
  for (; at < status.size() && status[at] >= '0' && status[at] <= '9'; ++at) {
    kibibytes = kibibytes * 10 + static_cast<std::size_t>(status[at] - '0');
  }
  return kibibytes * 1024;
}

void Limit(int resource, rlim_t soft, rlim_t hard) {
  const rlimit limit{soft, hard};
  Call(SYS_prlimit64, 0, resource, &limit, nullptr);
}

[[noreturn]] void EndChild(int status) {
  Call(SYS_exit_group, status);
  __builtin_unreachable();
}

// The child's side: bound itself, then do the work and hand over its answer.
[[noreturn]] void AnswerContained(const std::function<std::string()>& work, int answer, long parent,
                                  const RunBounds& bounds) {
  // It goes with the report, however the report ends.
  if (Call(SYS_prctl, PR_SET_PDEATHSIG, SIGKILL) != 0 || Call(SYS_getppid) != parent) EndChild(1);
  Call(SYS_prctl, PR_SET_DUMPABLE, 0);  // no core dump, to a file or to a handler
  const int null = open("/dev/null", O_RDWR | O_CLOEXEC);
  if (null < 0) EndChild(1);
  for (int stream = 0; stream < 3; ++stream) {
    if (null != stream && Call(SYS_dup3, null, stream, 0) < 0) EndChild(1);
  }
  // A file grown past the size bound fails instead of ending it: libpulse, which a hook loads,
  // sizes a memfd for its pool of shared memory, and goes on without one.
  signal(SIGXFSZ, SIG_IGN);
  Limit(RLIMIT_CORE, 0, 0);
  Limit(RLIMIT_FSIZE, 0, 0);
  Limit(RLIMIT_NPROC, 0, 0);
  const rlim_t seconds = static_cast<rlim_t>(bounds.deadlineMilliseconds / 1000 + 1);
  Limit(RLIMIT_CPU, seconds, seconds + 1);
  // Bounded by what it may add: the sanitizers' run-time maps terabytes before the work starts.
  const std::size_t mapped = MappedBytes().value_or(0);
  Limit(RLIMIT_AS, mapped + bounds.memoryBytes, mapped + bounds.memoryBytes);
  std::string text;
  try {
    text = work();
  } catch (...) {
    EndChild(1);
  }
  text.push_back(kAnswerEnd);
  EndChild(WriteWhole(answer, text.data(), text.size()) ? 0 : 1);
}

long long NowMilliseconds() {
  timespec now{};
  clock_gettime(CLOCK_MONOTONIC, &now);
  return static_cast<long long>(now.tv_sec) * 1000 + now.tv_nsec / 1000000;
}

// The answer read from `answer` up to its end, if it ends by `deadline` and is not too long.
std::optional<std::string> ReadAnswer(int answer, long long deadline, std::size_t answerBytes) {
  std::string text;
  char chunk[512];
  for (;;) {
    const long long left = deadline - NowMilliseconds();
    if (left <= 0) return std::nullopt;
    pollfd ready{answer, POLLIN, 0};
    const timespec wait{static_cast<time_t>(left / 1000), static_cast<long>(left % 1000) * 1000000};
    const long polled = Call(SYS_ppoll, &ready, 1, &wait, nullptr, 0);
    if (polled < 0 && errno == EINTR) continue;
    if (polled <= 0) return std::nullopt;
    const ssize_t length =
        RetriedAfterInterrupts([&] { return read(answer, chunk, sizeof chunk); });
    if (length <= 0) return std::nullopt;  // it ended before its answer did
    text.append(chunk, static_cast<std::size_t>(length));
    const std::size_t end = text.find(kAnswerEnd);
    if (end != std::string::npos) {
      if (end > answerBytes) return std::nullopt;
      text.resize(end);
      return text;
    }
    if (text.size() > answerBytes) return std::nullopt;
  }
}

}  // namespace

std::optional<std::string> RunContained(const std::function<std::string()>& work,
                                        const RunBounds& bounds) {
  const long long deadline = NowMilliseconds() + bounds.deadlineMilliseconds;
  int answer[2];
  if (Call(SYS_pipe2, answer, O_CLOEXEC) != 0) return std::nullopt;
  const pid_t parent = static_cast<pid_t>(Call(SYS_getpid));
  const pid_t child = fork();
  if (child == 0) {
    close(answer[0]);
    Call(SYS_setpgid, 0, 0);  // a group of its own, so whatever it leaves behind goes with it
    AnswerContained(work, answer[1], parent, bounds);
  }
  close(answer[1]);
  if (child < 0) {
    close(answer[0]);
    return std::nullopt;
  }
  Call(SYS_setpgid, child, child);  // either side may run first
  std::optional<std::string> text = ReadAnswer(answer[0], deadline, bounds.answerBytes);
  close(answer[0]);
  // Not yet waited for, the child's pid and group are still its own.
  Call(SYS_kill, -child, SIGKILL);
  Call(SYS_kill, child, SIGKILL);
  RetriedAfterInterrupts([&] { return Call(SYS_wait4, child, nullptr, 0, nullptr); });
  return text;
}
