#include "contained_run.h"

#include <fcntl.h>
#include <poll.h>
#include <signal.h>
#include <sys/prctl.h>
#include <sys/resource.h>
#include <sys/wait.h>
#include <time.h>
#include <unistd.h>

#include <cstdlib>

#include "interrupted_calls.h"

namespace {

// Ends the child's answer: only an answer handed over whole is taken.
constexpr char kAnswerEnd = '\0';

// The bytes the process has mapped: the first field of /proc/self/statm, in pages.
std::optional<std::size_t> MappedBytes() {
  const int file = open("/proc/self/statm", O_RDONLY | O_CLOEXEC);
  if (file < 0) return std::nullopt;
  char text[128];
  const ssize_t length = RetriedAfterInterrupts([&] { return read(file, text, sizeof text - 1); });
  close(file);
  if (length <= 0) return std::nullopt;
  text[length] = '\0';
  char* end = nullptr;
  const unsigned long long pages = std::strtoull(text, &end, 10);
  if (end == text) return std::nullopt;
  return static_cast<std::size_t>(pages) * static_cast<std::size_t>(sysconf(_SC_PAGESIZE));
}

void Limit(int resource, rlim_t soft, rlim_t hard) {
  const rlimit limit{soft, hard};
  setrlimit(resource, &limit);
}

// The child's side: bound itself, then do the work and hand over its answer.
[[noreturn]] void AnswerContained(const std::function<std::string()>& work, int answer,
                                  pid_t parent, const RunBounds& bounds) {
  // It goes with the report, however the report ends.
  if (prctl(PR_SET_PDEATHSIG, SIGKILL) != 0 || getppid() != parent) _exit(1);
  prctl(PR_SET_DUMPABLE, 0);  // no core dump, to a file or to a handler
  const int null = open("/dev/null", O_RDWR | O_CLOEXEC);
  if (null < 0) _exit(1);
  for (int stream = 0; stream < 3; ++stream) {
    if (dup2(null, stream) < 0) _exit(1);
  }
  // A write past the size bound, or into a closed pipe, fails instead of ending the process.
  signal(SIGXFSZ, SIG_IGN);
  signal(SIGPIPE, SIG_IGN);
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
    _exit(1);
  }
  text.push_back(kAnswerEnd);
  for (std::size_t written = 0; written < text.size();) {
    const ssize_t wrote = RetriedAfterInterrupts(
        [&] { return write(answer, text.data() + written, text.size() - written); });
    if (wrote <= 0) _exit(1);
    written += static_cast<std::size_t>(wrote);
  }
  _exit(0);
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
    const int polled = poll(&ready, 1, static_cast<int>(left));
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
  if (pipe2(answer, O_CLOEXEC) != 0) return std::nullopt;
  const pid_t parent = getpid();
  const pid_t child = fork();
  if (child == 0) {
    close(answer[0]);
    setpgid(0, 0);  // a group of its own, so whatever it leaves behind is ended with it
    AnswerContained(work, answer[1], parent, bounds);
  }
  close(answer[1]);
  if (child < 0) {
    close(answer[0]);
    return std::nullopt;
  }
  setpgid(child, child);  // either side may run first
  std::optional<std::string> text = ReadAnswer(answer[0], deadline, bounds.answerBytes);
  close(answer[0]);
  // Not yet waited for, the child's pid and group are still its own.
  kill(-child, SIGKILL);
  kill(child, SIGKILL);
  RetriedAfterInterrupts([&] { return waitpid(child, nullptr, 0); });
  return text;
}
