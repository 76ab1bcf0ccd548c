// The Linux audio layer behind CLSID_MMDeviceEnumerator: Core Audio's objects, from the default
// render endpoint to the adapter's jack descriptions, answered from an ALSA /proc/asound tree.
#pragma once

#include <functional>
#include <optional>
#include <string>

#include "default_output.h"

#include "platform.h"

// Creates the device enumerator over the tree at `asoundRoot`; `alsaCard` is the value of
// ALSA_CARD, which chooses the default card as it does for ALSA itself, and `askSoundServer`
// tells the sound server's default sink, asked only when ALSA_CARD does not decide. Hands out
// the interface `iid` of it in `object`.
HRESULT CreateAlsaDeviceEnumerator(std::string asoundRoot, std::optional<std::string> alsaCard,
                                   std::function<DefaultSink()> askSoundServer, REFIID iid,
                                   void** object);
