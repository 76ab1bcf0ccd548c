// The kind of output a card's PCM device is: analog, S/PDIF, one HDMI or DisplayPort port, or a
// modem's, which has no jacks. A pure function.
#pragma once

#include <optional>
#include <string>
#include <vector>

#include "audio_facts.h"

// The kind of the card's PCM device `device`, taken from the first of these that tells: the type
// a codec's converter gives the device, an HDMI or DisplayPort pin whose block names it, the
// PCM's id (/proc/asound/cardC/pcmDp/info, when it has one), and the HD-Audio driver's numbering
// of its devices.
OutputKind OutputKindOfPcmDevice(const std::vector<CodecPins>& codecs, unsigned device,
                                 const std::optional<std::string>& pcmId);
