#include "audio_objects.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <filesystem>
#include <fstream>
#include <iostream>
#include <map>
#include <optional>
#include <string>

#include "captured_output.h"
#include "endpoint_access.h"
#include "headphones.h"
#include "jack_report.h"
#include "layer_values.h"
#include "proc_asound.h"
#include "sysfs_pins.h"
#include "temporary_tree.h"

namespace {

const std::string kFixtures = JACKREPORT_ASOUND_FIXTURES;

constexpr DefaultSink kNoServer{DefaultSink::Kind::kNoServer};

// The jack controls every card of a run has, and how often they were read.
struct CardJacks {
  std::vector<JackControl> controls;
  int* reads = nullptr;
};

// The kernel's record of the codecs' pins that a run reads, laid out as /sys/class/sound; by
// default none, as in a container without /sys. `codecFileReads`, when given, counts the codec
// files read.
struct SoundClass {
  std::string root = "/nonexistent";
  int* codecFileReads = nullptr;
};

// What ALSA's own configuration says of its default card, and how often it was asked.
struct AlsaDefault {
  std::optional<AlsaOutput> output;
  int* questions = nullptr;
};

// `questions`, when given, counts how often the sound server was asked.
ComRef<IMMDeviceEnumerator> Enumerator(const std::string& tree,
                                       std::optional<std::string> alsaCard = std::nullopt,
                                       DefaultSink serverSink = kNoServer, int* questions = nullptr,
                                       CardJacks jacks = {}, SoundClass soundClass = {},
                                       AlsaDefault alsaDefault = {}) {
  ComRef<IMMDeviceEnumerator> enumerator;
  const std::string root = tree.front() == '/' ? tree : kFixtures + "/" + tree;
  AudioSources sources;
  sources.readSoundCards = [root] { return ReadSoundCards(root); };
  sources.readPcmId = [root](unsigned card, unsigned device) {
    return ReadPcmId(root, card, device);
  };
  sources.readKernelPins = [soundClass](unsigned card, unsigned address) {
    return ReadKernelPins(soundClass.root, card, address);
  };
  sources.readCodecFile = [root, soundClass](unsigned card, unsigned address) {
    if (soundClass.codecFileReads != nullptr) ++*soundClass.codecFileReads;
    return ReadCodecFile(root, card, address);
  };
  sources.readJackControls = [jacks](unsigned) {
    if (jacks.reads != nullptr) ++*jacks.reads;
    return jacks.controls;
  };
  sources.askSoundServer = [serverSink, questions] {
    if (questions != nullptr) ++*questions;
    return ServerAnswer{serverSink};
  };
  // A configuration of the user's is there exactly where the test gives ALSA's answer.
  sources.readAlsaConfigurationFiles = [alsaDefault] {
    return AlsaConfigurationFiles{alsaDefault.output.has_value()};
  };
  sources.askAlsaConfiguration = [alsaDefault](const OutputOfDefinitions&) {
    if (alsaDefault.questions != nullptr) ++*alsaDefault.questions;
    return alsaDefault.output;
  };
  EXPECT_EQ(
      CreateAlsaDeviceEnumerator(std::move(alsaCard), std::move(sources), IID_IMMDeviceEnumerator,
                                 enumerator.ReleaseAndGetVoidAddressOf()),
      S_OK);
  return enumerator;
}

// The program's own walk and listing, from the enumerator on.
CapturedRun Report(IMMDeviceEnumerator& enumerator) {
  return CaptureRun([&] {
    ComRef<IMMDevice> endpoint;
    const HRESULT found = GetDefaultRenderEndpoint(enumerator, endpoint);
    if (FAILED(found)) return ReportEndpointFailure(EndpointStep::kGetDefaultEndpoint, found);
    return ReportEndpointJacks(*endpoint.Get());
  });
}

constexpr char kLaptopReport[] = R"([Device Tolopoly API]
  Generic analog connector : Color( 0x000000 )
  FRONT_LEFT FRONT_RIGHT 
front-mounted panel  1/8-inch(3.5mm) jack : Color( 0x000000 )
  FRONT_LEFT FRONT_RIGHT 
)";

constexpr char kHdmiReport[] = R"([Device Tolopoly API]
HDMI connector  Generic degital connector : Color( 0x000000 )
  
)";

constexpr char kHeaderAlone[] = "[Device Tolopoly API]\n";
// Two laptops' analog outputs: the internal speaker and the headphone jack on the right (the HP
// 242 G2; the ThinkPad T14s Gen 2 on the SOF driver).
constexpr char kSpeakerAndRightJackReport[] = R"([Device Tolopoly API]
  Generic analog connector : Color( 0x000000 )
  FRONT_LEFT FRONT_RIGHT 
Right-mounted panel  1/8-inch(3.5mm) jack : Color( 0x000000 )
  FRONT_LEFT FRONT_RIGHT 
)";
// A rear line out alone, and an internal speaker alone: each of the ThinkStation P520's two analog
// codecs (its ALC662 on device 0, its ALC233 on device 4, beside the front headphone jack).
constexpr char kRearLineOutReport[] = R"([Device Tolopoly API]
rear-mounted panel  1/8-inch(3.5mm) jack : Color( 0x00FF00 )
  FRONT_LEFT FRONT_RIGHT 
)";
constexpr char kSpeakerReport[] = R"([Device Tolopoly API]
  Generic analog connector : Color( 0x000000 )
  FRONT_LEFT FRONT_RIGHT 
)";

// The report of one HDMI port of the colour `rgb` (0xRRGGBB): the marked copies of the HDMI
// machines colour the ports they tell apart.
std::string PortReport(const char* rgb) {
  return std::string("[Device Tolopoly API]\nHDMI connector  Generic degital connector : Color( ") +
         rgb + " )\n  \n";
}

TEST(AlsaAudioLayer, ReportsTheRearJacksOfADesktop) {
  const CapturedRun run = Report(*Enumerator("desktop").Get());
  EXPECT_EQ(run.out, R"([Device Tolopoly API]
rear-mounted panel  1/8-inch(3.5mm) jack : Color( 0x00FF00 )
  FRONT_LEFT FRONT_RIGHT 
rear-mounted panel  1/8-inch(3.5mm) jack : Color( 0xFFA500 )
  FRONT_CENTER LOW_FREQUENCY 
rear-mounted panel  1/8-inch(3.5mm) jack : Color( 0x000000 )
  BACK_LEFT BACK_RIGHT 
rear-mounted panel  1/8-inch(3.5mm) jack : Color( 0x808080 )
  
)");
  EXPECT_EQ(run.err, "");
  EXPECT_EQ(run.status, 0);
}

TEST(AlsaAudioLayer, FollowsAlsaCard) {
  const CapturedRun firstCard = Report(*Enumerator("laptop-and-hdmi").Get());
  EXPECT_EQ(firstCard.out, kHdmiReport);
  EXPECT_EQ(firstCard.status, 0);
  for (const char* alsaCard : {"1", "PCH"}) {
    const CapturedRun named = Report(*Enumerator("laptop-and-hdmi", alsaCard).Get());
    EXPECT_EQ(named.out, kLaptopReport) << alsaCard;
    EXPECT_EQ(named.status, 0) << alsaCard;
  }
}

// ALSA's own default card decides only where neither ALSA_CARD nor a server does, and is asked
// only then.
TEST(AlsaAudioLayer, FollowsAlsasDefaultCardWithoutAServer) {
  int asked = 0;
  const AlsaDefault laptop{AlsaOutput{"1"}, &asked};
  EXPECT_EQ(
      Report(*Enumerator("laptop-and-hdmi", std::nullopt, kNoServer, nullptr, {}, {}, laptop).Get())
          .out,
      kLaptopReport);
  EXPECT_EQ(asked, 1);
  EXPECT_EQ(
      Report(*Enumerator("laptop-and-hdmi", "0", kNoServer, nullptr, {}, {}, laptop).Get()).out,
      kHdmiReport);
  for (const DefaultSink& sink :
       {DefaultSink{DefaultSink::Kind::kAlsa, 0, 3}, DefaultSink{DefaultSink::Kind::kNotAlsa}}) {
    Report(*Enumerator("laptop-and-hdmi", std::nullopt, sink, nullptr, {}, {}, laptop).Get());
  }
  EXPECT_EQ(asked, 1);
  // A card it names that is not there leaves the lowest card.
  EXPECT_EQ(Report(*Enumerator("laptop-and-hdmi", std::nullopt, kNoServer, nullptr, {}, {},
                               {AlsaOutput{"7"}, nullptr})
                        .Get())
                .out,
            kHdmiReport);
}

TEST(AlsaAudioLayer, HasNoJackDescriptionsWithoutCodecOutputs) {
  const CapturedRun run = Report(*Enumerator("usb-only").Get());
  EXPECT_EQ(run.out, kHeaderAlone);
  EXPECT_EQ(run.err, "");
  EXPECT_EQ(run.status, 0);
}

TEST(AlsaAudioLayer, HasNoDefaultEndpointWithoutACardThatPlays) {
  struct Case {
    const char* tree;
    std::optional<std::string> alsaCard;
  };
  for (const Case& c : {Case{"no-cards", std::nullopt}, Case{"capture-only", std::nullopt},
                        Case{"laptop-and-hdmi", "5"}, Case{"laptop-and-hdmi", "Nonesuch"},
                        Case{"missing-tree", std::nullopt}}) {
    ComRef<IMMDevice> endpoint;
    EXPECT_EQ(GetDefaultRenderEndpoint(*Enumerator(c.tree, c.alsaCard).Get(), endpoint), E_NOTFOUND)
        << c.tree;
    EXPECT_FALSE(endpoint);
  }
}

TEST(AlsaAudioLayer, SurvivesCodecFilesThatMakeNoSense) {
  TemporaryTree tree;
  tree.Write("cards", " 0 [PCH ]: HDA-Intel - PCH\n");
  tree.MakeFolder("card0/pcm0p");
  tree.Write("card0/codec#0", std::string(5000, '\0'));
  tree.Write("card0/codec#1", "Node 0x14 [Pin Complex]\n  Pin Default 0xnothex\n");
  tree.Write("card0/codec#2", "Node 0x14 [Pin Complex]\n  Pin Default 0x01014010");  // cut short
  const CapturedRun run = Report(*Enumerator(tree.Path()).Get());

  EXPECT_EQ(run.out, kRearLineOutReport);
  EXPECT_EQ(run.status, 0);
}

struct ServerCase {
  const char* name;
  const char* tree;
  std::optional<std::string> alsaCard;
  DefaultSink serverSink;
  std::string report;
  int questions;  // how often the server is asked
};
void PrintTo(const ServerCase& c, std::ostream* os) { *os << c.name; }

class AlsaAudioLayerWithSoundServer : public testing::TestWithParam<ServerCase> {};

TEST_P(AlsaAudioLayerWithSoundServer, ReportsTheOutputTheServerPlaysTo) {
  int questions = 0;
  const ServerCase& c = GetParam();
  SKIP_UNLESS_LAID_OUT(kFixtures + "/" + c.tree);
  const CapturedRun run = Report(*Enumerator(c.tree, c.alsaCard, c.serverSink, &questions).Get());
  EXPECT_EQ(run.out, c.report);
  EXPECT_EQ(run.err, "");
  EXPECT_EQ(run.status, 0);
  EXPECT_EQ(questions, c.questions);
}

using Kind = DefaultSink::Kind;
INSTANTIATE_TEST_SUITE_P(
    Sinks, AlsaAudioLayerWithSoundServer,
    testing::ValuesIn(std::vector<ServerCase>{
        {"analog card behind an HDMI one",
         "laptop-and-hdmi",
         std::nullopt,
         {Kind::kAlsa, 1, 0},
         kLaptopReport,
         1},
        {"HDMI device of a card with both",
         "desktop",
         std::nullopt,
         {Kind::kAlsa, 0, 3},
         kHdmiReport,
         1},
        {"S/PDIF device",
         "desktop",
         std::nullopt,
         {Kind::kAlsa, 0, 1},
         "[Device Tolopoly API]\nrear-mounted panel  RCA jack : Color( 0x000000 )\n  \n",
         1},
        {"HDMI device of a card without HDMI pins",
         "laptop-and-hdmi",
         std::nullopt,
         {Kind::kAlsa, 1, 7},
         kHeaderAlone,
         1},
        {"sink without a device",
         "laptop-and-hdmi",
         std::nullopt,
         {Kind::kAlsa, 1},
         kLaptopReport,
         1},
        {"sink that is no ALSA card",
         "laptop-and-hdmi",
         std::nullopt,
         {Kind::kNotAlsa},
         kHeaderAlone,
         1},
        {"card the tree does not list",
         "laptop-and-hdmi",
         std::nullopt,
         {Kind::kAlsa, 6, 0},
         kHeaderAlone,
         1},
        {"no server", "laptop-and-hdmi", std::nullopt, kNoServer, kHdmiReport, 1},
        // A notebook whose Intel HDMI codec has three ports (devices 3, 7 and 8), and its marked
        // copy, whose ports 7 and 8 are green and red.
        {"one port of three", "hdmi-ports", std::nullopt, {Kind::kAlsa, 0, 7}, kHdmiReport, 1},
        {"one port of three, no server", "hdmi-ports", std::nullopt, kNoServer, kHdmiReport, 1},
        {"the analog card beside it",
         "hdmi-ports",
         std::nullopt,
         {Kind::kAlsa, 1, 0},
         kSpeakerAndRightJackReport,
         1},
        {"port of device 3",
         "hdmi-ports-marked",
         std::nullopt,
         {Kind::kAlsa, 0, 3},
         kHdmiReport,
         1},
        {"port of device 7",
         "hdmi-ports-marked",
         std::nullopt,
         {Kind::kAlsa, 0, 7},
         PortReport("0x00FF00"),
         1},
        {"port of device 8",
         "hdmi-ports-marked",
         std::nullopt,
         {Kind::kAlsa, 0, 8},
         PortReport("0xFF0000"),
         1},
        {"ALSA_CARD: the first port", "hdmi-ports-marked", "0", kNoServer, kHdmiReport, 0},
        // A notebook whose NVIDIA card has four codecs of one port each (devices 3, 7, 8, 9),
        // and its marked copy, whose port 8 is blue.
        {"one codec's port", "nvidia-ports", std::nullopt, {Kind::kAlsa, 1, 8}, kHdmiReport, 1},
        {"the port of device 8",
         "nvidia-ports-marked",
         std::nullopt,
         {Kind::kAlsa, 1, 8},
         PortReport("0x0000FF"),
         1},
        {"the port of device 9",
         "nvidia-ports-marked",
         std::nullopt,
         {Kind::kAlsa, 1, 9},
         kHdmiReport,
         1},
        // Two analog codecs of one card: the second one's converter serves device 2.
        {"the codec of device 2",
         "two-codecs",
         std::nullopt,
         {Kind::kAlsa, 0, 2},
         kSpeakerReport,
         1},
        {"the codec of device 0",
         "two-codecs",
         std::nullopt,
         {Kind::kAlsa, 0, 0},
         kRearLineOutReport,
         1},
        {"ALSA_CARD wins and the server is not asked",
         "laptop-and-hdmi",
         "PCH",
         {Kind::kAlsa, 0, 3},
         kLaptopReport,
         0},
        {"empty ALSA_CARD leaves it to the server",
         "laptop-and-hdmi",
         "",
         {Kind::kAlsa, 1, 0},
         kLaptopReport,
         1},
    }));

// Recent machines, each card with the ids its driver gives its PCMs, every playback device the
// server's default sink in turn.
INSTANTIATE_TEST_SUITE_P(
    RecentMachines, AlsaAudioLayerWithSoundServer,
    testing::ValuesIn(std::vector<ServerCase>{
        // The second codec's converter serves device 4, "ALC233 Analog".
        {"dual codecs, device 0",
         "dual-codecs",
         std::nullopt,
         {Kind::kAlsa, 0, 0},
         kRearLineOutReport,
         1},
        {"dual codecs, device 4",
         "dual-codecs",
         std::nullopt,
         {Kind::kAlsa, 0, 4},
         kSpeakerReport,
         1},
        // SOF: no converter names a device; the PCMs' ids tell analog from HDMI.
        {"SOF, device 0",
         "sof-hda",
         std::nullopt,
         {Kind::kAlsa, 0, 0},
         kSpeakerAndRightJackReport,
         1},
        {"SOF, device 3", "sof-hda", std::nullopt, {Kind::kAlsa, 0, 3}, kHdmiReport, 1},
        {"SOF, device 4", "sof-hda", std::nullopt, {Kind::kAlsa, 0, 4}, kHdmiReport, 1},
        {"SOF, device 5", "sof-hda", std::nullopt, {Kind::kAlsa, 0, 5}, kHdmiReport, 1},
        {"SOF, deep buffer 31",
         "sof-hda",
         std::nullopt,
         {Kind::kAlsa, 0, 31},
         kSpeakerAndRightJackReport,
         1},
        // SoundWire: its analog codecs are no HD-Audio codecs; the HDMI codec is.
        {"SoundWire, jack out 0",
         "sof-soundwire",
         std::nullopt,
         {Kind::kAlsa, 0, 0},
         kHeaderAlone,
         1},
        {"SoundWire, speaker 2",
         "sof-soundwire",
         std::nullopt,
         {Kind::kAlsa, 0, 2},
         kHeaderAlone,
         1},
        {"SoundWire, HDMI 5", "sof-soundwire", std::nullopt, {Kind::kAlsa, 0, 5}, kHdmiReport, 1},
        {"SoundWire, HDMI 6", "sof-soundwire", std::nullopt, {Kind::kAlsa, 0, 6}, kHdmiReport, 1},
        {"SoundWire, HDMI 7", "sof-soundwire", std::nullopt, {Kind::kAlsa, 0, 7}, kHdmiReport, 1},
        // ALSA's default plays device 0, "Jack Out (*)", which no HD-Audio pin serves.
        {"SoundWire, no server: its own headphone jack", "sof-soundwire", std::nullopt, kNoServer,
         kHeaderAlone, 1},
    }));

// Real machines whose speakers, headphones or line outs are endpoints of their own, laid out
// whole from their reports; the sink's active port chooses among them, as Windows' default
// endpoint does, and without a port what plays with nothing plugged into the headphone jack is
// the endpoint.
struct PortCase {
  const char* name;
  const char* machine;
  DefaultSink serverSink;
  std::string report;
};
void PrintTo(const PortCase& c, std::ostream* os) { *os << c.name; }

class PortsOfRealMachines : public testing::TestWithParam<PortCase> {};

TEST_P(PortsOfRealMachines, ChooseTheOutputThatPlays) {
  const PortCase& c = GetParam();
  const std::string machine = JACKREPORT_FIXTURE_TREES "/machines/" + std::string(c.machine);
  SKIP_UNLESS_LAID_OUT(machine);
  const CapturedRun run = Report(*Enumerator(machine, std::nullopt, c.serverSink).Get());
  EXPECT_EQ(run.out, c.report);
  EXPECT_EQ(run.status, 0);
}

constexpr char kYogaC930[] = "alc298-kbl-hdmi-legacy--lenovo-yoga-c930-13ikb";
constexpr char kRogStrix[] = "alc294-hda-generic-amd-nvidia--asus-rog-strix-g713pv";
constexpr char kP520[] = "alc662-alc233-dualcodecs--lenovo-thinkstation-p520";
constexpr char kH470m[] = "alc233-rkl-hdmi-legacy--asrock-h470m-stx";
constexpr char kAcer[] = "alc888-acer-aspire-5739g";
constexpr char kG555[] = "cx20585-lenovo-g555";
constexpr PortKind kSpeakers = PortKind::kSpeaker;
constexpr PortKind kHeadphones = PortKind::kHeadphones;
constexpr PortKind kLine = PortKind::kLine;
constexpr PortKind kNoKind = PortKind::kNone;

std::string JackReport(const char* place, const char* connector, const char* rgb) {
  return std::string("[Device Tolopoly API]\n") + place + "  " + connector + " : Color( " + rgb +
         " )\n  FRONT_LEFT FRONT_RIGHT \n";
}
const std::string kJack = "1/8-inch(3.5mm) jack";
const std::string kRightHeadphones = JackReport("Right-mounted panel", kJack.c_str(), "0x000000");
const std::string kLeftHeadphones = JackReport("Left-mounted panel", kJack.c_str(), "0x000000");
const std::string kFrontHeadphones = JackReport("front-mounted panel", kJack.c_str(), "0x000000");
// The Acer's three speakers and headphone jack: one association, the jack of sequence 15.
constexpr char kAcerReport[] = R"([Device Tolopoly API]
ATAPI connector  ATAPI internal connector : Color( 0x000000 )
  FRONT_LEFT FRONT_RIGHT 
ATAPI connector  ATAPI internal connector : Color( 0x000000 )
  FRONT_CENTER LOW_FREQUENCY 
ATAPI connector  ATAPI internal connector : Color( 0x000000 )
  BACK_LEFT BACK_RIGHT 
Left-mounted panel  1/8-inch(3.5mm) jack : Color( 0x000000 )
  FRONT_LEFT FRONT_RIGHT 
)";

DefaultSink Sink(unsigned card, unsigned device, PortKind port) {
  return {Kind::kAlsa, card, device, port};
}

INSTANTIATE_TEST_SUITE_P(
    Ports, PortsOfRealMachines,
    testing::ValuesIn(std::vector<PortCase>{
        // Headphone jack association 1, speaker association 4.
        {"Yoga C930, no port: the speaker", kYogaC930, Sink(0, 0, kNoKind), kSpeakerReport},
        {"Yoga C930, no server: the speaker", kYogaC930, kNoServer, kSpeakerReport},
        {"Yoga C930, speaker port", kYogaC930, Sink(0, 0, kSpeakers), kSpeakerReport},
        {"Yoga C930, headphones port", kYogaC930, Sink(0, 0, kHeadphones), kRightHeadphones},
        {"Yoga C930, a line port it lacks", kYogaC930, Sink(0, 0, kLine), kSpeakerReport},
        // Speaker association 1, headphone jack 2, on the analog card after the HDMI one.
        {"ROG Strix, no port", kRogStrix, Sink(1, 0, kNoKind), kSpeakerReport},
        {"ROG Strix, headphones port", kRogStrix, Sink(1, 0, kHeadphones), kLeftHeadphones},
        {"ROG Strix, speaker port", kRogStrix, Sink(1, 0, kSpeakers), kSpeakerReport},
        // The ALC233 on device 4: speaker 1, front headphones 2; the ALC662 on device 0 has a rear
        // line out alone, so another codec's headphones offered on device 0 are not its own.
        {"P520 device 4, no port", kP520, Sink(0, 4, kNoKind), kSpeakerReport},
        {"P520 device 4, headphones port", kP520, Sink(0, 4, kHeadphones), kFrontHeadphones},
        {"P520 device 0, headphones port", kP520, Sink(0, 0, kHeadphones), kRearLineOutReport},
        {"P520 device 0, line port", kP520, Sink(0, 0, kLine), kRearLineOutReport},
        // A desktop: front headphones association 1 (sequence 15), rear line out 2.
        {"H470M, no port: the line out", kH470m, Sink(0, 0, kNoKind), kRearLineOutReport},
        {"H470M, no server: the line out", kH470m, kNoServer, kRearLineOutReport},
        {"H470M, headphones port", kH470m, Sink(0, 0, kHeadphones), kFrontHeadphones},
        {"H470M, line port", kH470m, Sink(0, 0, kLine), kRearLineOutReport},
        {"H470M, a speaker port it lacks", kH470m, Sink(0, 0, kSpeakers), kRearLineOutReport},
        // Speakers and a headphone jack of sequence 15 in one association: one endpoint.
        {"Acer, no port", kAcer, Sink(0, 0, kNoKind), kAcerReport},
        {"Acer, headphones port", kAcer, Sink(0, 0, kHeadphones), kAcerReport},
        {"Acer, speaker port", kAcer, Sink(0, 0, kSpeakers), kAcerReport},
        // Headphone jack and speaker each of association 15, the jack's node first.
        {"G555, no port: the speaker", kG555, Sink(0, 0, kNoKind),
         JackReport("front-mounted panel", "Generic analog connector", "0x000000")},
        {"G555, headphones port", kG555, Sink(0, 0, kHeadphones), kFrontHeadphones},
    }));

// A card's jack controls as lay_out_fixtures.py wrote them from its machine's report: a line
// each, "on" or "off", the index and the name.
std::vector<JackControl> ReadJackControlsFile(const std::filesystem::path& path) {
  std::ifstream file(path);
  std::vector<JackControl> controls;
  std::string state, name;
  unsigned index = 0;
  while (file >> state >> index && std::getline(file >> std::ws, name)) {
    controls.push_back({name, index, state == "on"});
  }
  return controls;
}

CardJacks Plugged(std::vector<JackControl> controls, int* reads = nullptr) {
  return {std::move(controls), reads};
}

// Without a port to tell, the card's jack controls say whether headphones are plugged in: every
// real machine whose report gives its cards' jack controls, each card of a headphone jack control
// as ALSA_CARD names it (no server asked) and as a sink without ports, with its controls as
// reported, with each headphone jack alone plugged in, and with none: the headphones' endpoint
// exactly when one is.
TEST(JackControlsOfRealMachines, ChooseTheHeadphonesExactlyWhenPluggedIn) {
  const std::filesystem::path root = JACKREPORT_FIXTURE_TREES "/jack-controls";
  SKIP_UNLESS_LAID_OUT(root);
  int cardsWithHeadphoneJacks = 0;
  for (const auto& folder : std::filesystem::directory_iterator(root)) {
    const std::string machine =
        JACKREPORT_FIXTURE_TREES "/machines/" + folder.path().filename().string();
    for (const auto& file : std::filesystem::directory_iterator(folder)) {
      const unsigned card =
          static_cast<unsigned>(std::stoul(file.path().filename().string().substr(4)));
      const std::vector<JackControl> reported = ReadJackControlsFile(file.path());
      std::vector<std::size_t> headphoneJacks;
      for (std::size_t i = 0; i < reported.size(); ++i) {
        JackControl plugged = reported[i];
        plugged.on = true;
        if (!PluggedHeadphones({plugged}).empty()) headphoneJacks.push_back(i);
      }
      if (headphoneJacks.empty()) continue;
      ++cardsWithHeadphoneJacks;

      std::vector<std::vector<JackControl>> states = {reported};
      std::vector<JackControl> none = reported;
      for (const std::size_t i : headphoneJacks) none[i].on = false;
      states.push_back(none);
      for (const std::size_t i : headphoneJacks) {
        states.push_back(none);
        states.back()[i].on = true;
      }
      const std::string cardName = std::to_string(card);
      const DefaultSink noPorts{Kind::kAlsa, card, 0, kNoKind};
      const DefaultSink headphonesPort{Kind::kAlsa, card, 0, kHeadphones};
      const std::string unplugged = Report(*Enumerator(machine, cardName).Get()).out;
      const std::string unpluggedSink =
          Report(*Enumerator(machine, std::nullopt, noPorts).Get()).out;
      const std::string headphones =
          Report(*Enumerator(machine, std::nullopt, {Kind::kAlsa, card, std::nullopt, kHeadphones})
                      .Get())
              .out;
      const std::string headphonesSink =
          Report(*Enumerator(machine, std::nullopt, headphonesPort).Get()).out;
      for (std::size_t state = 0; state < states.size(); ++state) {
        SCOPED_TRACE(machine + ", card " + cardName + ", state " + std::to_string(state));
        const bool plugged = !PluggedHeadphones(states[state]).empty();
        const CapturedRun noServer = Report(
            *Enumerator(machine, cardName, kNoServer, nullptr, Plugged(states[state])).Get());
        // Where ALSA's device 0 is served by none of the card's codecs (a SoundWire laptop's
        // headphones beside an HDMI codec), no jack changes that.
        EXPECT_EQ(noServer.out,
                  unplugged == kHeaderAlone ? kHeaderAlone : (plugged ? headphones : unplugged));
        EXPECT_EQ(noServer.status, 0);
        const CapturedRun sinkWithoutPorts = Report(
            *Enumerator(machine, std::nullopt, noPorts, nullptr, Plugged(states[state])).Get());
        EXPECT_EQ(sinkWithoutPorts.out, plugged ? headphonesSink : unpluggedSink);
      }
    }
  }
  EXPECT_GT(cardsWithHeadphoneJacks, 0)
      << "no real machine's report gives a headphone jack control";
}

TEST(JackControlsOfRealMachines, AreReadOnlyWhereNoPortTellsForAnAnalogOutput) {
  const std::string h470m = JACKREPORT_FIXTURE_TREES "/machines/" + std::string(kH470m);
  SKIP_UNLESS_LAID_OUT(h470m);
  // As its report was taken: its front headphones in, which play, not its rear line out.
  const std::vector<JackControl> reported = ReadJackControlsFile(
      JACKREPORT_FIXTURE_TREES "/jack-controls/" + std::string(kH470m) + "/card0");
  int reads = 0;
  EXPECT_EQ(
      Report(*Enumerator(h470m, std::nullopt, kNoServer, nullptr, Plugged(reported, &reads)).Get())
          .out,
      kFrontHeadphones);
  EXPECT_EQ(
      Report(*Enumerator(h470m, "0", kNoServer, nullptr, Plugged(reported, &reads)).Get()).out,
      kFrontHeadphones);
  EXPECT_EQ(reads, 2);
  // A port that tells, or a digital output, reads nothing.
  const DefaultSink linePort = Sink(0, 0, kLine);
  const DefaultSink hdmi = Sink(0, 3, kNoKind);
  EXPECT_EQ(
      Report(*Enumerator(h470m, std::nullopt, linePort, nullptr, Plugged(reported, &reads)).Get())
          .out,
      kRearLineOutReport);
  EXPECT_EQ(Report(*Enumerator(h470m, std::nullopt, hdmi, nullptr, Plugged(reported, &reads)).Get())
                .status,
            0);
  EXPECT_EQ(reads, 2);
}

// The SOF card's codecs in a tree of `pcmInfo` files, by device.
void LayOutSofCard(const TemporaryTree& tree, const std::map<unsigned, std::string>& pcmInfo) {
  tree.Write("cards", " 0 [sofhdadsp      ]: sof-hda-dsp - sof-hda-dsp\n");
  for (const char* codec : {"codec#0", "codec#2"}) {
    std::ifstream file(kFixtures + "/sof-hda/card0/" + codec, std::ios::binary);
    tree.Write(std::string("card0/") + codec,
               std::string(std::istreambuf_iterator<char>(file), {}));
  }
  for (const auto& [device, info] : pcmInfo) {
    tree.Write("card0/pcm" + std::to_string(device) + "p/info", info);
  }
}

// Every real machine whose report holds the kernel's record of its codecs' pins, laid out as
// /sys/class/sound: each card as ALSA_CARD names it (no server), and each of its playback
// devices' sinks with each kind of port, described as the machine's tree whose codec files hold
// the pins the kernel uses, read without that record. Without a PCM device named, no codec file
// is read; how many sinks still need one is printed.
TEST(KernelPinsOfRealMachines, DescribeThePinsTheKernelUses) {
  const std::filesystem::path root = JACKREPORT_FIXTURE_TREES "/sound-class";
  SKIP_UNLESS_LAID_OUT(root);
  int machines = 0, sinks = 0, sinksReadingAFile = 0, filesRead = 0;
  for (const auto& folder : std::filesystem::directory_iterator(root)) {
    const std::string name = folder.path().filename().string();
    const std::string machine = JACKREPORT_FIXTURE_TREES "/machines/" + name;
    const std::string kernelPins = JACKREPORT_FIXTURE_TREES "/kernel-pins/" + name;
    ++machines;
    for (const SoundCard& card : ReadSoundCards(machine)) {
      const std::string cardName = std::to_string(card.number);
      SCOPED_TRACE(name + ", card " + cardName);
      int reads = 0;
      const SoundClass soundClass{folder.path().string(), &reads};
      const CapturedRun noServer =
          Report(*Enumerator(machine, cardName, kNoServer, nullptr, {}, soundClass).Get());
      const CapturedRun expected = Report(*Enumerator(kernelPins, cardName).Get());
      EXPECT_EQ(noServer.out, expected.out);
      EXPECT_EQ(noServer.status, expected.status);
      const bool everyCodecRecorded = std::all_of(
          card.codecAddresses.begin(), card.codecAddresses.end(), [&](unsigned address) {
            return ReadKernelPins(soundClass.root, card.number, address).has_value();
          });
      if (everyCodecRecorded) {
        EXPECT_EQ(reads, 0);
      }

      const std::filesystem::path cardFolder = machine + "/card" + cardName;
      for (const auto& entry : std::filesystem::directory_iterator(cardFolder)) {
        const std::string pcm = entry.path().filename().string();
        if (pcm.rfind("pcm", 0) != 0 || pcm.back() != 'p') continue;
        const unsigned device = static_cast<unsigned>(std::stoul(pcm.substr(3)));
        for (const PortKind port : {kNoKind, kSpeakers, kHeadphones, kLine}) {
          SCOPED_TRACE("device " + std::to_string(device) + ", port " +
                       std::to_string(static_cast<int>(port)));
          const DefaultSink sink{Kind::kAlsa, card.number, device, port};
          reads = 0;
          const CapturedRun run =
              Report(*Enumerator(machine, std::nullopt, sink, nullptr, {}, soundClass).Get());
          const CapturedRun want = Report(*Enumerator(kernelPins, std::nullopt, sink).Get());
          EXPECT_EQ(run.out, want.out);
          EXPECT_EQ(run.status, want.status);
          ++sinks;
          sinksReadingAFile += reads > 0;
          filesRead += reads;
        }
      }
    }
  }
  EXPECT_GT(machines, 0) << "no real machine's report holds the kernel's record of its pins";
  std::cout << machines << " machines; of " << sinks << " sinks (device and port), "
            << sinksReadingAFile << " read a codec file (" << filesRead << " files in all)\n";
}

// The HP Pavilion x360 14: its BIOS leaves pin 0x17 unconnected, the driver makes it a speaker,
// and its owner retasked both speaker pins into one association. The kernel plays two speakers;
// its codec file's registers show one.
TEST(KernelPinsOfRealMachines, FollowTheDriverAndTheUsersRetasking) {
  constexpr char kPavilion[] = "alc295-kbl-hdmi-legacy--hp-pavilion-x360-14-cd0xxx";
  const std::string machine = JACKREPORT_FIXTURE_TREES "/machines/" + std::string(kPavilion);
  SKIP_UNLESS_LAID_OUT(machine);
  const SoundClass soundClass{JACKREPORT_FIXTURE_TREES "/sound-class/" + std::string(kPavilion)};
  EXPECT_EQ(
      Report(*Enumerator(machine, std::nullopt, kNoServer, nullptr, {}, soundClass).Get()).out,
      R"([Device Tolopoly API]
  Generic analog connector : Color( 0x000000 )
  FRONT_LEFT FRONT_RIGHT 
  Generic analog connector : Color( 0x000000 )
  FRONT_CENTER LOW_FREQUENCY 
)");
  EXPECT_EQ(Report(*Enumerator(machine).Get()).out, kSpeakerReport);
}

TEST(AlsaAudioLayerWithSoundServer, NumbersDevicesAsTheHdAudioDriverWithoutAPcmId) {
  // SOF's PCM 4 is an HDMI port, 31 analog; the HD-Audio driver's numbering says the opposite,
  // and decides when the id cannot be had.
  SKIP_UNLESS_LAID_OUT(kFixtures + "/sof-hda");
  const std::map<unsigned, std::string> pcmInfos[] = {
      {},  // no info files at all
      {{4, ""}, {31, ""}},
      {{4, "card: 0\ndevice: 4\nname: HDMI2 (*)\n"}, {31, "card: 0\nid:HDA Analog\n"}},
      {{4, "id: \n"}, {31, "id: \r\n"}},
  };
  for (const auto& pcmInfo : pcmInfos) {
    SCOPED_TRACE(pcmInfo.empty() ? "no files" : pcmInfo.begin()->second);
    TemporaryTree tree;
    LayOutSofCard(tree, pcmInfo);
    EXPECT_EQ(Report(*Enumerator(tree.Path(), std::nullopt, {Kind::kAlsa, 0, 4}).Get()).out,
              kSpeakerAndRightJackReport);
    EXPECT_EQ(Report(*Enumerator(tree.Path(), std::nullopt, {Kind::kAlsa, 0, 31}).Get()).out,
              kHdmiReport);
  }
}

TEST(AlsaAudioLayerWithSoundServer, ReadsThePcmIdOfTheSinksOwnDeviceOnly) {
  SKIP_UNLESS_LAID_OUT(kFixtures + "/sof-hda");
  TemporaryTree tree;
  // The first id line counts, after a line far longer than any real one; an id is read by its
  // first 4 KiB, like any line, so words beyond them say nothing.
  const std::string longLine(70000, 'x');
  LayOutSofCard(tree,
                {{4, longLine + "\nid: HDMI2 (*)\nid: x\n"}, {31, "id: " + longLine + " HDMI\n"}});
  EXPECT_EQ(Report(*Enumerator(tree.Path(), std::nullopt, {Kind::kAlsa, 0, 4}).Get()).out,
            kHdmiReport);
  EXPECT_EQ(Report(*Enumerator(tree.Path(), std::nullopt, {Kind::kAlsa, 0, 31}).Get()).out,
            kSpeakerAndRightJackReport);
  // The capture device of the same number, and other cards' files, say nothing of it.
  tree.Write("card0/pcm5c/info", "id: HDMI5 (*)\n");
  tree.Write("card1/pcm5p/info", "id: HDMI5 (*)\n");
  EXPECT_EQ(Report(*Enumerator(tree.Path(), std::nullopt, {Kind::kAlsa, 0, 5}).Get()).out,
            kSpeakerAndRightJackReport);
}

TEST(AlsaAudioLayerWithSoundServer, HasNoJacksForAModemsDevice) {
  TemporaryTree tree;
  tree.Write("cards", " 0 [PCH            ]: HDA-Intel - HDA Intel PCH\n");
  tree.Write("card0/codec#0",
             "Node 0x02 [Audio Output] wcaps 0x41d: Stereo Amp-Out\n"
             "  Device: name=\"Generic Modem\", type=\"Modem\", device=6\n"
             "Node 0x14 [Pin Complex] wcaps 0x40058d: Stereo Amp-Out\n"
             "  Pin Default 0x01014010: [Jack] Line Out at Ext Rear\n");
  // The converter's type says it first, whatever the id; a modem codec's PCM, of no converter,
  // is told by its id (real ones are "Si3054 Modem").
  tree.Write("card0/pcm6p/info", "id: Generic Analog\n");
  tree.Write("card0/pcm5p/info", "id: Si3054 Modem\n");
  tree.Write("card0/pcm2p/info", "id: Generic Analog\n");
  for (const unsigned modem : {6u, 5u}) {
    const CapturedRun run =
        Report(*Enumerator(tree.Path(), std::nullopt, {Kind::kAlsa, 0, modem}).Get());
    EXPECT_EQ(run.out, kHeaderAlone) << "device " << modem;
    EXPECT_EQ(run.status, 0) << "device " << modem;
  }
  EXPECT_EQ(Report(*Enumerator(tree.Path(), std::nullopt, {Kind::kAlsa, 0, 2}).Get()).out,
            kRearLineOutReport);
}

TEST(AlsaAudioLayerWithSoundServer, HasNoDefaultEndpointWhenTheServerHasNoDefaultSink) {
  ComRef<IMMDevice> endpoint;
  EXPECT_EQ(
      GetDefaultRenderEndpoint(
          *Enumerator("laptop-and-hdmi", std::nullopt, {Kind::kNoDefaultSink}).Get(), endpoint),
      E_NOTFOUND);
  EXPECT_FALSE(endpoint);
}

// The objects behave as COM objects must: one identity, true counts, nothing that the caller
// does not ask for.
TEST(AlsaAudioLayer, ObjectsAnswerAsComObjects) {
  ComRef<IMMDeviceEnumerator> enumerator = Enumerator("desktop");
  ComRef<IUnknown> identity;
  ASSERT_EQ(enumerator->QueryInterface(IID_IUnknown, identity.ReleaseAndGetVoidAddressOf()), S_OK);
  EXPECT_EQ(enumerator->AddRef(), 3u);
  EXPECT_EQ(enumerator->Release(), 2u);

  void* nothing = &nothing;
  EXPECT_EQ(enumerator->QueryInterface(IID_IPart, &nothing), E_NOINTERFACE);
  EXPECT_EQ(nothing, nullptr);

  ComRef<IMMDevice> endpoint;
  EXPECT_EQ(
      enumerator->GetDefaultAudioEndpoint(eCapture, eConsole, endpoint.ReleaseAndGetAddressOf()),
      E_NOTFOUND);
  ASSERT_EQ(
      enumerator->GetDefaultAudioEndpoint(eRender, eMultimedia, endpoint.ReleaseAndGetAddressOf()),
      S_OK);

  ComRef<IDeviceTopology> topology;
  ASSERT_EQ(endpoint->Activate(IID_IDeviceTopology, CLSCTX_INPROC_SERVER, nullptr,
                               topology.ReleaseAndGetVoidAddressOf()),
            S_OK);
  UINT connectors = 0;
  EXPECT_EQ(topology->GetConnectorCount(&connectors), S_OK);
  EXPECT_EQ(connectors, 1u);
  ComRef<IConnector> connector;
  EXPECT_EQ(topology->GetConnector(1, connector.ReleaseAndGetAddressOf()), E_INVALIDARG);
  ASSERT_EQ(topology->GetConnector(0, connector.ReleaseAndGetAddressOf()), S_OK);

  ComRef<IConnector> adapterConnector;
  ASSERT_EQ(connector->GetConnectedTo(adapterConnector.ReleaseAndGetAddressOf()), S_OK);
  ComRef<IPart> part;
  ASSERT_EQ(adapterConnector->QueryInterface(IID_IPart, part.ReleaseAndGetVoidAddressOf()), S_OK);
  // The part and the connector are one object.
  ComRef<IUnknown> fromPart, fromConnector;
  part->QueryInterface(IID_IUnknown, fromPart.ReleaseAndGetVoidAddressOf());
  adapterConnector->QueryInterface(IID_IUnknown, fromConnector.ReleaseAndGetVoidAddressOf());
  EXPECT_EQ(fromPart.Get(), fromConnector.Get());

  ComRef<IKsJackDescription> jacks;
  EXPECT_EQ(
      part->Activate(CLSCTX_INPROC_SERVER, IID_IDeviceTopology, jacks.ReleaseAndGetVoidAddressOf()),
      E_NOINTERFACE);
  ASSERT_EQ(part->Activate(CLSCTX_INPROC_SERVER, IID_IKsJackDescription,
                           jacks.ReleaseAndGetVoidAddressOf()),
            S_OK);
  KSJACK_DESCRIPTION jack{};
  EXPECT_EQ(jacks->GetJackDescription(4, &jack), E_INVALIDARG);
  EXPECT_EQ(jacks->GetJackDescription(0, &jack), S_OK);
  EXPECT_EQ(jack.Color, 0x00FF00u);
}

TEST(CoCreateInstance, CreatesOnlyTheDeviceEnumerator) {
  ComRef<IMMDeviceEnumerator> enumerator;
  EXPECT_EQ(CoCreateInstance(CLSID_MMDeviceEnumerator, nullptr, CLSCTX_INPROC_SERVER,
                             IID_IMMDeviceEnumerator, enumerator.ReleaseAndGetVoidAddressOf()),
            S_OK);
  EXPECT_TRUE(enumerator);

  ComRef<IUnknown> other;
  EXPECT_EQ(CoCreateInstance(IID_IPart, nullptr, CLSCTX_INPROC_SERVER, IID_IUnknown,
                             other.ReleaseAndGetVoidAddressOf()),
            REGDB_E_CLASSNOTREG);
  EXPECT_EQ(CoCreateInstance(CLSID_MMDeviceEnumerator, enumerator.Get(), CLSCTX_INPROC_SERVER,
                             IID_IUnknown, other.ReleaseAndGetVoidAddressOf()),
            static_cast<HRESULT>(0x80040110));  // CLASS_E_NOAGGREGATION
  EXPECT_EQ(CoCreateInstance(CLSID_MMDeviceEnumerator, nullptr, CLSCTX_INPROC_SERVER, IID_IPart,
                             other.ReleaseAndGetVoidAddressOf()),
            E_NOINTERFACE);
  EXPECT_FALSE(other);
}

}  // namespace
