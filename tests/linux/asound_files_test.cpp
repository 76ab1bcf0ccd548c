#include "asound_files.h"

#include <gtest/gtest.h>
#include <sys/stat.h>

#include <string>
#include <vector>

#include "temporary_tree.h"

// Found by argument-dependent lookup, so beside the type, in the global namespace.
static bool operator==(const SoundCard& a, const SoundCard& b) {
  return a.number == b.number && a.id == b.id && a.hasPlayback == b.hasPlayback;
}
static void PrintTo(const SoundCard& card, std::ostream* os) {
  *os << "{" << card.number << ", \"" << card.id << "\", " << card.hasPlayback << "}";
}

namespace {

TEST(ParseCardList, ReadsNumbersAndIdsAndPassesOverTheSecondLines) {
  // The id is padded with spaces inside its brackets and must come back without them. The third
  // value stays false because the list itself says nothing of playback.
  EXPECT_EQ(
      ParseCardList(R"( 0 [PCH            ]: HDA-Intel - HDA Intel PCH
                      HDA Intel PCH at 0xf7f10000 irq 31
 1 [NVidia         ]: HDA-Intel - HDA NVidia
                      HDA NVidia at 0xcdefc000 irq 16
10 [Headset        ]: USB-Audio - USB Headset
                      Logitech USB Headset at usb-0000:00:1d.0-1.2, full speed
)"),
      (std::vector<SoundCard>{{0, "PCH", false}, {1, "NVidia", false}, {10, "Headset", false}}));
}

TEST(ParseCardList, FindsNoCardInAnythingElse) {
  // 99999999999 is above 4294967295, the most a 32-bit unsigned holds, so that line must be
  // refused and not wrap round to another card's number.
  for (const char* text :
       {"", "--- no soundcards ---\n", " 0 PCH: no brackets\n", " 0 [PCH: no closing bracket\n",
        "x0 [PCH ]: HDA\n", " 99999999999 [Big ]: number too large\n"}) {
    EXPECT_TRUE(ParseCardList(text).empty()) << text;
  }
}

TEST(ReadBoundedFile, ReadsAWholeFileAndNothingBeyondTheBound) {
  TemporaryTree tree;
  tree.Write("small", "Codec: x\n");
  tree.Write("large", std::string(kMaxAsoundFileBytes + 12345, 'x'));
  EXPECT_EQ(ReadBoundedFile(tree.Path("small")), "Codec: x\n");
  EXPECT_EQ(ReadBoundedFile(tree.Path("large")).size(), kMaxAsoundFileBytes);
}

TEST(ReadBoundedFile, GivesNothingForWhatCannotBeRead) {
  TemporaryTree tree;
  tree.MakeFolder("folder");
  ASSERT_EQ(mkfifo(tree.Path("fifo").c_str(), 0600), 0);  // with no writer: must not hang
  tree.Write("empty", "");
  for (const char* name : {"missing", "folder", "fifo", "empty"}) {
    EXPECT_EQ(ReadBoundedFile(tree.Path(name)), "") << name;
  }
}

TEST(ReadSoundCards, FindsWhichCardsCanPlay) {
  TemporaryTree tree;
  tree.Write("cards",
             " 0 [Webcam ]: USB-Audio - Webcam\n   x\n 1 [PCH ]: HDA-Intel - PCH\n"
             " 2 [Odd  ]: HDA-Intel - Odd\n 3 [Gone ]: HDA-Intel - Gone\n");
  // Only "pcm", a number and "p" make a playback device: card 1 has pcm3p, card 0 only captures,
  // and card 2's names do not fit. Card 3 has no folder, which leaves it listed but unable to
  // play.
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

TEST(ReadCardCodecs, ReadsTheCodecsOfOneCardByAddress) {
  TemporaryTree tree;
  const std::string pin = "Node 0x14 [Pin Complex]\n  Pin Default 0x01014010: [Jack]\n";
  tree.Write("card1/codec#0", pin);
  tree.Write("card1/codec#3",
             "\x7f"
             "ELF\x01\x01 binary, not a codec\n");
  tree.Write("card1/codec#15", pin);
  tree.Write("card1/codec#16", pin);  // beyond the link's addresses
  tree.Write("card1/codec#2x", pin);
  tree.Write("card0/codec#1", pin);  // another card's
  tree.MakeFolder("card1/codec#4");

  const std::vector<CodecPins> codecs = ReadCardCodecs(tree.Path(), 1);

  ASSERT_EQ(codecs.size(), 3u);
  EXPECT_EQ(codecs[0].address, 0u);
  EXPECT_EQ(codecs[0].pins.size(), 1u);
  EXPECT_EQ(codecs[1].address, 3u);
  EXPECT_TRUE(codecs[1].pins.empty());
  EXPECT_EQ(codecs[2].address, 15u);
  EXPECT_TRUE(ReadCardCodecs(tree.Path(), 7).empty());
}

}  // namespace
