// The Linux audio layer behind CLSID_MMDeviceEnumerator: Core Audio's objects, from the default
// render endpoint to the adapter's jack descriptions, answered from an ALSA /proc/asound tree.
#pragma once

#include <functional>
#include <optional>
#include <string>
#include <vector>

#include "default_output.h"

#include "platform.h"

// Where the enumerator's facts come from beyond the tree's card list and PCM ids: the sound
// server's default sink, a card's jack controls, the kernel's record of a codec's pins, and a
// codec's file.
struct AudioSources {
  std::function<DefaultSink()> askSoundServer;
  std::function<std::vector<JackControl>(unsigned card)> readJackControls;
  std::function<std::optional<std::vector<PinDefault>>(unsigned card, unsigned address)>
      readKernelPins;
  std::function<std::optional<CodecFacts>(unsigned card, unsigned address)> readCodecFile;
  // The card ALSA's own default PCM plays to, by number or id, where its configuration says.
  std::function<std::optional<std::string>()> askAlsaForDefaultCard;
};

// Creates the device enumerator over the tree at `asoundRoot`; `alsaCard` is the value of
// ALSA_CARD, which chooses the default card as it does for ALSA itself. The sound server's
// default sink is asked only when ALSA_CARD does not decide, ALSA's default card only when no
// server has a say either, and the card's jack controls are
// read only for an analog output whose sink names no port kind. A codec's pins are the kernel's
// record of them where it has one, and its file is read only where that record leaves the
// endpoint open (CodecFilesThatMatter), or where there is no record. Hands out the interface
// `iid` of it in `object`.
HRESULT CreateAlsaDeviceEnumerator(std::string asoundRoot, std::optional<std::string> alsaCard,
                                   AudioSources sources, REFIID iid, void** object);
