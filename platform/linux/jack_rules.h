// How the Linux audio layer turns what ALSA knows into Core Audio's answers: which card is the
// default output, and which jacks make up its endpoint. Pure functions, without any file.
#pragma once

#include <optional>
#include <string>
#include <vector>

#include "codec_parser.h"
#include "platform.h"

struct CodecPins {
  unsigned address;  // the codec's address on the HD-Audio link, 0 to 15
  std::vector<PinDefault> pins;
};

struct SoundCard {
  unsigned number;
  std::string id;
  bool hasPlayback;
  std::vector<unsigned> codecAddresses = {};  // its HD-Audio codecs' files, codec#A, ascending
};

// The card that ALSA_CARD names (a number or an id, as ALSA reads it) when it is set, otherwise
// the lowest-numbered card that can play; nothing when that card does not exist or cannot play.
std::optional<unsigned> ChooseDefaultCard(const std::vector<SoundCard>& cards,
                                          const std::optional<std::string>& alsaCard);

// The jacks of the card's output endpoint, in the order the report lists them; none when the
// codecs describe no output pin.
std::vector<KSJACK_DESCRIPTION> DescribeEndpointJacks(std::vector<CodecPins> codecs);
