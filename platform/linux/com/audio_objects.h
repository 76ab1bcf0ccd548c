// The Linux audio layer behind CLSID_MMDeviceEnumerator: Core Audio's objects, from the default
// render endpoint to the adapter's jack descriptions. They only hand on what the pipeline finds
// (audio_pipeline.h): which output is the default, and its jacks.
#pragma once

#include <optional>
#include <string>

#include "audio_sources.h"
#include "platform.h"

// Creates the device enumerator over `sources`; `alsaCard` is the value of ALSA_CARD, which
// chooses the default card as it does for ALSA itself. Hands out the interface `iid` of it in
// `object`.
HRESULT CreateAlsaDeviceEnumerator(std::optional<std::string> alsaCard, AudioSources sources,
                                   REFIID iid, void** object);
