#include "audio_pipeline.h"

#include <algorithm>
#include <utility>

#include "alsa_drop_ins.h"
#include "codec_files.h"
#include "default_output.h"
#include "default_sink.h"
#include "endpoint_jacks.h"
#include "headphones.h"
#include "kernel_pin_defaults.h"
#include "output_kind.h"
#include "pcm_chain.h"

namespace {

// The card's codecs by address: each with the kernel's record of its pins where there is one,
// otherwise as its file says; a codec with neither is left out.
std::vector<CodecPins> ReadCodecs(const AudioSources& sources, const SoundCard& card) {
  std::vector<CodecPins> codecs;
  for (const unsigned address : card.codecAddresses) {
    if (const std::optional<KernelPinRecord> record =
            sources.readKernelPins(card.number, address)) {
      codecs.push_back(
          {address, KernelPinDefaults(record->init, record->driver, record->user), {}, false});
    } else if (std::optional<CodecFacts> file = sources.readCodecFile(card.number, address)) {
      codecs.push_back({address, std::move(file->pins), std::move(file->outputDevices)});
    }
  }
  return codecs;
}

// The codecs, with what their files say where it can change the endpoint of `pcmDevice`.
void ReadCodecFilesThatMatter(const AudioSources& sources, unsigned card,
                              std::optional<unsigned> pcmDevice,
                              const std::optional<std::string>& pcmId,
                              std::vector<CodecPins>& codecs) {
  for (const unsigned address : CodecFilesThatMatter(codecs, pcmDevice, pcmId)) {
    for (CodecPins& codec : codecs) {
      if (codec.address != address) continue;
      const std::optional<CodecFacts> file = sources.readCodecFile(card, address);
      codec = WithCodecFile(std::move(codec), file.value_or(CodecFacts{}));
    }
  }
}

}  // namespace

std::optional<ChosenOutput> FindDefaultOutput(const AudioSources& sources,
                                              const std::optional<std::string>& alsaCard) {
  const bool alsaCardDecides = AlsaCardDecides(alsaCard);
  const DefaultSink sink = alsaCardDecides ? DefaultSink{DefaultSink::Kind::kNoServer}
                                           : DefaultSinkOf(sources.askSoundServer());
  // Without ALSA_CARD and a server, where ALSA's own default plays, where its configuration can
  // make that another output than the lowest card's device 0.
  const bool alsaCanDecide = !alsaCardDecides && sink.kind == DefaultSink::Kind::kNoServer &&
                             AlsaConfigurationCanDecide(sources.readAlsaConfigurationFiles());
  const std::optional<AlsaOutput> alsaDefault =
      alsaCanDecide ? sources.askAlsaConfiguration(
                          [](const PcmDefiner& define) { return OutputOfPcm(define, "default"); })
                    : std::nullopt;
  std::vector<SoundCard> cards = sources.readSoundCards();
  const std::optional<DefaultOutput> output =
      ChooseDefaultOutput(cards, alsaCard, sink, alsaDefault);
  if (!output) return std::nullopt;
  ChosenOutput chosen{std::nullopt, output->pcmDevice, output->port, output->alsaDeviceZero};
  if (output->card) {
    const auto card = std::find_if(cards.begin(), cards.end(), [&](const SoundCard& listed) {
      return listed.number == *output->card;
    });
    // A card the server plays to but the list does not hold has no codecs to read.
    chosen.card = card != cards.end() ? std::move(*card) : SoundCard{*output->card, "", true};
  }
  return chosen;
}

std::vector<KSJACK_DESCRIPTION> DescribeOutputJacks(const AudioSources& sources,
                                                    const ChosenOutput& output) {
  if (!output.card) return {};
  const unsigned card = output.card->number;
  std::vector<CodecPins> codecs = ReadCodecs(sources, *output.card);
  OutputKind kind = OutputKind::kAnalogFirst;
  if (output.pcmDevice) {
    const std::optional<std::string> pcmId = sources.readPcmId(card, *output.pcmDevice);
    ReadCodecFilesThatMatter(sources, card, output.pcmDevice, pcmId, codecs);
    kind = OutputKindOfPcmDevice(codecs, *output.pcmDevice, pcmId);
  } else if (output.alsaDeviceZero && !PcmDevicesAreTheCodecs(*output.card)) {
    // No codec file is read for it: which codec serves the device does not change the answer.
    if (!ServesPcmDevice(codecs, 0, sources.readPcmId(card, 0))) return {};
  }
  // Without a port that tells, the card's jack controls say whether headphones are in.
  std::vector<std::string> pluggedHeadphones;
  if (JackControlsCanDecide(output.port, kind)) {
    pluggedHeadphones = PluggedHeadphones(sources.readJackControls(card));
  }
  return DescribeEndpointJacks(std::move(codecs), kind, output.pcmDevice, output.port,
                               pluggedHeadphones);
}
