// Reads ALSA's list of sound cards, /proc/asound/cards.
#pragma once

#include <string_view>
#include <vector>

#include "audio_facts.h"
#include "text_lines.h"

// The kernel writes two lines a card: " N [id   ]: driver - name", its number right-aligned in
// two columns, then the long name indented by 22 spaces. Only a first line names a card, so a
// long name that reads like one (a USB device's own strings begin it) adds none. Playback and
// codecs are left for the reader of the card's folder to find. Fed in pieces of any size.
class CardListParser {
 public:
  void Feed(std::string_view piece);
  // The cards of all the text fed, in its order (without a last line the bound cut); the parser
  // then starts afresh.
  std::vector<SoundCard> Finish(TextEnd end = TextEnd::kWhole);

 private:
  char TakeLine(std::string_view line);

  LineSplitter lines_;
  std::vector<SoundCard> cards_;
};

// The cards of a whole /proc/asound/cards text.
std::vector<SoundCard> ParseCardList(std::string_view cardsText);
