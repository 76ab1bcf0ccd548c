// Reads ALSA's list of sound cards, /proc/asound/cards.
#pragma once

#include <string_view>
#include <utility>
#include <vector>

#include "audio_facts.h"
#include "text_lines.h"

// The kernel writes two lines a card: " N [id   ]: driver - name", its number right-aligned in
// two columns, then the long name indented by 22 spaces. Only a first line names a card, so a
// long name that reads like one (a USB device's own strings begin it) adds none. Playback and
// codecs are left for the reader of the card's folder to find.
class CardListParser : public LineParser<CardListParser, std::vector<SoundCard>> {
 private:
  friend class LineParser<CardListParser, std::vector<SoundCard>>;
  char TakeLine(std::string_view line);
  std::vector<SoundCard> TakeFound() { return std::exchange(cards_, {}); }

  std::vector<SoundCard> cards_;
};

// The cards of a whole /proc/asound/cards text.
std::vector<SoundCard> ParseCardList(std::string_view cardsText);
