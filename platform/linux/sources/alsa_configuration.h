// Asks ALSA's own configuration which card and device its PCM "default" plays to, through
// alsa-lib's configuration functions (libasound.so.2, loaded at run time, as libpulse is): its
// files include others, hold functions and have parts for each kind of card, so only alsa-lib reads
// them as alsa-lib does. No PCM is ever opened: opening one can start a sound server through a
// plugin, or take the device from whoever is playing.
#pragma once

#include <optional>
#include <string>
#include <vector>

#include "audio_facts.h"

// The files of ALSA's configuration that can make its default another output than the lowest
// card's device 0: whether ALSA_CONFIG_PATH is set, or ~/.asoundrc, $XDG_CONFIG_HOME/alsa/asoundrc
// (~/.config/alsa/asoundrc without it), /etc/asound.conf or /usr/etc/asound.conf is there;
// without one of those, what each drop-in of `dropInFolders` (its files ending in ".conf")
// defines. A drop-in that a package links from /usr/share/alsa/alsa.conf.d/ is left out unread,
// and one longer than 64 KiB is given as not read whole.
AlsaConfigurationFiles ReadAlsaConfigurationFiles(const std::vector<std::string>& dropInFolders);

// The same, of the folders of drop-ins that alsa-lib's own file loads, in its order:
// /var/lib/alsa/conf.d, /usr/etc/alsa/conf.d, /etc/alsa/conf.d.
AlsaConfigurationFiles ReadAlsaConfigurationFiles();

// Reads ALSA's configuration and hands `decide` its PCM definitions, read as alsa-lib expands
// them; gives what `decide` makes of them (the card and device the PCM "default" plays to).
// Nothing where alsa-lib is not there, refuses the configuration, or does not answer within half
// a second. alsa-lib runs in a child process (RunContained): what it or its hooks write never
// reaches the report's output. Asked once no sound server answered.
std::optional<AlsaOutput> AskAlsaConfiguration(const OutputOfDefinitions& decide);
