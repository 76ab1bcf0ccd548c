// Reads the HD-Audio driver's record of a codec's pins from /sys/class/sound (or a folder laid
// out like it), without a word to the codec.
#pragma once

#include <optional>
#include <string>

#include "audio_facts.h"

// The three lists of hwC<card>D<address>/ in `soundClassRoot`. Nothing when there is no such
// folder or one of its lists cannot be read: then the record tells nothing.
std::optional<KernelPinRecord> ReadKernelPins(const std::string& soundClassRoot, unsigned card,
                                              unsigned address);
