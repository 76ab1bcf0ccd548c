// The report as it is built: held whole and written when it ends, so that it reaches its reader
// in one write whatever standard output is (a terminal would otherwise take it a line at a time).
#pragma once

#include <cstddef>
#include <cstdint>
#include <string_view>

class ReportText {
 public:
  constexpr ReportText() = default;

  void Append(std::string_view text);
  // Upper-case hexadecimal with at least `minDigits` digits, more where the value needs them.
  void AppendHex(std::uint32_t value, std::size_t minDigits);

  // What is held and not yet written.
  std::string_view Held() const { return std::string_view(bytes_, used_); }

  // Writes what is held to standard output. False when some of the report, now or earlier, did
  // not reach it; true again after that has been said once.
  bool Flush();

 private:
  // Reports of real machines are a few hundred bytes; a longer one is written as this fills.
  static constexpr std::size_t kCapacity = 64 * 1024;

  void WriteHeld();

  char bytes_[kCapacity]{};
  std::size_t used_ = 0;
  bool lost_ = false;
};
