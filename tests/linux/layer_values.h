// Comparing and printing the Linux audio layer's plain values in test expectations. Found by
// argument-dependent lookup, so beside the types, in the global namespace.
#pragma once

#include <ostream>

#include <optional>
#include <vector>

#include "audio_facts.h"
#include "kernel_pin_defaults.h"

// EXPECT_EQ and container comparisons use the equality operators here, and GoogleTest calls
// PrintTo to show both values when an expectation fails. Codec facts build on the pin and output
// device functions, so a change to those also alters how whole codecs compare and print. A field
// added to one of these types goes unchecked until its operator compares it.
inline bool operator==(const PinDefault& a, const PinDefault& b) {
  return a.node == b.node && a.config == b.config && a.pcmDevice == b.pcmDevice;
}
inline void PrintTo(const PinDefault& pin, std::ostream* os) {
  *os << std::hex << "{node 0x" << pin.node << ", 0x" << pin.config << std::dec;
  // Tests presence, not value, so device 0 is still printed; std::dec above keeps the number out
  // of hex.
  if (pin.pcmDevice) *os << ", device " << *pin.pcmDevice;
  *os << "}";
}

inline bool operator==(const OutputDevice& a, const OutputDevice& b) {
  return a.number == b.number && a.type == b.type;
}

inline bool operator==(const CodecFacts& a, const CodecFacts& b) {
  return a.pins == b.pins && a.outputDevices == b.outputDevices;
}
inline void PrintTo(const CodecFacts& facts, std::ostream* os) {
  *os << "{pins {";
  for (const PinDefault& pin : facts.pins) PrintTo(pin, os);
  *os << "}, output devices {";
  for (const OutputDevice& device : facts.outputDevices) {
    // Indexed by the enum's numeric value, so the order must match: 2 prints HDMI, and values must
    // stay within 0 to 3.
    static constexpr const char* kTypes[] = {"Audio", "SPDIF", "HDMI", "Modem"};
    *os << " " << device.number << " " << kTypes[static_cast<int>(device.type)];
  }
  *os << " }}";
}

inline bool operator==(const SoundCard& a, const SoundCard& b) {
  return a.number == b.number && a.id == b.id && a.hasPlayback == b.hasPlayback &&
         a.codecAddresses == b.codecAddresses;
}
// Gives only the number of codec addresses, so cards differing just in an address print alike
// though they compare unequal.
inline void PrintTo(const SoundCard& card, std::ostream* os) {
  *os << "{" << card.number << ", \"" << card.id << "\", " << card.hasPlayback << ", "
      << card.codecAddresses.size() << " codecs}";
}

inline bool operator==(const JackControl& a, const JackControl& b) {
  return a.name == b.name && a.index == b.index && a.on == b.on;
}
inline void PrintTo(const JackControl& control, std::ostream* os) {
  *os << "{\"" << control.name << "\", " << control.index << ", " << (control.on ? "on" : "off")
      << "}";
}

// The pins the kernel uses, from the record a reader read (none where it read none).
inline std::optional<std::vector<PinDefault>> UsedPins(
    const std::optional<KernelPinRecord>& record) {
  if (!record) return std::nullopt;
  return KernelPinDefaults(record->init, record->driver, record->user);
}
