// Where a chain of ALSA's PCM definitions ends: a card and its PCM device. A pure function over
// the definitions, which the caller reads.
#pragma once

#include <optional>
#include <string>

#include "audio_facts.h"

// The most PCMs named by another that are followed to a card.
constexpr int kMaxPcmSteps = 16;

// Where the PCM `name` plays, followed through the PCMs it plays into (a plug's, a dmix's, an
// asym's playback side, a PCM that only names another, "hw:1,0") to one that names a card: that
// card, and the PCM device the same definition names, where it is a number of a device.
// `define` gives a PCM's definition by name, or nothing where there is none. Definitions written
// inside one another are followed to the innermost; names, kMaxPcmSteps at most. Nothing where
// the chain ends at no card (a sound server's plugin, a null PCM), or loops.
std::optional<AlsaOutput> OutputOfPcm(const PcmDefiner& define, const std::string& name);
