#include "asound_files.h"

#include <dirent.h>
#include <fcntl.h>
#include <unistd.h>

#include <cctype>
#include <cerrno>
#include <memory>
#include <optional>

#include "text_lines.h"

namespace {

constexpr unsigned kMaxCardNumber = 255;
constexpr unsigned kCodecAddresses = 16;

std::string CardFolder(const std::string& asoundRoot, unsigned card) {
  return asoundRoot + "/card" + std::to_string(card);
}

// Reads a decimal number of at most `maxValue` from the front of `text`, consuming it.
std::optional<unsigned> TakeNumber(std::string_view& text, unsigned maxValue) {
  unsigned value = 0;
  std::size_t digits = 0;
  while (digits < text.size() && std::isdigit(static_cast<unsigned char>(text[digits]))) {
    value = value * 10 + static_cast<unsigned>(text[digits] - '0');
    if (value > maxValue) return std::nullopt;
    ++digits;
  }
  if (digits == 0) return std::nullopt;
  text.remove_prefix(digits);
  return value;
}

std::optional<SoundCard> ParseCardLine(std::string_view line) {
  line.remove_prefix(std::min(line.find_first_not_of(' '), line.size()));
  const std::optional<unsigned> number = TakeNumber(line, kMaxCardNumber);
  if (!number) return std::nullopt;
  line.remove_prefix(std::min(line.find_first_not_of(' '), line.size()));
  if (line.empty() || line.front() != '[') return std::nullopt;
  const std::size_t close = line.find("]:");
  if (close == std::string_view::npos) return std::nullopt;
  std::string_view id = line.substr(1, close - 1);
  id.remove_suffix(id.size() - std::min(id.find_last_not_of(' ') + 1, id.size()));
  return SoundCard{*number, std::string(id), false};
}

bool HasPlaybackDevice(const std::string& cardFolder) {
  const std::unique_ptr<DIR, int (*)(DIR*)> folder(opendir(cardFolder.c_str()), closedir);
  if (!folder) return false;
  while (const dirent* entry = readdir(folder.get())) {
    // Playback devices are pcm<D>p; capture ones end in c.
    std::string_view name = entry->d_name;
    if (name.substr(0, 3) != "pcm" || name.size() < 5 || name.back() != 'p') continue;
    name = name.substr(3, name.size() - 4);
    if (TakeNumber(name, 9999) && name.empty()) return true;
  }
  return false;
}

}  // namespace

std::string ReadBoundedFile(const std::string& path) {
  std::string text;
  const int fd = open(path.c_str(), O_RDONLY | O_CLOEXEC | O_NONBLOCK);
  if (fd < 0) return text;
  // Files under /proc report no size, so read until the end or the bound.
  char chunk[16384];
  while (text.size() < kMaxAsoundFileBytes) {
    const std::size_t wanted = std::min(sizeof chunk, kMaxAsoundFileBytes - text.size());
    const ssize_t got = read(fd, chunk, wanted);
    if (got < 0 && errno == EINTR) continue;
    if (got <= 0) break;
    text.append(chunk, static_cast<std::size_t>(got));
  }
  close(fd);
  return text;
}

std::vector<SoundCard> ParseCardList(std::string_view cardsText) {
  std::vector<SoundCard> cards;
  while (!cardsText.empty()) {
    if (std::optional<SoundCard> card = ParseCardLine(TakeLine(cardsText))) {
      cards.push_back(std::move(*card));
    }
  }
  return cards;
}

std::vector<SoundCard> ReadSoundCards(const std::string& asoundRoot) {
  std::vector<SoundCard> cards = ParseCardList(ReadBoundedFile(asoundRoot + "/cards"));
  for (SoundCard& card : cards) {
    card.hasPlayback = HasPlaybackDevice(CardFolder(asoundRoot, card.number));
  }
  return cards;
}

std::vector<CodecPins> ReadCardCodecs(const std::string& asoundRoot, unsigned card) {
  const std::string folder = CardFolder(asoundRoot, card);
  std::vector<CodecPins> codecs;
  for (unsigned address = 0; address < kCodecAddresses; ++address) {
    const std::string text = ReadBoundedFile(folder + "/codec#" + std::to_string(address));
    if (!text.empty()) codecs.push_back({address, ParseCodecPins(text)});
  }
  return codecs;
}
