#include "bounded_file.h"
#include "proc_asound.h"
#include "sysfs_pins.h"

#include <gtest/gtest.h>
#include <sys/stat.h>

#include <algorithm>
#include <string>
#include <string_view>
#include <vector>

#include "layer_values.h"
#include "temporary_tree.h"

namespace {

// The text of a file as ReadBoundedFile hands it on, the largest piece it came in, and whether
// it was cut.
struct ReadText {
  std::optional<std::size_t> handedOn;
  std::string text;
  std::size_t largestPiece;
  TextEnd end = TextEnd::kWhole;
};
ReadText ReadWhole(const std::string& path) {
  ReadText read{std::nullopt, "", 0};
  const std::optional<BoundedRead> bounded = ReadBoundedFile(path, [&](std::string_view piece) {
    read.text.append(piece);
    read.largestPiece = std::max(read.largestPiece, piece.size());
  });
  if (bounded) {
    read.handedOn = bounded->bytes;
    read.end = bounded->end;
  }
  return read;
}

// A text of exactly `size` bytes of numbered lines, then `tail`.
std::string LinesOfSize(std::size_t size, std::string_view tail = "") {
  std::string text;
  for (std::size_t i = 0; text.size() < size; ++i) text += std::to_string(i) + '\n';
  text.resize(size);
  text.back() = '\n';
  return text.append(tail);
}

TEST(ReadBoundedFile, HandsOnAWholeFileInPiecesAndNothingBeyondTheBound) {
  TemporaryTree tree;
  tree.Write("small", "Codec: x\n");
  std::string large;
  for (std::size_t i = 0; large.size() < kMaxAsoundFileBytes + 12345; ++i) {
    large += std::to_string(i) + '\n';
  }
  tree.Write("large", large);

  const ReadText small = ReadWhole(tree.Path("small"));
  EXPECT_EQ(small.text, "Codec: x\n");
  EXPECT_EQ(small.handedOn, 9u);
  EXPECT_EQ(small.end, TextEnd::kWhole);
  const ReadText read = ReadWhole(tree.Path("large"));
  EXPECT_EQ(read.handedOn, kMaxAsoundFileBytes);
  EXPECT_EQ(read.text, large.substr(0, kMaxAsoundFileBytes));
  EXPECT_EQ(read.largestPiece, kReadBufferBytes);
  EXPECT_EQ(read.end, TextEnd::kCut);
  // A file of exactly the bound's size is whole.
  tree.Write("bound", LinesOfSize(kMaxAsoundFileBytes));
  const ReadText bound = ReadWhole(tree.Path("bound"));
  EXPECT_EQ(bound.handedOn, kMaxAsoundFileBytes);
  EXPECT_EQ(bound.end, TextEnd::kWhole);
}

// Each reader of a file the bound cuts inside its last value: the value cut short is not read
// (0x011 of 0x01114011), while the same line read whole is.
TEST(BoundedReaders, ReadNoValueTheBoundCuts) {
  TemporaryTree tree;
  constexpr std::string_view kPin = "  Pin Default 0x01114011: [Jack] Line Out at Ext Rear";
  const std::string node = "Node 0x14 [Pin Complex] wcaps 0x40058d: Stereo Amp-Out\n";
  // The cut falls inside the pin's default, after "0x011".
  const std::size_t keepPin = kPin.find("0x") + 5;
  tree.Write("card0/codec#0", node + LinesOfSize(kMaxAsoundFileBytes - keepPin - node.size() - 1) +
                                  "\n" + std::string(kPin) + "\n");
  tree.Write("card0/codec#1", node + std::string(kPin) + "\n");
  EXPECT_EQ(ReadCodecFile(tree.Path(), 0, 0), CodecFacts{});
  EXPECT_EQ(ReadCodecFile(tree.Path(), 0, 1), (CodecFacts{{{0x14, 0x01114011}}, {}}));

  constexpr std::string_view kConfig = "0x14 0x01114011";
  for (const char* list : {"init_pin_configs", "driver_pin_configs", "user_pin_configs"}) {
    tree.Write(std::string("hwC0D0/") + list, "0x14 0x90170110\n");
    tree.Write(std::string("hwC0D1/") + list, "0x14 0x90170110\n");
  }
  tree.Write("hwC0D0/user_pin_configs",
             LinesOfSize(kMaxAsoundFileBytes - 10) + std::string(kConfig) + "\n");
  tree.Write("hwC0D1/user_pin_configs",
             LinesOfSize(kMaxAsoundFileBytes - kConfig.size() - 1) + std::string(kConfig) + "\n");
  EXPECT_EQ(UsedPins(ReadKernelPins(tree.Path(), 0, 0)),
            (std::vector<PinDefault>{{0x14, 0x90170110}}));
  EXPECT_EQ(UsedPins(ReadKernelPins(tree.Path(), 0, 1)),
            (std::vector<PinDefault>{{0x14, 0x01114011}}));

  constexpr std::string_view kId = "id: HDMI 0";
  tree.Write("card0/pcm3p/info", LinesOfSize(kMaxAsoundFileBytes - 6) + std::string(kId) + "\n");
  tree.Write("card0/pcm7p/info",
             LinesOfSize(kMaxAsoundFileBytes - kId.size() - 1) + std::string(kId) + "\n");
  EXPECT_EQ(ReadPcmId(tree.Path(), 0, 3), std::nullopt);
  EXPECT_EQ(ReadPcmId(tree.Path(), 0, 7), "HDMI 0");
}

TEST(ReadBoundedFile, HandsOnNothingForWhatCannotBeRead) {
  TemporaryTree tree;
  tree.MakeFolder("folder");
  ASSERT_EQ(mkfifo(tree.Path("fifo").c_str(), 0600), 0);  // with no writer: must not hang
  tree.Write("empty", "");
  // What cannot be opened or read is told apart from an empty file.
  for (const auto& [name, handedOn] :
       std::vector<std::pair<const char*, std::optional<std::size_t>>>{
           {"missing", std::nullopt}, {"folder", std::nullopt}, {"fifo", 0}, {"empty", 0}}) {
    const ReadText read = ReadWhole(tree.Path(name));
    EXPECT_EQ(read.handedOn, handedOn) << name;
    EXPECT_EQ(read.text, "") << name;
  }
}

TEST(ReadSoundCards, FindsWhichCardsCanPlay) {
  TemporaryTree tree;
  tree.Write("cards",
             " 0 [Webcam ]: USB-Audio - Webcam\n   x\n 1 [PCH ]: HDA-Intel - PCH\n"
             " 2 [Odd  ]: HDA-Intel - Odd\n 3 [Gone ]: HDA-Intel - Gone\n");
  tree.Write("card0/pcm0c/info", "stream: CAPTURE\n");
  tree.Write("card1/pcm0c/info", "stream: CAPTURE\n");
  tree.Write("card1/pcm3p/info", "stream: PLAYBACK\n");
  tree.Write("card2/pcmXp/info", "not a device\n");
  tree.Write("card2/pcm1/info", "not a device\n");
  EXPECT_EQ(ReadSoundCards(tree.Path()),
            (std::vector<SoundCard>{
                {0, "Webcam", false}, {1, "PCH", true}, {2, "Odd", false}, {3, "Gone", false}}));
}

TEST(ReadSoundCards, FindsNoCardsWithoutACardList) {
  TemporaryTree tree;
  EXPECT_TRUE(ReadSoundCards(tree.Path()).empty());
  EXPECT_TRUE(ReadSoundCards(tree.Path("missing")).empty());
}

TEST(ReadSoundCards, FindsEachCardsCodecFilesInAddressOrder) {
  TemporaryTree tree;
  tree.Write("cards", " 0 [HDMI ]: HDA-Intel - HDMI\n 1 [PCH ]: HDA-Intel - PCH\n");
  for (const char* name :
       {"card1/codec#15", "card1/codec#3", "card1/codec#0", "card0/codec#1", "card1/codec#16",
        "card1/codec#03", "card1/codec#2x", "card1/codec#", "card1/xcodec#2"}) {
    tree.Write(name, "Codec: x\n");
  }
  const std::vector<SoundCard> cards = ReadSoundCards(tree.Path());
  ASSERT_EQ(cards.size(), 2u);
  EXPECT_EQ(cards[0].codecAddresses, (std::vector<unsigned>{1}));
  EXPECT_EQ(cards[1].codecAddresses, (std::vector<unsigned>{0, 3, 15}));
}

TEST(ReadCodecFile, ReadsWhatACodecFileSaysAndNothingOfWhatIsNoText) {
  TemporaryTree tree;
  const std::string pin = "Node 0x14 [Pin Complex]\n  Pin Default 0x01014010: [Jack]\n";
  tree.Write("card1/codec#0", pin);
  tree.Write("card1/codec#3",
             "\x7f"
             "ELF\x01\x01 binary, not a codec\n");
  tree.Write("card1/codec#5", "");
  tree.MakeFolder("card1/codec#4");

  EXPECT_EQ(ReadCodecFile(tree.Path(), 1, 0), (CodecFacts{{{0x14, 0x01014010}}, {}}));
  EXPECT_EQ(ReadCodecFile(tree.Path(), 1, 3), CodecFacts{});  // read: a codec without pins
  for (const unsigned address : {4, 5, 9}) {
    EXPECT_EQ(ReadCodecFile(tree.Path(), 1, address), std::nullopt) << address;
  }
  EXPECT_EQ(ReadCodecFile(tree.Path(), 7, 0), std::nullopt);
}

}  // namespace
