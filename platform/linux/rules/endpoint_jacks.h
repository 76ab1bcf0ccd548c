// Which of a card's output pins make up the endpoint of its default output, and their jacks: by
// the kind of output, the codecs that serve its PCM device, the port the sound server plays
// through, the plugged-in headphones and the pins' associations. A pure function.
#pragma once

#include <optional>
#include <string>
#include <vector>

#include "audio_facts.h"
#include "platform.h"

// The jacks of the card's output endpoint of `kind`, in the order the report lists them; none
// when the codecs describe no such output pin. With the endpoint's PCM device, the HDMI or
// DisplayPort pin whose block names it is the endpoint, and otherwise the codecs whose
// converters serve it are tried before the others. An analog endpoint is the output that `port`
// plays through, on a codec that serves the device; without a port kind, the headphones when the
// card's jack controls say some are plugged in (`pluggedHeadphones`: the labels of those jacks,
// whose pins are taken before the others where the labels tell them), otherwise the output that
// plays with nothing plugged into the headphone jack.
std::vector<KSJACK_DESCRIPTION> DescribeEndpointJacks(
    std::vector<CodecPins> codecs, OutputKind kind = OutputKind::kAnalogFirst,
    std::optional<unsigned> pcmDevice = std::nullopt, PortKind port = PortKind::kNone,
    const std::vector<std::string>& pluggedHeadphones = {});

// Whether the card's PCM devices are all its codecs': the HD-Audio driver's own card
// ("HDA-Intel") makes them from its codecs ("ALC892 Analog", "Codec Analog", "HDMI 0"). Another
// card's (ASoC's, SOF's: "HDA Analog (*)", "Jack Out (*)") are routed by its topology, to HD-Audio
// codecs or to others.
bool PcmDevicesAreTheCodecs(const SoundCard& card);

// Whether the card's codecs can serve its PCM device `device` (whose id is `pcmId`): whether they
// have output pins of the kind that device is; a device without an id (or none at all) is
// taken to be served, as nothing says otherwise. A SoundWire laptop's headphone device, "Jack Out
// (*)", beside an HD-Audio codec that has only HDMI pins, is served by none.
bool ServesPcmDevice(const std::vector<CodecPins>& codecs, unsigned device,
                     const std::optional<std::string>& pcmId);
