// Reads what the Linux audio layer needs from ALSA's /proc/asound tree (or a tree laid out like
// it): the cards, whether each can play, and the pins of each card's HD-Audio codecs.
#pragma once

#include <cstddef>
#include <functional>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "default_output.h"
#include "text_lines.h"

// No file read here is taken beyond this size; a longer one is read up to it. Real codec files
// are tens of kilobytes.
constexpr std::size_t kMaxAsoundFileBytes = 1024 * 1024;
// Files are read through one buffer of this size and parsed as they stream, so the memory a
// read takes does not grow with the file.
constexpr std::size_t kReadBufferBytes = 16 * 1024;

// What a bounded read handed on: how many bytes, and whether the file went on past the bound,
// so that its last line may have been cut.
struct BoundedRead {
  std::size_t bytes;
  TextEnd end;
};

// Hands the file's text, up to kMaxAsoundFileBytes, to `takePiece` as it is read, in pieces of
// at most kReadBufferBytes. Returns what it handed on; nothing when it cannot be opened or a read
// fails (what came before is handed on).
std::optional<BoundedRead> ReadBoundedFile(const std::string& path,
                                           const std::function<void(std::string_view)>& takePiece);

// The cards of a /proc/asound/cards text. The kernel writes two lines a card: " N [id   ]: driver
// - name", its number right-aligned in two columns, then the long name indented by 22 spaces.
// Only a first line names a card, so a long name that reads like one (a USB device's own
// strings begin it) adds none. Playback and codecs are left for the caller to find.
std::vector<SoundCard> ParseCardList(std::string_view cardsText);

// The id of a PCM device's info text (cardC/pcmDp/info): what its first "id: " line says, which
// `aplay -l` shows; nothing when it has none, or only in a last line the bound cut.
std::optional<std::string> ParsePcmId(std::string_view infoText, TextEnd end = TextEnd::kWhole);

// The cards in `asoundRoot`, each with what its folder holds: whether it has a playback device
// (a pcmDp folder) and which codec files.
std::vector<SoundCard> ReadSoundCards(const std::string& asoundRoot);

// What the card's codec file at `address` says (cardC/codec#A); nothing when it cannot be read
// or is empty. The kernel makes its text on every read, and wakes the codec and asks it for
// nearly every field to do so.
std::optional<CodecFacts> ReadCodecFile(const std::string& asoundRoot, unsigned card,
                                        unsigned address);

// The pins of the card's codec at `address` as the kernel uses them, from its record in
// `soundClassRoot` (/sys/class/sound): the three lists of hwC<card>D<address>/, read without a
// word to the codec (KernelPinDefaults). Nothing when there is no such folder or one of its lists
// cannot be read: then the record tells nothing.
std::optional<std::vector<PinDefault>> ReadKernelPins(const std::string& soundClassRoot,
                                                      unsigned card, unsigned address);

// The id of the card's playback PCM device `device`, the "id: " line of its
// cardC/pcmDp/info file (what `aplay -l` shows); nothing when the file cannot be read or has
// no such line.
std::optional<std::string> ReadPcmId(const std::string& asoundRoot, unsigned card, unsigned device);
