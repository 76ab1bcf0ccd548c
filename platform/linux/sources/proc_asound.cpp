#include "proc_asound.h"

#include <algorithm>
#include <cstddef>
#include <string_view>

#include "bounded_file.h"
#include "card_list_parser.h"
#include "codec_parser.h"
#include "folder_entries.h"
#include "pcm_info_parser.h"
#include "text_lines.h"

namespace {

constexpr unsigned kMaxCodecAddress = 15;

std::string CardFolder(const std::string& asoundRoot, unsigned card) {
  return asoundRoot + "/card" + std::to_string(card);
}

// Tells whether `name` is `prefix`, a decimal number of at most `maxValue` as the kernel writes
// it (no leading zero), then `suffix`, and gives the number.
std::optional<unsigned> NumberedName(std::string_view name, std::string_view prefix,
                                     unsigned maxValue, std::string_view suffix) {
  if (name.size() < prefix.size() + suffix.size() || !StartsWith(name, prefix) ||
      !EndsWith(name, suffix)) {
    return std::nullopt;
  }
  name = name.substr(prefix.size(), name.size() - prefix.size() - suffix.size());
  if (name.size() > 1 && name.front() == '0') return std::nullopt;
  return WholeDecimal(name, maxValue);
}

// One pass over the card's folder: its playback devices, pcm<D>p (capture ones end in c), and
// its codec files, codec#<A> for each address A on the HD-Audio link.
void ReadCardFolder(const std::string& cardFolder, SoundCard& card) {
  ForEachFolderEntry(cardFolder.c_str(), [&card](std::string_view name, unsigned char, int) {
    if (NumberedName(name, "pcm", kMaxPcmDevice, "p")) card.hasPlayback = true;
    if (const std::optional<unsigned> address =
            NumberedName(name, "codec#", kMaxCodecAddress, "")) {
      card.codecAddresses.push_back(*address);
    }
  });
  std::sort(card.codecAddresses.begin(), card.codecAddresses.end());
}

}  // namespace

std::vector<SoundCard> ReadSoundCards(const std::string& asoundRoot) {
  CardListParser parser;
  std::vector<SoundCard> cards = ParseBoundedFile(asoundRoot + "/cards", parser).first;
  for (SoundCard& card : cards) ReadCardFolder(CardFolder(asoundRoot, card.number), card);
  return cards;
}

std::optional<CodecFacts> ReadCodecFile(const std::string& asoundRoot, unsigned card,
                                        unsigned address) {
  CodecParser parser;
  auto [facts, read] =
      ParseBoundedFile(CardFolder(asoundRoot, card) + "/codec#" + std::to_string(address), parser);
  if (!read || read->bytes == 0) return std::nullopt;
  return std::move(facts);
}

std::optional<std::string> ReadPcmId(const std::string& asoundRoot, unsigned card,
                                     unsigned device) {
  PcmInfoParser parser;
  return ParseBoundedFile(CardFolder(asoundRoot, card) + "/pcm" + std::to_string(device) + "p/info",
                          parser)
      .first;
}
