// Asks ALSA's own configuration which card its PCM "default" plays to, through alsa-lib's
// configuration functions (libasound.so.2, loaded at run time, as libpulse is): its files
// include others, hold functions and have parts for each kind of card, so only alsa-lib reads
// them as alsa-lib does. No PCM is ever opened: opening one can start a sound server through a
// plugin, or take the device from whoever is playing.
#pragma once

#include <optional>
#include <string>

// Whether a configuration that can make ALSA's default another card than the lowest is there:
// ALSA_CONFIG_PATH set, ~/.asoundrc, $XDG_CONFIG_HOME/alsa/asoundrc (~/.config/alsa/asoundrc
// without it), or /etc/asound.conf.
bool AlsaConfigurationCanDecide();

// The card ALSA's PCM "default" plays to, by number or id (CardOfPcm), where
// AlsaConfigurationCanDecide(); nothing otherwise, where alsa-lib is not there or refuses the
// configuration, or where the chain ends at no card. alsa-lib's own messages are kept from
// standard error.
std::optional<std::string> AskAlsaForDefaultCard();
