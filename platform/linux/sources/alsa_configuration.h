// Asks ALSA's own configuration which card its PCM "default" plays to, through alsa-lib's
// configuration functions (libasound.so.2, loaded at run time, as libpulse is): its files
// include others, hold functions and have parts for each kind of card, so only alsa-lib reads
// them as alsa-lib does. No PCM is ever opened: opening one can start a sound server through a
// plugin, or take the device from whoever is playing.
#pragma once

#include <optional>
#include <string>

#include "audio_facts.h"

// Whether a configuration that can make ALSA's default another card than the lowest is there:
// ALSA_CONFIG_PATH set, ~/.asoundrc, $XDG_CONFIG_HOME/alsa/asoundrc (~/.config/alsa/asoundrc
// without it), or /etc/asound.conf.
bool AlsaConfigurationCanDecide();

// Where AlsaConfigurationCanDecide(), reads ALSA's configuration and hands `decide` its PCM
// definitions, read as alsa-lib expands them; gives what `decide` makes of them (the card the
// PCM "default" plays to, by number or id). Nothing otherwise, where alsa-lib is not there or
// refuses the configuration, or does not answer within half a second. alsa-lib runs in a child
// process (RunContained): what it or its hooks write never reaches the report's output.
std::optional<std::string> AskAlsaConfiguration(const CardOfDefinitions& decide);
