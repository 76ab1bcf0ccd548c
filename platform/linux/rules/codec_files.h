// Which codec files can change a card's endpoint beyond what the kernel's record of the pins and
// the PCM's id tell: a codec's file wakes the codec, so it is read only where it matters. A pure
// function.
#pragma once

#include <optional>
#include <string>
#include <vector>

#include "audio_facts.h"

// The codecs whose files can change the endpoint of the card's PCM device `pcmDevice`, by
// address; codecs whose devices are known already are not among them. None without a device:
// then no codec file has a say. Where the id tells the device's kind, these are: for HDMI or
// DisplayPort, the codecs with such pins, unless those pins all describe one jack (which pin
// plays the device changes nothing then); for analog or S/PDIF outputs, the codecs with pins of
// the kind, when there are two or more (which of them serves the device decides). Where there is
// no id, or the codecs have no pins of the kind it names, every codec: the kind itself may be in
// a codec file.
std::vector<unsigned> CodecFilesThatMatter(const std::vector<CodecPins>& codecs,
                                           std::optional<unsigned> pcmDevice,
                                           const std::optional<std::string>& pcmId);
