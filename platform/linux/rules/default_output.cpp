#include "default_output.h"

#include "text_lines.h"

namespace {

const SoundCard* CardNamed(const std::vector<SoundCard>& cards, const std::string& name) {
  // ALSA reads one or two decimal digits as a card number, anything else as a card's id.
  const std::optional<unsigned> number =
      name.size() <= 2 ? WholeDecimal(name, 99) : std::optional<unsigned>();
  for (const SoundCard& card : cards) {
    if (number ? card.number == *number : card.id == name) {
      return &card;
    }
  }
  return nullptr;
}

}  // namespace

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

std::optional<DefaultOutput> ChooseDefaultOutput(const std::vector<SoundCard>& cards,
                                                 const std::optional<std::string>& alsaCard,
                                                 const DefaultSink& sink,
                                                 const std::optional<AlsaOutput>& alsaDefault) {
  if (!AlsaCardDecides(alsaCard)) {
    switch (sink.kind) {
      case DefaultSink::Kind::kNoServer:
        break;
      case DefaultSink::Kind::kNoDefaultSink:
        return std::nullopt;
      case DefaultSink::Kind::kNotAlsa:
        return DefaultOutput{std::nullopt};
      case DefaultSink::Kind::kAlsa:
        return DefaultOutput{sink.card, sink.device, sink.port};
    }
  }
  const std::optional<unsigned> card = ChooseDefaultCard(
      cards, alsaCard, alsaDefault ? std::optional(alsaDefault->card) : std::nullopt);
  if (!card) return std::nullopt;
  // The device ALSA's configuration names, where it is the card ALSA's default plays to; device
  // 0, ALSA's own default device, otherwise.
  const SoundCard* const configured =
      alsaDefault && !AlsaCardDecides(alsaCard) ? CardNamed(cards, alsaDefault->card) : nullptr;
  if (configured != nullptr && configured->number == *card &&
      alsaDefault->device.value_or(0) != 0) {
    return DefaultOutput{card, alsaDefault->device};
  }
  return DefaultOutput{card, std::nullopt, PortKind::kNone, true};
}
