// Whether ALSA's configuration can change where its default PCM plays: its drop-ins (the files of
// /etc/alsa/conf.d and the like) by what they define, and the files of the user's or the
// system's own. Pure functions.
#pragma once

#include "audio_facts.h"

// False for a drop-in that only adds plugins and their settings (PCMs of names of its own, a
// plugin's type, a control, a hook's function) or whose hooks only load PulseAudio's plugin as
// the default while a server runs (this is asked once none answered). True for one that defines
// the default PCM or one it plays through (default, sysdefault, dmix, hw, plughw, plug), the
// default card or device, a card's own definitions, includes a file or has another hook; and
// for one not read whole, which cannot be told.
bool DropInCanChangeDefault(const ConfigurationKeys& keys);

// Whether ALSA's configuration can make its default another output than the lowest card's
// device 0, and so is worth asking alsa-lib: where a file of the user's or the system's own is
// there, or a drop-in that can change the default.
bool AlsaConfigurationCanDecide(const AlsaConfigurationFiles& files);
