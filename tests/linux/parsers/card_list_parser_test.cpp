#include "card_list_parser.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "layer_values.h"

namespace {

TEST(ParseCardList, ReadsNumbersAndIdsAndPassesOverTheSecondLines) {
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

TEST(ParseCardList, ReadsEachCardsDriver) {
  const std::vector<SoundCard> cards =
      ParseCardList(R"( 0 [PCH            ]: HDA-Intel - HDA Intel PCH
 1 [sofsoundwire   ]: sof-soundwire - sof-soundwire
 2 [Odd            ]:no dash here
)");
  std::vector<std::string> drivers;
  for (const SoundCard& card : cards) drivers.push_back(card.driver);
  EXPECT_EQ(drivers, (std::vector<std::string>{"HDA-Intel", "sof-soundwire", ""}));
}

TEST(ParseCardList, TakesNoCardFromALongNameThatReadsLikeACardLine) {
  // A USB card's long name begins with the device's own strings.
  EXPECT_EQ(ParseCardList(R"( 0 [PCH            ]: HDA-Intel - HDA Intel PCH
                      1 [Ghost ]: HDA-Intel - Ghost
 2 [Device         ]: USB-Audio - USB Device
                       3 [Ghost2 ]: USB-Audio - x
)"),
            (std::vector<SoundCard>{{0, "PCH", false}, {2, "Device", false}}));
}

TEST(ParseCardList, FindsNoCardInAnythingElse) {
  for (const char* text :
       {"", "--- no soundcards ---\n", " 0 PCH: no brackets\n", " 0 [PCH: no closing bracket\n",
        "x0 [PCH ]: HDA\n", " 99999999999 [Big ]: number too large\n", "  1 [Indented ]: HDA\n"}) {
    EXPECT_TRUE(ParseCardList(text).empty()) << text;
  }
}

}  // namespace
