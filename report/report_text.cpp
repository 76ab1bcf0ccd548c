#include "report_text.h"

#include <algorithm>
#include <cstring>

#include "platform.h"

void ReportText::Append(std::string_view text) {
  while (!text.empty()) {
    if (used_ == kCapacity) WriteHeld();
    const std::size_t taken = std::min(text.size(), kCapacity - used_);
    std::memcpy(bytes_ + used_, text.data(), taken);
    used_ += taken;
    text.remove_prefix(taken);
  }
}

void ReportText::AppendHex(std::uint32_t value, std::size_t minDigits) {
  constexpr char kDigits[] = "0123456789ABCDEF";
  char digits[2 * sizeof value];
  std::size_t count = 0;
  do {
    digits[sizeof digits - ++count] = kDigits[value & 0xF];
    value >>= 4;
  } while (value != 0);
  while (count < std::min(minDigits, sizeof digits)) digits[sizeof digits - ++count] = '0';
  Append(std::string_view(digits + sizeof digits - count, count));
}

bool ReportText::Flush() {
  WriteHeld();
  const bool whole = !lost_;
  lost_ = false;
  return whole;
}

void ReportText::WriteHeld() {
  if (!WriteStandardOutput(bytes_, used_)) lost_ = true;
  used_ = 0;
}
