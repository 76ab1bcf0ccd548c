// Reads what the Linux audio layer needs from ALSA's /proc/asound tree (or a tree laid out like
// it): the cards, whether each can play, and the pins of each card's HD-Audio codecs.
#pragma once

#include <cstddef>
#include <string>
#include <string_view>
#include <vector>

#include "jack_rules.h"

// No file read here is taken beyond this size; a longer one is read up to it. Real codec files
// are tens of kilobytes.
constexpr std::size_t kMaxAsoundFileBytes = 1024 * 1024;

// The file's text up to kMaxAsoundFileBytes; empty when it cannot be read.
std::string ReadBoundedFile(const std::string& path);

// The cards of a /proc/asound/cards text, lines " N [id   ]: driver - name", each followed by a
// line of its own that is passed over. Playback is left for the caller to find out.
std::vector<SoundCard> ParseCardList(std::string_view cardsText);

// The cards in `asoundRoot`, each with whether it has a playback device (a pcmDp folder).
std::vector<SoundCard> ReadSoundCards(const std::string& asoundRoot);

// The codecs of card `card`, from its files codec#0 to codec#15.
std::vector<CodecPins> ReadCardCodecs(const std::string& asoundRoot, unsigned card);
