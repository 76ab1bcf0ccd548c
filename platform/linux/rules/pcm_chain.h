// Which card a chain of ALSA's PCM definitions ends at. A pure function over the definitions,
// which the caller reads.
#pragma once

#include <optional>
#include <string>

#include "audio_facts.h"

// The most steps from one PCM to the PCM it plays into that are followed to a card.
constexpr int kMaxPcmSteps = 16;

// The card the PCM `name` plays to, followed through the PCMs it plays into (a plug's, a dmix's,
// an asym's playback side, a PCM that only names another, "hw:1,0") to one that names a card;
// `define` gives a PCM's definition by name, or nothing where there is none. Nothing where the
// chain ends at no card (a sound server's plugin, a null PCM), loops, or is longer than
// kMaxPcmSteps.
std::optional<std::string> CardOfPcm(const PcmDefiner& define, const std::string& name);
