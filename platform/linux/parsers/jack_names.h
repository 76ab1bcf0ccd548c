// The names the kernel gives a card's jack controls: the pin's label and " Jack" ("Front
// Headphone Jack", "Line Out Phantom Jack").
#pragma once

#include <optional>
#include <string_view>

#include "text_lines.h"

// A jack control's name without its " Jack": the label of the pin it senses ("Front
// Headphone"); nothing when the name does not end so, or is that alone.
inline std::optional<std::string_view> JackLabelOf(std::string_view name) {
  constexpr std::string_view kJack = " Jack";
  if (name.size() <= kJack.size() || !EndsWith(name, kJack)) return std::nullopt;
  return name.substr(0, name.size() - kJack.size());
}
