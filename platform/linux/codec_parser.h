// Reads the pin configuration defaults out of the text of one HD-Audio codec file, as the kernel
// prints it in /proc/asound/cardN/codec#A.
#pragma once

#include <cstdint>
#include <string_view>
#include <vector>

struct PinDefault {
  std::uint32_t node;
  std::uint32_t config;  // the pin's 32-bit configuration default
};

// Every "Node 0xNN [Pin Complex]" block that holds a "Pin Default 0xXXXXXXXX" line gives one pin,
// in the order of the text. Whatever else the text holds, however broken, is passed over.
std::vector<PinDefault> ParseCodecPins(std::string_view codecText);
