// The order of the Linux audio layer's work: which facts it reads, when, and which rule decides
// from them. Two steps, one for each question the COM objects are asked: which output is the
// default, and what the jacks of that output are. Everything it reads comes from the
// AudioSources it is given; every decision is a rule's.
#pragma once

#include <optional>
#include <string>
#include <vector>

#include "audio_facts.h"
#include "audio_sources.h"
#include "platform.h"

// The default output as the pipeline found it: its card as the card list gives it (none for an
// output that is not an ALSA card's), the PCM device the sound server names, and what its
// active port plays through.
struct ChosenOutput {
  std::optional<SoundCard> card;
  std::optional<unsigned> pcmDevice;
  PortKind port;
  bool alsaDeviceZero = false;  // as DefaultOutput's
};

// Which output is the default: the card `alsaCard` (ALSA_PCM_CARD, or ALSA_CARD) names when it
// is set, and then nothing else is asked; otherwise the sound server's default sink; without a
// server, the card and device ALSA's own configuration makes the default; otherwise the lowest
// card that can play. Nothing when there is none.
std::optional<ChosenOutput> FindDefaultOutput(const AudioSources& sources,
                                              const std::optional<std::string>& alsaCard);

// The jacks of that output, in the order the report lists them; none when it has none (no card,
// no codec with such pins). A codec's pins are the driver's record of them where there is one,
// and its file is read only where that record leaves the endpoint open, or where there is no
// record; the PCM's id only for an output whose device is named, or whose device 0 ALSA's
// default plays (none of its jacks where that id names an output the codecs do not serve); the
// jack controls only where they can decide.
std::vector<KSJACK_DESCRIPTION> DescribeOutputJacks(const AudioSources& sources,
                                                    const ChosenOutput& output);
