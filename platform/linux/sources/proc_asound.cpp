#include "proc_asound.h"

#include <dirent.h>
#include <fcntl.h>
#include <sys/syscall.h>
#include <unistd.h>

#include <algorithm>
#include <cstddef>
#include <cstring>
#include <string_view>

#include "bounded_file.h"
#include "card_list_parser.h"
#include "codec_parser.h"
#include "interrupted_calls.h"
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

// Calls `takeName` with the name of every entry of the folder, read with the kernel's own
// listing call into one buffer: a directory stream would also ask the folder's size and allocate
// a buffer for it, for the few dozen names a card's folder has.
template <typename TakeName>
void ForEachFolderEntry(const std::string& folder, TakeName takeName) {
  const int fd = open(folder.c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
  if (fd < 0) return;
  constexpr std::size_t kLengthAt = offsetof(dirent64, d_reclen);
  constexpr std::size_t kNameAt = offsetof(dirent64, d_name);
  alignas(dirent64) char buffer[8192];
  for (;;) {
    // The raw call: the C library's wrapper would be one more symbol to bind at every start.
    const long got =
        RetriedAfterInterrupts([&] { return syscall(SYS_getdents64, fd, buffer, sizeof buffer); });
    if (got <= 0) break;
    for (std::size_t at = 0; at < static_cast<std::size_t>(got);) {
      // Each record: its entry's inode and offset, its own length, the type, the name.
      unsigned short length;
      std::memcpy(&length, buffer + at + kLengthAt, sizeof length);
      if (length <= kNameAt || at + length > static_cast<std::size_t>(got)) break;
      const char* const name = buffer + at + kNameAt;
      takeName(std::string_view(name, strnlen(name, length - kNameAt)));
      at += length;
    }
  }
  close(fd);
}

// One pass over the card's folder: its playback devices, pcm<D>p (capture ones end in c), and
// its codec files, codec#<A> for each address A on the HD-Audio link.
void ReadCardFolder(const std::string& cardFolder, SoundCard& card) {
  ForEachFolderEntry(cardFolder, [&card](std::string_view name) {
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
