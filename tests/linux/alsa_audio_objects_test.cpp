#include "alsa_audio_objects.h"

#include <gtest/gtest.h>

#include <optional>
#include <string>

#include "captured_output.h"
#include "endpoint_access.h"
#include "jack_report.h"
#include "temporary_tree.h"

namespace {

const std::string kFixtures = JACKREPORT_ASOUND_FIXTURES;

constexpr DefaultSink kNoServer{DefaultSink::Kind::kNoServer};

// `questions`, when given, counts how often the sound server was asked.
ComRef<IMMDeviceEnumerator> Enumerator(const std::string& tree,
                                       std::optional<std::string> alsaCard = std::nullopt,
                                       DefaultSink serverSink = kNoServer,
                                       int* questions = nullptr) {
  ComRef<IMMDeviceEnumerator> enumerator;
  const auto askSoundServer = [serverSink, questions] {
    if (questions != nullptr) ++*questions;
    return serverSink;
  };
  EXPECT_EQ(CreateAlsaDeviceEnumerator(tree.front() == '/' ? tree : kFixtures + "/" + tree,
                                       std::move(alsaCard), askSoundServer, IID_IMMDeviceEnumerator,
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

TEST(AlsaAudioLayer, HasNoJackDescriptionsWithoutCodecOutputs) {
  const CapturedRun run = Report(*Enumerator("usb-only").Get());
  EXPECT_EQ(run.out, "[Device Tolopoly API]\n");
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

  EXPECT_EQ(run.out, R"([Device Tolopoly API]
rear-mounted panel  1/8-inch(3.5mm) jack : Color( 0x00FF00 )
  FRONT_LEFT FRONT_RIGHT 
)");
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
         "[Device Tolopoly API]\n",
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
         "[Device Tolopoly API]\n",
         1},
        {"card the tree does not list",
         "laptop-and-hdmi",
         std::nullopt,
         {Kind::kAlsa, 6, 0},
         "[Device Tolopoly API]\n",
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
         R"([Device Tolopoly API]
  Generic analog connector : Color( 0x000000 )
  FRONT_LEFT FRONT_RIGHT 
Right-mounted panel  1/8-inch(3.5mm) jack : Color( 0x000000 )
  FRONT_LEFT FRONT_RIGHT 
)",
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
         "[Device Tolopoly API]\n  Generic analog connector : Color( 0x000000 )\n  FRONT_LEFT "
         "FRONT_RIGHT \n",
         1},
        {"the codec of device 0",
         "two-codecs",
         std::nullopt,
         {Kind::kAlsa, 0, 0},
         "[Device Tolopoly API]\nrear-mounted panel  1/8-inch(3.5mm) jack : Color( 0x00FF00 )\n  "
         "FRONT_LEFT FRONT_RIGHT \n",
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

TEST(AlsaAudioLayerWithSoundServer, HasNoDefaultEndpointWhenTheServerHasNoDefaultSink) {
  ComRef<IMMDevice> endpoint;
  EXPECT_EQ(GetDefaultRenderEndpoint(
                *Enumerator("laptop-and-hdmi", std::nullopt, {Kind::kNone}).Get(), endpoint),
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
