// Comparing and printing the Linux audio layer's plain values in test expectations. Found by
// argument-dependent lookup, so beside the types, in the global namespace.
#pragma once

#include <ostream>

#include "codec_parser.h"
#include "jack_rules.h"

inline bool operator==(const PinDefault& a, const PinDefault& b) {
  return a.node == b.node && a.config == b.config;
}
inline void PrintTo(const PinDefault& pin, std::ostream* os) {
  *os << std::hex << "{node 0x" << pin.node << ", 0x" << pin.config << "}" << std::dec;
}

inline bool operator==(const SoundCard& a, const SoundCard& b) {
  return a.number == b.number && a.id == b.id && a.hasPlayback == b.hasPlayback &&
         a.codecAddresses == b.codecAddresses;
}
inline void PrintTo(const SoundCard& card, std::ostream* os) {
  *os << "{" << card.number << ", \"" << card.id << "\", " << card.hasPlayback << ", "
      << card.codecAddresses.size() << " codecs}";
}
