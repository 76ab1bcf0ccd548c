#include "asound_files.h"

#include <dirent.h>
#include <fcntl.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <memory>
#include <optional>

#include "codec_parser.h"
#include "kernel_pins.h"
#include "text_lines.h"

namespace {

constexpr unsigned kMaxCardNumber = 255;
constexpr unsigned kMaxCodecAddress = 15;

std::string CardFolder(const std::string& asoundRoot, unsigned card) {
  return asoundRoot + "/card" + std::to_string(card);
}

std::optional<SoundCard> ParseCardLine(std::string_view line) {
  // "%2i [": at most one space before the number; a long name's line has 22.
  if (line.substr(0, 1) == " ") line.remove_prefix(1);
  const std::optional<unsigned> number = TakeDecimal(line, kMaxCardNumber);
  if (!number) return std::nullopt;
  line.remove_prefix(std::min(line.find_first_not_of(' '), line.size()));
  if (line.empty() || line.front() != '[') return std::nullopt;
  const std::size_t close = line.find("]:");
  if (close == std::string_view::npos) return std::nullopt;
  std::string_view id = line.substr(1, close - 1);
  id.remove_suffix(id.size() - std::min(id.find_last_not_of(' ') + 1, id.size()));
  return SoundCard{*number, std::string(id), false};
}

// Tells whether `name` is `prefix`, a decimal number of at most `maxValue` as the kernel writes
// it (no leading zero), then `suffix`, and gives the number.
std::optional<unsigned> NumberedName(std::string_view name, std::string_view prefix,
                                     unsigned maxValue, std::string_view suffix) {
  // The length is tested first, so prefix and suffix cannot overlap and the subtraction below
  // cannot wrap.
  if (name.size() < prefix.size() + suffix.size() || name.substr(0, prefix.size()) != prefix ||
      name.substr(name.size() - suffix.size()) != suffix) {
    return std::nullopt;
  }
  name = name.substr(prefix.size(), name.size() - prefix.size() - suffix.size());
  // A single 0 passes, so "pcm0p" gives 0. "codec#02" is refused: paths are rebuilt from the
  // number and would name codec#2 instead.
  if (name.size() > 1 && name.front() == '0') return std::nullopt;
  return WholeDecimal(name, maxValue);
}

// One pass over the card's folder: its playback devices, pcm<D>p (capture ones end in c), and
// its codec files, codec#<A> for each address A on the HD-Audio link.
void ReadCardFolder(const std::string& cardFolder, SoundCard& card) {
  // The deleter runs only for a non-null handle, so a folder that cannot be opened needs no
  // closing.
  const std::unique_ptr<DIR, int (*)(DIR*)> folder(opendir(cardFolder.c_str()), closedir);
  if (!folder) return;
  while (const dirent* entry = readdir(folder.get())) {
    const std::string_view name = entry->d_name;
    if (NumberedName(name, "pcm", kMaxPcmDevice, "p")) card.hasPlayback = true;
    if (const std::optional<unsigned> address =
            NumberedName(name, "codec#", kMaxCodecAddress, "")) {
      card.codecAddresses.push_back(*address);
    }
  }
  // readdir promises no order; sorting makes ReadCardCodecs return the codecs by address.
  std::sort(card.codecAddresses.begin(), card.codecAddresses.end());
}

char AddCardOfLine(std::vector<SoundCard>& cards, std::string_view line) {
  if (std::optional<SoundCard> card = ParseCardLine(line)) cards.push_back(std::move(*card));
  return LineSplitter::kAnyLine;
}

// The id a line of a PCM's info text gives, "id: ...".
std::optional<std::string_view> PcmIdOfLine(std::string_view line) {
  constexpr std::string_view kIdPrefix = "id: ";
  line = WithoutCarriageReturn(line);
  if (line.substr(0, kIdPrefix.size()) != kIdPrefix) return std::nullopt;
  return line.substr(kIdPrefix.size());
}

// Keeps the first id of the lines it is handed.
struct PcmIdOfLines {
  std::optional<std::string>& id;
  char operator()(std::string_view line) const {
    if (!id) {
      if (const std::optional<std::string_view> found = PcmIdOfLine(line)) id = std::string(*found);
    }
    return LineSplitter::kAnyLine;
  }
};

// Hands every line of the file, read as ReadBoundedFile reads it, to `takeLine`, which returns
// what LineSplitter needs to know of the lines it wants next; a last line the bound cut is not
// handed on.
template <typename TakeLine>
void ReadFileLines(const std::string& path, TakeLine takeLine) {
  LineSplitter lines;
  const std::optional<BoundedRead> read =
      ReadBoundedFile(path, [&](std::string_view piece) { lines.Feed(piece, takeLine); });
  lines.Finish(takeLine, read ? read->end : TextEnd::kWhole);
}

}  // namespace

std::optional<BoundedRead> ReadBoundedFile(const std::string& path,
                                           const std::function<void(std::string_view)>& takePiece) {
  const int fd = open(path.c_str(), O_RDONLY | O_CLOEXEC | O_NONBLOCK);
  if (fd < 0) return std::nullopt;
  // Files under /proc and /sys report no size, so read until the end or the bound.
  char buffer[kReadBufferBytes];
  std::optional<BoundedRead> read = BoundedRead{0, TextEnd::kWhole};
  while (read->bytes < kMaxAsoundFileBytes) {
    const ssize_t got =
        ::read(fd, buffer, std::min(sizeof buffer, kMaxAsoundFileBytes - read->bytes));
    if (got < 0 && errno == EINTR) continue;
    if (got < 0) read.reset();
    if (got <= 0) break;
    takePiece(std::string_view(buffer, static_cast<std::size_t>(got)));
    read->bytes += static_cast<std::size_t>(got);
  }
  // At the bound, one byte more tells whether the text goes on.
  while (read && read->bytes == kMaxAsoundFileBytes) {
    const ssize_t got = ::read(fd, buffer, 1);
    if (got < 0 && errno == EINTR) continue;
    if (got != 0) read->end = TextEnd::kCut;
    break;
  }
  close(fd);
  return read;
}

std::vector<SoundCard> ParseCardList(std::string_view cardsText) {
  std::vector<SoundCard> cards;
  const auto addCard = [&cards](std::string_view line) { return AddCardOfLine(cards, line); };
  LineSplitter lines;
  lines.Feed(cardsText, addCard);
  lines.Finish(addCard);
  return cards;
}

std::vector<SoundCard> ReadSoundCards(const std::string& asoundRoot) {
  std::vector<SoundCard> cards;
  ReadFileLines(asoundRoot + "/cards",
                [&cards](std::string_view line) { return AddCardOfLine(cards, line); });
  // A listed card whose folder is missing stays in the result, without playback or codecs.
  for (SoundCard& card : cards) ReadCardFolder(CardFolder(asoundRoot, card.number), card);
  return cards;
}

std::optional<CodecFacts> ReadCodecFile(const std::string& asoundRoot, unsigned card,
                                        unsigned address) {
  CodecParser parser;
  const std::optional<BoundedRead> read =
      ReadBoundedFile(CardFolder(asoundRoot, card) + "/codec#" + std::to_string(address),
                      [&](std::string_view piece) { parser.Feed(piece); });
  CodecFacts facts = parser.Finish(read ? read->end : TextEnd::kWhole);
  if (!read || read->bytes == 0) return std::nullopt;
  return facts;
}

std::optional<std::vector<PinDefault>> ReadKernelPins(const std::string& soundClassRoot,
                                                      unsigned card, unsigned address) {
  const std::string folder =
      soundClassRoot + "/hwC" + std::to_string(card) + "D" + std::to_string(address) + "/";
  std::vector<PinConfig> lists[3];
  const char* const names[3] = {"init_pin_configs", "driver_pin_configs", "user_pin_configs"};
  PinConfigParser parser;
  for (int list = 0; list < 3; ++list) {
    const std::optional<BoundedRead> read =
        ReadBoundedFile(folder + names[list], [&](std::string_view piece) { parser.Feed(piece); });
    lists[list] = parser.Finish(read ? read->end : TextEnd::kWhole);
    if (!read) return std::nullopt;
  }
  return KernelPinDefaults(lists[0], lists[1], lists[2]);
}

std::optional<std::string> ParsePcmId(std::string_view infoText, TextEnd end) {
  std::optional<std::string> id;
  LineSplitter lines;
  lines.Feed(infoText, PcmIdOfLines{id});
  lines.Finish(PcmIdOfLines{id}, end);
  return id;
}

std::optional<std::string> ReadPcmId(const std::string& asoundRoot, unsigned card,
                                     unsigned device) {
  std::optional<std::string> id;
  ReadFileLines(CardFolder(asoundRoot, card) + "/pcm" + std::to_string(device) + "p/info",
                PcmIdOfLines{id});
  return id;
}
