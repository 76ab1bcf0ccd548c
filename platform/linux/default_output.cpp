#include "default_output.h"

#include <algorithm>
#include <cctype>

#include "text_lines.h"

namespace {

// A sink's number property: decimal digits alone, as no card or device is numbered above 9999.
std::optional<unsigned> DecimalProperty(const char* text) {
  if (text == nullptr) return std::nullopt;
  return WholeDecimal(text, 9999);
}

// Both "1" and "01" find card 1, while "100" is compared with the ids. The result points into
// `cards`, so it lasts only as long as that vector is unchanged.
const SoundCard* CardNamed(const std::vector<SoundCard>& cards, const std::string& name) {
  // ALSA reads one or two decimal digits as a card number, anything else as a card's id.
  const bool isNumber =
      (name.size() == 1 || name.size() == 2) &&
      std::all_of(name.begin(), name.end(), [](unsigned char c) { return std::isdigit(c) != 0; });
  for (const SoundCard& card : cards) {
    // std::stoul cannot throw here, as isNumber has already limited the name to one or two digits.
    if (isNumber ? card.number == static_cast<unsigned>(std::stoul(name)) : card.id == name) {
      return &card;
    }
  }
  return nullptr;
}

}  // namespace

DefaultSink SinkOfProperties(const char* alsaCard, const char* alsaDevice, PortKind port) {
  const std::optional<unsigned> card = DecimalProperty(alsaCard);
  // An unreadable device number, by contrast, still leaves a kAlsa sink, just without a device.
  if (!card) return {DefaultSink::Kind::kNotAlsa};
  return {DefaultSink::Kind::kAlsa, *card, DecimalProperty(alsaDevice), port};
}

DefaultSink SinkOnThisMachine(const DefaultSink& sink, const ServerPlace& place) {
  if (sink.kind != DefaultSink::Kind::kAlsa || !place.overNetwork) return sink;
  // A host name that is absent or empty proves nothing, so two unknown hosts do not count as the
  // same one.
  const bool sameHost = place.serverHost && place.thisHost && !place.serverHost->empty() &&
                        *place.serverHost == *place.thisHost;
  return sameHost ? sink : DefaultSink{DefaultSink::Kind::kNotAlsa};
}

bool AlsaCardDecides(const std::optional<std::string>& alsaCard) {
  return alsaCard && !alsaCard->empty();
}

std::optional<unsigned> ChooseDefaultCard(const std::vector<SoundCard>& cards,
                                          const std::optional<std::string>& alsaCard,
                                          const std::optional<std::string>& alsaDefaultCard) {
  if (AlsaCardDecides(alsaCard)) {
    const SoundCard* const named = CardNamed(cards, *alsaCard);
    if (named == nullptr || !named->hasPlayback) return std::nullopt;
    return named->number;
  }
  // A card that ALSA's default names but that is not there, or cannot play, leaves the choice to
  // the lowest card, as no default would.
  if (alsaDefaultCard) {
    const SoundCard* const named = CardNamed(cards, *alsaDefaultCard);
    if (named != nullptr && named->hasPlayback) return named->number;
  }
  std::optional<unsigned> lowest;
  for (const SoundCard& card : cards) {
    if (card.hasPlayback && (!lowest || card.number < *lowest)) lowest = card.number;
  }
  return lowest;
}

std::optional<DefaultOutput> ChooseDefaultOutput(
    const std::vector<SoundCard>& cards, const std::optional<std::string>& alsaCard,
    const DefaultSink& sink, const std::optional<std::string>& alsaDefaultCard) {
  if (!AlsaCardDecides(alsaCard)) {
    switch (sink.kind) {
      case DefaultSink::Kind::kNoServer:
        break;
      case DefaultSink::Kind::kNone:
        return std::nullopt;
      case DefaultSink::Kind::kNotAlsa:
        return DefaultOutput{std::nullopt};
      case DefaultSink::Kind::kAlsa:
        return DefaultOutput{sink.card, sink.device, sink.port};
    }
  }
  const std::optional<unsigned> card = ChooseDefaultCard(cards, alsaCard, alsaDefaultCard);
  if (!card) return std::nullopt;
  return DefaultOutput{card};
}

std::optional<std::string> CardOfPcm(
    const std::function<std::optional<PcmDefinition>(const std::string& name)>& define,
    const std::string& name) {
  std::optional<PcmDefinition> pcm = define(name);
  std::vector<std::string> named = {name};
  for (int step = 0; pcm && step < kMaxPcmSteps; ++step) {
    if (pcm->card) return pcm->card;
    if (!pcm->slave.empty()) {
      pcm = PcmDefinition(pcm->slave.front());
    } else if (pcm->slaveName) {
      // A name met before is a loop: it plays to no card.
      if (std::find(named.begin(), named.end(), *pcm->slaveName) != named.end()) break;
      named.push_back(*pcm->slaveName);
      pcm = define(named.back());
    } else {
      break;  // a sound server's plugin, a null PCM: no card of this machine's
    }
  }
  return std::nullopt;
}
