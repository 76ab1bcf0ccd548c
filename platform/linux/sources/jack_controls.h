// Reads a sound card's jack controls from its control device, /dev/snd/controlC<card>, through
// the kernel's control interface: the HD-Audio driver makes one for every jack it can sense
// ("Headphone Jack", "Front Headphone Jack", "Line Out Jack"), on while something is plugged in,
// and a "... Phantom Jack", always on, for each pin it cannot sense.
#pragma once

#include <cstddef>
#include <functional>
#include <string>
#include <vector>

#include "audio_facts.h"

// A card has some hundred controls; a device that lists more has only these read.
constexpr std::size_t kMaxCardControls = 4096;

// One request to the control device, as ioctl(2) makes it: the request and its argument; it
// returns what ioctl returns.
using ControlRequest = std::function<int(unsigned long request, void* argument)>;

// The card's jack controls through `ask`: its CARD-interface boolean elements that can be read
// and whose names end in " Jack", with their first values. A request that fails leaves out what
// it would have told; none when the list cannot be had.
std::vector<JackControl> ReadJackControls(const ControlRequest& ask);

// The jack controls of card `card` from its control device in `deviceFolder` (/dev/snd), opened
// read-only; none, silently, when it cannot be opened (no such device, no right to it).
std::vector<JackControl> ReadCardJackControls(const std::string& deviceFolder, unsigned card);
