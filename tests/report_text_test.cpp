#include "report_text.h"

#include <gtest/gtest.h>

#include <string>

#include "captured_output.h"

namespace {

TEST(ReportText, WritesAReportLongerThanItsBufferWholeAndInOrder) {
  std::string expected;
  for (int line = 0; expected.size() < 200 * 1024; ++line) {
    expected += "jack " + std::to_string(line) + "\n";
  }
  ReportText report;
  bool written = false;
  const std::string out = CaptureStdout([&] {
    for (std::size_t at = 0; at < expected.size(); at += 7) report.Append(expected.substr(at, 7));
    written = report.Flush();
  });
  EXPECT_TRUE(written);
  EXPECT_EQ(out.size(), expected.size());
  EXPECT_EQ(out, expected);
}

TEST(ReportText, HoldsWhatItHasNotWritten) {
  ReportText report;
  report.Append("Color( 0x");
  report.AppendHex(0xAB, 6);
  EXPECT_EQ(report.Held(), "Color( 0x0000AB");
  EXPECT_EQ(CaptureStdout([&] { EXPECT_TRUE(report.Flush()); }), "Color( 0x0000AB");
  EXPECT_EQ(report.Held(), "");
}

}  // namespace
