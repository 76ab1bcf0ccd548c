// The report's write on Linux: it reaches its reader whole through short writes and signals, and
// a write that fails is told.
#include <fcntl.h>
#include <pthread.h>
#include <signal.h>
#include <unistd.h>

#include <gtest/gtest.h>

#include <string>
#include <thread>

#include "platform.h"
#include "report_text.h"

namespace {

// Standard output pointed elsewhere for the life of the object, and back after.
class RedirectedStdout {
 public:
  explicit RedirectedStdout(int fd) : saved_(dup(STDOUT_FILENO)) { dup2(fd, STDOUT_FILENO); }
  ~RedirectedStdout() {
    dup2(saved_, STDOUT_FILENO);
    close(saved_);
  }
  RedirectedStdout(const RedirectedStdout&) = delete;
  RedirectedStdout& operator=(const RedirectedStdout&) = delete;

 private:
  int saved_;
};

void Interrupted(int) {}

TEST(WriteStandardOutput, GoesOnThroughShortWritesAndSignals) {
  int ends[2];
  ASSERT_EQ(pipe(ends), 0);
  fcntl(ends[1], F_SETPIPE_SZ, 4096);  // the smallest pipe: the write waits on the reader often
  // A signal without SA_RESTART, so a write it interrupts returns EINTR, or what it had written.
  struct sigaction action {};
  action.sa_handler = Interrupted;
  struct sigaction before {};
  ASSERT_EQ(sigaction(SIGUSR1, &action, &before), 0);

  std::string report;
  for (int line = 0; report.size() < 1024 * 1024; ++line) {
    report += "jack " + std::to_string(line) + "\n";
  }
  const pthread_t writer = pthread_self();
  std::string received;
  std::thread reader([&] {
    char piece[1000];
    for (;;) {
      pthread_kill(writer, SIGUSR1);
      const ssize_t got = read(ends[0], piece, sizeof piece);
      if (got <= 0) break;
      received.append(piece, static_cast<std::size_t>(got));
      usleep(20);
    }
  });
  bool written;
  {
    const RedirectedStdout redirected(ends[1]);
    written = WriteStandardOutput(report.data(), report.size());
  }
  close(ends[1]);
  reader.join();
  close(ends[0]);
  sigaction(SIGUSR1, &before, nullptr);

  EXPECT_TRUE(written);
  EXPECT_EQ(received.size(), report.size());
  EXPECT_TRUE(received == report);
}

TEST(WriteStandardOutput, FailsOnAFullDiskAndAClosedOutput) {
  const int full = open("/dev/full", O_WRONLY | O_CLOEXEC);
  ASSERT_GE(full, 0);
  {
    const RedirectedStdout redirected(full);
    EXPECT_FALSE(WriteStandardOutput("x\n", 2));
  }
  close(full);
  const int saved = dup(STDOUT_FILENO);
  close(STDOUT_FILENO);
  const bool written = WriteStandardOutput("x\n", 2);
  dup2(saved, STDOUT_FILENO);
  close(saved);
  EXPECT_FALSE(written);
}

TEST(ReportText, TellsAtItsEndThatAnEarlierPartWasLost) {
  static ReportText report;  // 64 KiB: kept off the test's stack
  const std::string line(1000, 'x');
  const int full = open("/dev/full", O_WRONLY | O_CLOEXEC);
  ASSERT_GE(full, 0);
  {
    // More than the report holds: its first part is written, and lost, before its end.
    const RedirectedStdout redirected(full);
    for (int i = 0; i < 100; ++i) report.Append(line);
  }
  close(full);
  const int null = open("/dev/null", O_WRONLY | O_CLOEXEC);
  ASSERT_GE(null, 0);
  const RedirectedStdout redirected(null);
  EXPECT_FALSE(report.Flush());
  report.Append(line);
  EXPECT_TRUE(report.Flush());  // a new report
  close(null);
}

}  // namespace
