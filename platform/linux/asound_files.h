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

// No file read here is taken beyond this size; a longer one is read up to it. Real codec files
// are tens of kilobytes.
constexpr std::size_t kMaxAsoundFileBytes = 1024 * 1024;
// Files are read through one buffer of this size and parsed as they stream, so the memory a
// read takes does not grow with the file.
constexpr std::size_t kReadBufferBytes = 16 * 1024;

// Hands the file's text, up to kMaxAsoundFileBytes, to `takePiece` as it is read, in pieces of
// at most kReadBufferBytes. Returns how many bytes it handed on; nothing when it cannot be
// opened or a read fails (what came before is handed on).
std::optional<std::size_t> ReadBoundedFile(const std::string& path,
                                           const std::function<void(std::string_view)>& takePiece);

// The cards of a /proc/asound/cards text, lines " N [id   ]: driver - name", each followed by a
// line of its own that is passed over. Playback and codecs are left for the caller to find.
std::vector<SoundCard> ParseCardList(std::string_view cardsText);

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
