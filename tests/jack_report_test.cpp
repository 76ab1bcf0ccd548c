/*
 * Runs the jack report against a fake audio device and compares its output text, error text and
 * exit status with exact expectations. Each device test sets up the fake's jacks or failures
 * first, then runs the report once per device, and afterwards reads back from the same fake which
 * jack indexes were asked for and whether all its objects were released. Failures found while
 * walking to the jacks share one parameterized test. The last two tests need no device, because
 * they pass a failed step and its code straight to the failure reporter.
 */
#include "jack_report.h"

#include <gtest/gtest.h>

#include <functional>
#include <string>
#include <vector>

#include "captured_output.h"
#include "fake_audio.h"

namespace {

// The last value is a channel mask, one bit per speaker name: 0x3 prints FRONT_LEFT FRONT_RIGHT,
// 0x3F sets six bits and prints six names, and 0x0 leaves only the indent.
const std::vector<KSJACK_DESCRIPTION> kThreeJacks = {
    Jack(eGeoLocRear, eConnType3Point5mm, 0x00FF00, 0x3),
    Jack(eGeoLocFront, eConnType3Point5mm, 0xFFC0CB, 0x0),
    Jack(eGeoLocHDMI, eConnTypeOtherDigital, 0x000000, 0x3F),
};

CapturedRun Report(FakeAudioDevice& device) {
  return CaptureRun([&] { return ReportEndpointJacks(device.endpoint); });
}

TEST(ReportEndpointJacks, ListsEveryJackInIndexOrder) {
  FakeAudioDevice device;
  device.jackDescription.jacks = kThreeJacks;

  const CapturedRun run = Report(device);

  // Trailing spaces count here: a space follows each channel name, and the jack with mask 0x0
  // still gets a line of two spaces.
  EXPECT_EQ(run.out, R"([Device Tolopoly API]
rear-mounted panel  1/8-inch(3.5mm) jack : Color( 0x00FF00 )
  FRONT_LEFT FRONT_RIGHT 
front-mounted panel  1/8-inch(3.5mm) jack : Color( 0xFFC0CB )
  
HDMI connector  Generic degital connector : Color( 0x000000 )
  FRONT_LEFT FRONT_RIGHT BACK_LEFT BACK_RIGHT FRONT_CENTER LOW_FREQUENCY 
)");
  EXPECT_EQ(run.err, "");
  EXPECT_EQ(run.status, 0);
  EXPECT_EQ(device.jackDescription.askedIndexes, (std::vector<UINT>{0, 1, 2}));
  device.ExpectAllReleased();
}

TEST(ReportEndpointJacks, ListsASingleJack) {
  FakeAudioDevice device;
  device.jackDescription.jacks = {kThreeJacks[0]};

  const CapturedRun run = Report(device);

  EXPECT_EQ(run.out, R"([Device Tolopoly API]
rear-mounted panel  1/8-inch(3.5mm) jack : Color( 0x00FF00 )
  FRONT_LEFT FRONT_RIGHT 
)");
  EXPECT_EQ(run.status, 0);
  device.ExpectAllReleased();
}

TEST(ReportEndpointJacks, WritesTheHeaderAloneForNoJacks) {
  FakeAudioDevice zeroJacks;
  FakeAudioDevice noJackDescription;
  // An adapter part that answers E_NOINTERFACE counts as having no jacks, so the run still
  // succeeds with status 0.
  noJackDescription.adapterPart.activateAnswer = Answer::Fail(E_NOINTERFACE);

  for (FakeAudioDevice* device : {&zeroJacks, &noJackDescription}) {
    const CapturedRun run = Report(*device);
    EXPECT_EQ(run.out, "[Device Tolopoly API]\n");
    EXPECT_EQ(run.err, "");
    EXPECT_EQ(run.status, 0);
    device->ExpectAllReleased();
  }
}

TEST(ReportEndpointJacks, FailsWhenTheJacksCannotBeCounted) {
  FakeAudioDevice device;
  device.jackDescription.jacks = kThreeJacks;
  // The jacks stay in place, so the empty list of asked indexes shows that a failed count ends the
  // run before any jack is read.
  device.jackDescription.countResult = E_FAIL;

  const CapturedRun run = Report(device);

  EXPECT_EQ(run.out, "[Device Tolopoly API]\n");
  EXPECT_EQ(run.err, "jackreport: cannot count the jacks (0x80004005)\n");
  EXPECT_EQ(run.status, 1);
  EXPECT_TRUE(device.jackDescription.askedIndexes.empty());
  device.ExpectAllReleased();
}

TEST(ReportEndpointJacks, StopsAtAJackWhoseDescriptionFails) {
  FakeAudioDevice device;
  device.jackDescription.jacks = kThreeJacks;
  device.jackDescription.failingIndex = 1;
  device.jackDescription.descriptionResult = E_OUTOFMEMORY;

  const CapturedRun run = Report(device);

  // Jack 0 stays in the output, while jack 1 leaves no partial line and jack 2 is never asked for.
  EXPECT_EQ(run.out, R"([Device Tolopoly API]
rear-mounted panel  1/8-inch(3.5mm) jack : Color( 0x00FF00 )
  FRONT_LEFT FRONT_RIGHT 
)");
  EXPECT_EQ(run.err, "jackreport: cannot read the description of jack 1 (0x8007000E)\n");
  EXPECT_EQ(run.status, 1);
  EXPECT_EQ(device.jackDescription.askedIndexes, (std::vector<UINT>{0, 1}));
  device.ExpectAllReleased();
}

struct WalkFailure {
  std::function<void(FakeAudioDevice&)> breakDevice;
  std::string message;
};

// GoogleTest finds this by argument-dependent lookup, so it must stay in the namespace of
// WalkFailure.
void PrintTo(const WalkFailure& failure, std::ostream* os) { *os << failure.message; }

class ReportEndpointJacksWalkFailure : public testing::TestWithParam<WalkFailure> {};

TEST_P(ReportEndpointJacksWalkFailure, WritesTheHeaderThenNamesTheFailure) {
  FakeAudioDevice device;
  device.jackDescription.jacks = kThreeJacks;
  GetParam().breakDevice(device);

  const CapturedRun run = Report(device);

  EXPECT_EQ(run.out, "[Device Tolopoly API]\n");
  EXPECT_EQ(run.err, GetParam().message);
  EXPECT_EQ(run.status, 1);
  device.ExpectAllReleased();
}

// The cases follow the order of the walk, from endpoint to adapter part. In the last one the call
// succeeds but yields no object, which is reported as 0x80004003 (E_POINTER).
INSTANTIATE_TEST_SUITE_P(
    EachStep, ReportEndpointJacksWalkFailure,
    testing::ValuesIn(std::vector<WalkFailure>{
        {[](FakeAudioDevice& d) { d.endpoint.activateAnswer = Answer::Fail(E_NOINTERFACE); },
         "jackreport: the audio output device has no device topology (0x80004002)\n"},
        {[](FakeAudioDevice& d) { d.topology.connectors.clear(); },
         "jackreport: the audio output device has no connector (0x80070057)\n"},
        {[](FakeAudioDevice& d) {
           d.endpointConnector.connectedToAnswer = Answer::Fail(E_NOTFOUND);
         },
         "jackreport: nothing is connected to the audio output device's connector (0x80070490)\n"},
        {[](FakeAudioDevice& d) { d.adapterConnector.partAnswer = Answer::SucceedEmpty(); },
         "jackreport: the audio adapter's connector has no part interface (0x80004003)\n"},
    }));

TEST(ReportEndpointFailure, NamesTheMissingDeviceList) {
  const CapturedRun run = CaptureRun(
      [] { return ReportEndpointFailure(EndpointStep::kCreateEnumerator, REGDB_E_CLASSNOTREG); });
  // Not even the header is written, since no endpoint was reached.
  EXPECT_EQ(run.out, "");
  EXPECT_EQ(run.err, "jackreport: the audio system offers no list of audio devices (0x80040154)\n");
  EXPECT_EQ(run.status, 1);
}

TEST(ReportEndpointFailure, NamesTheMissingDefaultDevice) {
  const CapturedRun run = CaptureRun(
      [] { return ReportEndpointFailure(EndpointStep::kGetDefaultEndpoint, E_NOTFOUND); });
  // E_NOTFOUND also occurs in the walk for an unconnected connector, so the wording depends on the
  // step and not on the code alone.
  EXPECT_EQ(run.err, "jackreport: no default audio output device (0x80070490)\n");
  EXPECT_EQ(run.status, 1);
}

}  // namespace
