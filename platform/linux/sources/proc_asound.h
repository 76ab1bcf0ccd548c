// Reads ALSA's /proc/asound tree (or a tree laid out like it): the cards, whether each can play
// and which codec files it has, a codec's file, and a playback device's id.
#pragma once

#include <optional>
#include <string>
#include <vector>

#include "audio_facts.h"

// The cards in `asoundRoot`, each with what its folder holds: whether it has a playback device
// (a pcmDp folder) and which codec files.
std::vector<SoundCard> ReadSoundCards(const std::string& asoundRoot);

// What the card's codec file at `address` says (cardC/codec#A); nothing when it cannot be read
// or is empty. The kernel makes its text on every read, and wakes the codec and asks it for
// nearly every field to do so.
std::optional<CodecFacts> ReadCodecFile(const std::string& asoundRoot, unsigned card,
                                        unsigned address);

// The id of the card's playback PCM device `device`, the "id: " line of its
// cardC/pcmDp/info file (what `aplay -l` shows); nothing when the file cannot be read or has
// no such line.
std::optional<std::string> ReadPcmId(const std::string& asoundRoot, unsigned card, unsigned device);
