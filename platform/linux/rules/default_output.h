// Which output is the default on Linux: the card ALSA_CARD names, the sound server's default
// sink, the card and device ALSA's own default PCM plays to, or the lowest card that can play.
// Pure functions.
#pragma once

#include <optional>
#include <string>
#include <vector>

#include "audio_facts.h"

// Whether ALSA_CARD is set to something, and so names the default card itself.
bool AlsaCardDecides(const std::optional<std::string>& alsaCard);

// The card that ALSA_CARD names (a number or an id, as ALSA reads it) when it is set, otherwise
// the card ALSA's own default PCM plays to (`alsaDefaultCard`, by number or id) when there is
// one and it can play, otherwise the lowest-numbered card that can play; nothing when the card
// ALSA_CARD names does not exist or cannot play, or no card can.
std::optional<unsigned> ChooseDefaultCard(const std::vector<SoundCard>& cards,
                                          const std::optional<std::string>& alsaCard,
                                          const std::optional<std::string>& alsaDefaultCard = {});

// The default output, in this order: the card ALSA_CARD names; the sound server's default sink;
// the card ALSA's default PCM plays to (`alsaDefault`), with the PCM device it names; the
// lowest-numbered card that can play. Nothing when there is none. A card chosen without a server
// and without a device other than 0 named is the one whose device 0 ALSA's default plays.
std::optional<DefaultOutput> ChooseDefaultOutput(
    const std::vector<SoundCard>& cards, const std::optional<std::string>& alsaCard,
    const DefaultSink& sink, const std::optional<AlsaOutput>& alsaDefault = std::nullopt);
