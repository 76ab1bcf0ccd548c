#include "audio_pipeline.h"

#include <gtest/gtest.h>

#include <map>
#include <optional>
#include <string>
#include <vector>

namespace {

using Kind = DefaultSink::Kind;

// Sources that note every question they are asked, in order, and answer as set: card 0 with two
// codecs, the first a line out and a headphone jack of one association, the second a speaker.
struct RecordingSources {
  std::vector<std::string> asked;
  std::vector<SoundCard> cards = {{0, "PCH", true, {0, 1}, "HDA-Intel"}};
  ServerAnswer server = {{Kind::kNoServer}};
  AlsaConfigurationFiles alsaFiles = {true};
  std::optional<AlsaOutput> alsaDefault;
  std::map<unsigned, KernelPinRecord> records = {
      {0, {{{0x14, 0x01014010}, {0x21, 0x0221401f}}, {}, {}}},
      {1, {{{0x17, 0x90170110}}, {}, {}}},
  };
  std::map<unsigned, CodecFacts> files = {
      {0, {{{0x14, 0x01014010}, {0x21, 0x0221401f}}, {{0, PcmType::kAudio}}}},
      {1, {{{0x17, 0x90170110}}, {{2, PcmType::kAudio}}}},
  };
  std::optional<std::string> pcmId = "ALC892 Analog";
  std::vector<JackControl> controls;

  AudioSources Sources() {
    AudioSources sources;
    sources.readSoundCards = [this] {
      asked.push_back("cards");
      return cards;
    };
    sources.readPcmId = [this](unsigned card, unsigned device) {
      asked.push_back("pcm id " + std::to_string(card) + "," + std::to_string(device));
      return pcmId;
    };
    sources.readKernelPins = [this](unsigned card, unsigned address) {
      asked.push_back("pins " + std::to_string(card) + "," + std::to_string(address));
      const auto found = records.find(address);
      return found != records.end() ? std::optional<KernelPinRecord>(found->second) : std::nullopt;
    };
    sources.readCodecFile = [this](unsigned card, unsigned address) {
      asked.push_back("codec file " + std::to_string(card) + "," + std::to_string(address));
      const auto found = files.find(address);
      return found != files.end() ? std::optional<CodecFacts>(found->second) : std::nullopt;
    };
    sources.readJackControls = [this](unsigned card) {
      asked.push_back("jack controls " + std::to_string(card));
      return controls;
    };
    sources.askSoundServer = [this] {
      asked.push_back("server");
      return server;
    };
    sources.readAlsaConfigurationFiles = [this] {
      asked.push_back("alsa files");
      return alsaFiles;
    };
    sources.askAlsaConfiguration = [this](const OutputOfDefinitions&) {
      asked.push_back("alsa");
      return alsaDefault;
    };
    return sources;
  }
};

using Asked = std::vector<std::string>;

TEST(FindDefaultOutput, AsksOnlyWhatCanStillDecide) {
  // ALSA_CARD decides alone: neither the server nor ALSA's configuration is asked.
  RecordingSources named;
  ASSERT_TRUE(FindDefaultOutput(named.Sources(), "0"));
  EXPECT_EQ(named.asked, (Asked{"cards"}));

  // A server's card: ALSA's configuration has no say.
  RecordingSources served;
  served.server = {{Kind::kAlsa, 0, 2, PortKind::kSpeaker}};
  const std::optional<ChosenOutput> output = FindDefaultOutput(served.Sources(), std::nullopt);
  ASSERT_TRUE(output && output->card);
  EXPECT_EQ(output->card->number, 0u);
  EXPECT_EQ(output->pcmDevice, 2u);
  EXPECT_EQ(output->port, PortKind::kSpeaker);
  EXPECT_EQ(served.asked, (Asked{"server", "cards"}));

  // No server: ALSA's configuration, then the cards; ALSA's default plays the card's device 0.
  RecordingSources alone;
  const std::optional<ChosenOutput> lowest = FindDefaultOutput(alone.Sources(), std::nullopt);
  ASSERT_TRUE(lowest && lowest->card);
  EXPECT_TRUE(lowest->alsaDeviceZero);
  EXPECT_EQ(lowest->pcmDevice, std::nullopt);
  EXPECT_EQ(alone.asked, (Asked{"server", "alsa files", "alsa", "cards"}));

  // alsa-lib is not asked where no file of ALSA's configuration can decide.
  RecordingSources packaged;
  packaged.alsaFiles = {false, {ConfigurationKeys{{"pcm.pulse", "ctl.pulse"}}}};
  ASSERT_TRUE(FindDefaultOutput(packaged.Sources(), std::nullopt));
  EXPECT_EQ(packaged.asked, (Asked{"server", "alsa files", "cards"}));

  // A device ALSA's configuration names is the output's, as a server's would be.
  RecordingSources configured;
  configured.alsaDefault = AlsaOutput{"PCH", 3};
  const std::optional<ChosenOutput> hdmi = FindDefaultOutput(configured.Sources(), std::nullopt);
  ASSERT_TRUE(hdmi && hdmi->card);
  EXPECT_EQ(hdmi->pcmDevice, 3u);
  EXPECT_FALSE(hdmi->alsaDeviceZero);

  // A server's sink that is no card's: an output without a card.
  RecordingSources bluetooth;
  bluetooth.server = {{Kind::kNotAlsa}};
  const std::optional<ChosenOutput> elsewhere = FindDefaultOutput(bluetooth.Sources(), "");
  ASSERT_TRUE(elsewhere);
  EXPECT_FALSE(elsewhere->card);
}

TEST(DescribeOutputJacks, InTheCommonCaseReadsTheKernelsRecordAndNoCodecFile) {
  RecordingSources sources;
  const ChosenOutput lowest{sources.cards[0], std::nullopt, PortKind::kNone};
  EXPECT_EQ(DescribeOutputJacks(sources.Sources(), lowest).size(), 2u);  // the first codec's
  // Without a port, the jack controls may tell; without a device, no PCM id, no codec file.
  EXPECT_EQ(sources.asked, (Asked{"pins 0,0", "pins 0,1", "jack controls 0"}));
}

TEST(DescribeOutputJacks, ReadsTheCodecFilesOnlyWhereTheRecordLeavesTheEndpointOpen) {
  // The server's device 2 on a card whose two codecs both have analog outputs: which of them
  // serves it is in their files. The port tells, so the jack controls are not asked.
  RecordingSources sources;
  const ChosenOutput speaker{sources.cards[0], 2, PortKind::kSpeaker};
  const std::vector<KSJACK_DESCRIPTION> jacks = DescribeOutputJacks(sources.Sources(), speaker);
  ASSERT_EQ(jacks.size(), 1u);
  EXPECT_EQ(sources.asked,
            (Asked{"pins 0,0", "pins 0,1", "pcm id 0,2", "codec file 0,0", "codec file 0,1"}));
}

TEST(DescribeOutputJacks, ReadsEachCodecFileOnceWhereThereIsNoRecord) {
  RecordingSources sources;
  sources.records.clear();  // a container without /sys
  const ChosenOutput device0{sources.cards[0], 0, PortKind::kLine};
  EXPECT_EQ(DescribeOutputJacks(sources.Sources(), device0).size(), 2u);
  EXPECT_EQ(sources.asked,
            (Asked{"pins 0,0", "codec file 0,0", "pins 0,1", "codec file 0,1", "pcm id 0,0"}));
}

// ALSA's default plays device 0. On the HD-Audio driver's own card every device is a codec's,
// and nothing more is read; on another (SOF's), its id is, and where it names an output none of
// the card's codecs has pins for (a SoundWire headphone jack beside an HDMI codec), there are no
// jacks.
TEST(DescribeOutputJacks, WhereAlsasDefaultPlaysDeviceZeroItsIdCanLeaveNoJacks) {
  RecordingSources hdAudio;
  const ChosenOutput deviceZero{hdAudio.cards[0], std::nullopt, PortKind::kNone, true};
  EXPECT_EQ(DescribeOutputJacks(hdAudio.Sources(), deviceZero).size(), 2u);
  EXPECT_EQ(hdAudio.asked, (Asked{"pins 0,0", "pins 0,1", "jack controls 0"}));

  RecordingSources soundWire;
  soundWire.cards = {{0, "sofsoundwire", true, {2}, "sof-soundwire"}};
  soundWire.records = {{2, {{{0x04, 0x18560010}, {0x06, 0x18560010}}, {}, {}}}};  // HDMI pins
  soundWire.files = {{2, {{{0x04, 0x18560010, 3}, {0x06, 0x18560010, 4}}, {}}}};
  soundWire.pcmId = "Jack Out (*)";
  const ChosenOutput headphones{soundWire.cards[0], std::nullopt, PortKind::kNone, true};
  EXPECT_TRUE(DescribeOutputJacks(soundWire.Sources(), headphones).empty());
  EXPECT_EQ(soundWire.asked, (Asked{"pins 0,2", "pcm id 0,0"}));
  // The same device 0 on the HD-Audio driver's card: an old HDMI codec's was "Codec Analog".
  soundWire.cards[0].driver = "HDA-Intel";
  const ChosenOutput hdmi{soundWire.cards[0], std::nullopt, PortKind::kNone, true};
  EXPECT_EQ(DescribeOutputJacks(soundWire.Sources(), hdmi).size(), 1u);

  // An SOF card whose device 0 is its HD-Audio codec's analog output, and one without an id.
  RecordingSources sof;
  sof.cards[0].driver = "sof-hda-dsp";
  sof.pcmId = "HDA Analog (*)";
  const ChosenOutput analog{sof.cards[0], std::nullopt, PortKind::kNone, true};
  EXPECT_EQ(DescribeOutputJacks(sof.Sources(), analog).size(), 2u);
  sof.pcmId = std::nullopt;
  EXPECT_EQ(DescribeOutputJacks(sof.Sources(), analog).size(), 2u);
}

TEST(DescribeOutputJacks, ReadsNothingForAnOutputWithoutACard) {
  RecordingSources sources;
  EXPECT_TRUE(DescribeOutputJacks(sources.Sources(), {std::nullopt, 0, PortKind::kNone}).empty());
  EXPECT_TRUE(sources.asked.empty());
}

}  // namespace
