// How one pin of an HD-Audio codec is described as a jack in Windows' terms, as the class driver
// maps its configuration default: what kind of output it is, and its location, connector, colour
// and speaker positions. Pure functions.
#pragma once

#include <cstddef>
#include <cstdint>

#include "platform.h"

// The fields of a pin configuration default that say which endpoint the pin belongs to.
constexpr unsigned DefaultDeviceOf(std::uint32_t config) { return (config >> 20) & 0xF; }
constexpr unsigned AssociationOf(std::uint32_t config) { return (config >> 4) & 0xF; }
constexpr unsigned SequenceOf(std::uint32_t config) { return config & 0xF; }

// Where the pin is, and how it is connected: the fields the kernel also names its jacks by.
constexpr unsigned PortConnectivity(std::uint32_t config) { return config >> 30; }
constexpr unsigned Location(std::uint32_t config) { return (config >> 24) & 0x3F; }
constexpr unsigned GrossLocation(std::uint32_t config) { return (config >> 28) & 0x3; }

constexpr unsigned kJackConnectivity = 0;
constexpr unsigned kNoPhysicalConnection = 1;
constexpr unsigned kSeparateChassis = 2;   // a gross location: a docking station, say
constexpr unsigned kExternalFront = 0x02;  // a location: at the front, outside

// The analog outputs' default devices.
constexpr unsigned kLineOutDevice = 0x0;
constexpr unsigned kSpeakerDevice = 0x1;
constexpr unsigned kHeadphoneOutDevice = 0x2;

// Pins of this association are endpoints each by itself.
constexpr unsigned kSinglePinAssociation = 15;

enum class PinOutput {
  kNone,          // not an output, not connected, or of association 0
  kAnalog,        // a line out, speaker or headphone out
  kSpdif,         // an S/PDIF out
  kOtherDigital,  // another digital out: HDMI and DisplayPort pins say so
};
PinOutput OutputOf(std::uint32_t config);

// The jack that the pin of `config` is, as one of the `jacksInEndpoint` jacks of its endpoint.
KSJACK_DESCRIPTION DescribePin(std::uint32_t config, std::size_t jacksInEndpoint);
