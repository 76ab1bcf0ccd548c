// The Linux audio layer behind CLSID_MMDeviceEnumerator: Core Audio's objects, from the default
// render endpoint to the adapter's jack descriptions, answered from an ALSA /proc/asound tree.
#pragma once

#include <optional>
#include <string>

#include "platform.h"

// Creates the device enumerator over the tree at `asoundRoot`; `alsaCard` is the value of
// ALSA_CARD, which chooses the default card as it does for ALSA itself. Hands out the interface
// `iid` of it in `object`.
HRESULT CreateAlsaDeviceEnumerator(std::string asoundRoot, std::optional<std::string> alsaCard,
                                   REFIID iid, void** object);
