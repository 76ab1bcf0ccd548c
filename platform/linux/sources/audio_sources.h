// Every source of facts the Linux audio layer has, behind one seam: the files of /proc/asound and
// /sys/class/sound, a card's control device, the sound server, and ALSA's configuration. The
// pipeline asks these alone, so a test can hand it sources of its own and see what it asks.
#pragma once

#include <functional>
#include <optional>
#include <string>
#include <vector>

#include "audio_facts.h"

struct AudioSources {
  // The cards, whether each can play, and their codec files (/proc/asound/cards, cardC/).
  std::function<std::vector<SoundCard>()> readSoundCards;
  // A playback device's id (cardC/pcmDp/info), where it has one.
  std::function<std::optional<std::string>(unsigned card, unsigned device)> readPcmId;
  // The driver's record of a codec's pins (/sys/class/sound/hwCcDa/), where there is one.
  std::function<std::optional<KernelPinRecord>(unsigned card, unsigned address)> readKernelPins;
  // A codec's file (cardC/codec#A), which wakes the codec; where it can be read.
  std::function<std::optional<CodecFacts>(unsigned card, unsigned address)> readCodecFile;
  // A card's jack controls (/dev/snd/controlC).
  std::function<std::vector<JackControl>(unsigned card)> readJackControls;
  // What the sound server says of its default sink.
  std::function<ServerAnswer()> askSoundServer;
  // ALSA's configuration files as found, before alsa-lib is asked anything.
  std::function<AlsaConfigurationFiles()> readAlsaConfigurationFiles;
  // What `decide` makes of ALSA's PCM definitions, read by alsa-lib.
  std::function<std::optional<AlsaOutput>(const OutputOfDefinitions& decide)> askAlsaConfiguration;
};

// The system's own sources: /proc/asound, /sys/class/sound, /dev/snd, libpulse and alsa-lib.
AudioSources SystemAudioSources();
