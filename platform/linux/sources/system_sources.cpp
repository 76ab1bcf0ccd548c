#include "alsa_configuration.h"
#include "audio_sources.h"
#include "jack_controls.h"
#include "proc_asound.h"
#include "sound_server.h"
#include "sysfs_pins.h"

AudioSources SystemAudioSources() {
  // A codec's pins come from the driver's record in sysfs, which costs the codec nothing; its
  // file in /proc/asound wakes it.
  return {
      [] { return ReadSoundCards("/proc/asound"); },
      [](unsigned card, unsigned device) { return ReadPcmId("/proc/asound", card, device); },
      [](unsigned card, unsigned address) {
        return ReadKernelPins("/sys/class/sound", card, address);
      },
      [](unsigned card, unsigned address) { return ReadCodecFile("/proc/asound", card, address); },
      [](unsigned card) { return ReadCardJackControls("/dev/snd", card); },
      AskSoundServer,
      [] { return ReadAlsaConfigurationFiles(); },
      AskAlsaConfiguration,
  };
}
