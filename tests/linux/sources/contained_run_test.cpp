#include "contained_run.h"

#include <gtest/gtest.h>
#include <signal.h>
#include <sys/prctl.h>
#include <sys/wait.h>
#include <unistd.h>

#include <chrono>
#include <cstdio>
#include <filesystem>
#include <string>
#include <thread>
#include <vector>

#include "captured_output.h"
#include "temporary_tree.h"

namespace {

constexpr RunBounds kBounds{500, std::size_t{64} << 20, 64};

TEST(ContainedRun, HandsOverTheWholeAnswerOfWorkThatEnds) {
  EXPECT_EQ(RunContained([] { return std::string("card 1"); }, kBounds), "card 1");
  EXPECT_EQ(RunContained([] { return std::string(); }, kBounds), "");
  EXPECT_EQ(RunContained([] { return std::string(64, 'x'); }, kBounds), std::string(64, 'x'));
}

// Whatever the work does, nothing is handed over and the call returns; here the work never
// ends, it maps memory without end, it crashes, it throws, it answers too much.
TEST(ContainedRun, GivesNothingForWorkThatDoesNotAnswerWhole) {
  const std::vector<std::pair<const char*, std::function<std::string()>>> works = {
      {"never ends",
       [] {
         for (;;) pause();
         return std::string();
       }},
      {"maps memory without end",
       [] {
         std::vector<std::vector<char>> held;
         for (;;) held.emplace_back(std::size_t{1} << 20, 'x');
         return std::string();
       }},
      {"crashes",
       [] {
         raise(SIGSEGV);
         return std::string("after the crash");
       }},
      {"throws", []() -> std::string { throw std::runtime_error("refused"); }},
      {"answers too much", [] { return std::string(65, 'x'); }},
  };
  for (const auto& [what, work] : works) {
    const auto started = std::chrono::steady_clock::now();
    EXPECT_EQ(RunContained(work, kBounds), std::nullopt) << what;
    // Bounded by the deadline; far beyond it would be a run that hangs.
    EXPECT_LT(std::chrono::steady_clock::now() - started, std::chrono::seconds(30)) << what;
  }
}

TEST(ContainedRun, WorkPrintsNothingAndWritesNoFile) {
  TemporaryTree tree;
  const std::string path = tree.Path("written");
  std::optional<std::string> answer;
  const CapturedRun run = CaptureRun([&] {
    answer = RunContained(
        [&path] {
          std::printf("to standard output\n");
          std::fflush(stdout);
          std::fprintf(stderr, "to standard error\n");
          FILE* const file = std::fopen(path.c_str(), "w");
          if (file == nullptr) return std::string("not opened");
          const bool written = std::fputs("text", file) >= 0 && std::fflush(file) == 0;
          std::fclose(file);
          return std::string(written ? "written" : "refused");
        },
        kBounds);
    return 0;
  });
  EXPECT_EQ(answer, "refused");
  EXPECT_EQ(std::filesystem::file_size(path), 0u);
  EXPECT_EQ(run.out, "");
  EXPECT_EQ(run.err, "");
}

// A process the work starts is ended with it; for an ordinary user it cannot start one at all.
TEST(ContainedRun, LeavesNoProcessBehind) {
  // Orphans come back to this process, so it can see how they ended.
  ASSERT_EQ(prctl(PR_SET_CHILD_SUBREAPER, 1), 0);
  const std::optional<std::string> answer = RunContained(
      [] {
        const pid_t started = fork();
        if (started == 0) {
          for (;;) pause();
        }
        return std::to_string(started);
      },
      kBounds);
  prctl(PR_SET_CHILD_SUBREAPER, 0);
  ASSERT_TRUE(answer.has_value());
  const pid_t started = std::stoi(*answer);
  if (geteuid() != 0) {
    EXPECT_EQ(started, -1) << "an ordinary user's work started a process";
    return;
  }
  ASSERT_GT(started, 0);
  int status = 0;
  ASSERT_EQ(waitpid(started, &status, 0), started);
  EXPECT_TRUE(WIFSIGNALED(status) && WTERMSIG(status) == SIGKILL);
}

}  // namespace
