// Runs a piece of the program with standard output and standard error caught, so a test can
// compare the whole text the user would see.
#pragma once

#include <gtest/gtest.h>

#include <string>
#include <utility>

struct CapturedRun {
  std::string out;
  std::string err;
  int status = -1;
};

template <typename Run>
CapturedRun CaptureRun(Run&& run) {
  testing::internal::CaptureStdout();
  testing::internal::CaptureStderr();
  CapturedRun captured;
  captured.status = std::forward<Run>(run)();
  captured.out = testing::internal::GetCapturedStdout();
  captured.err = testing::internal::GetCapturedStderr();
  return captured;
}

template <typename Print>
std::string CaptureStdout(Print&& print) {
  testing::internal::CaptureStdout();
  std::forward<Print>(print)();
  return testing::internal::GetCapturedStdout();
}
