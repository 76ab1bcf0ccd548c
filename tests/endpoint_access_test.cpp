/*
 * Runs the two stages of endpoint access, finding the default render endpoint and walking from an
 * endpoint to its jack descriptions, against fakes. A test prepares the fakes, makes the call,
 * then compares the HRESULT, the reported step, what the fakes recorded and their reference
 * counts. A result the test still holds counts as a reference, so it is reset before the counts
 * are expected to be zero.
 */
#include "endpoint_access.h"

#include <gtest/gtest.h>

#include <functional>
#include <string>
#include <vector>

#include "fake_audio.h"

namespace {

constexpr HRESULT kRefused = static_cast<HRESULT>(0x80070005);  // E_ACCESSDENIED

TEST(OpenEndpointJacks, FollowsConnectorZeroToTheAdaptersJackDescriptions) {
  FakeAudioDevice device;
  ComRef<IKsJackDescription> jacks;
  EndpointStep failedStep{};

  ASSERT_EQ(OpenEndpointJacks(device.endpoint, jacks, failedStep), S_OK);

  EXPECT_EQ(jacks.Get(), static_cast<IKsJackDescription*>(&device.jackDescription));
  EXPECT_EQ(device.jackDescription.references(), 1u) << "held by the caller alone";
  EXPECT_EQ(device.endpoint.activatedContext, static_cast<DWORD>(CLSCTX_INPROC_SERVER));
  EXPECT_EQ(device.endpoint.activationParams, nullptr);
  EXPECT_EQ(device.adapterPart.activatedContext, static_cast<DWORD>(CLSCTX_INPROC_SERVER));
  // Comparing the whole list proves both the index and that it was asked for once.
  EXPECT_EQ(device.topology.askedConnectors, std::vector<UINT>{0});
  jacks.Reset();
  device.ExpectAllReleased();
}

TEST(OpenEndpointJacks, FollowsOnlyConnectorZeroOfSeveral) {
  FakeAudioDevice device;
  FakeConnector second, third;
  device.topology.connectors = {&device.endpointConnector, &second, &third};
  ComRef<IKsJackDescription> jacks;
  EndpointStep failedStep{};

  ASSERT_EQ(OpenEndpointJacks(device.endpoint, jacks, failedStep), S_OK);

  EXPECT_EQ(device.topology.askedConnectors, std::vector<UINT>{0});
  // The fake counts a call before it answers, so even a failed attempt on the other two connectors
  // would show here.
  EXPECT_EQ(second.connectedToCalls + third.connectedToCalls, 0);
  EXPECT_TRUE(jacks);
  jacks.Reset();
  device.ExpectAllReleased();
}

TEST(OpenEndpointJacks, ReleasesWhatTheResultHeldBefore) {
  FakeAudioDevice device;
  FakeJackDescription earlier;
  ComRef<IKsJackDescription> jacks;
  earlier.QueryInterface(IID_IKsJackDescription, jacks.ReleaseAndGetVoidAddressOf());
  // The part refuses the interface, so no new pointer takes the place of the old one; the earlier
  // reference has to be dropped all the same.
  device.adapterPart.activateAnswer = Answer::Fail(E_NOINTERFACE);
  EndpointStep failedStep{};

  ASSERT_EQ(OpenEndpointJacks(device.endpoint, jacks, failedStep), S_OK);

  EXPECT_FALSE(jacks);
  EXPECT_EQ(earlier.references(), 0u);
  device.ExpectAllReleased();
}

// A connector without jack descriptions is an ordinary device: the walk succeeds, empty-handed.
TEST(OpenEndpointJacks, LeavesTheResultEmptyWhenTheConnectorHasNoJackDescriptions) {
  // E_NOINTERFACE and a successful call that yields null must look alike to the caller: S_OK and
  // an empty reference.
  for (const Answer& answer : {Answer::Fail(E_NOINTERFACE), Answer::SucceedEmpty()}) {
    FakeAudioDevice device;
    device.adapterPart.activateAnswer = answer;
    ComRef<IKsJackDescription> jacks;
    EndpointStep failedStep{};

    EXPECT_EQ(OpenEndpointJacks(device.endpoint, jacks, failedStep), S_OK);
    EXPECT_FALSE(jacks);
    // One activation shows that the walk did get as far as the adapter's part.
    EXPECT_EQ(device.adapterPart.activations, 1);
    device.ExpectAllReleased();
  }
}

// One row of the failure table: breakDevice spoils a single link of an otherwise working device.
struct StepFailure {
  std::string name;
  std::function<void(FakeAudioDevice&)> breakDevice;
  EndpointStep expectedStep;
  HRESULT expectedResult;
};

// googletest finds this by argument-dependent lookup, so it has to stay in the namespace of
// StepFailure; a failing test then shows the row's name.
void PrintTo(const StepFailure& failure, std::ostream* os) { *os << failure.name; }

// A failing call's HRESULT must come back unchanged, while success with a null pointer must become
// E_POINTER. With no connectors at all, index 0 is already past the end of the empty list, so the
// fake answers E_INVALIDARG by itself.
std::vector<StepFailure> StepFailures() {
  // Each step either fails, or claims success and yields nothing; both end the walk there.
  return {
      {"topology fails",
       [](FakeAudioDevice& d) { d.endpoint.activateAnswer = Answer::Fail(kRefused); },
       EndpointStep::kActivateTopology, kRefused},
      {"topology empty",
       [](FakeAudioDevice& d) { d.endpoint.activateAnswer = Answer::SucceedEmpty(); },
       EndpointStep::kActivateTopology, E_POINTER},
      {"connector fails",
       [](FakeAudioDevice& d) { d.topology.connectorAnswer = Answer::Fail(E_INVALIDARG); },
       EndpointStep::kGetConnector, E_INVALIDARG},
      {"no connector at all", [](FakeAudioDevice& d) { d.topology.connectors.clear(); },
       EndpointStep::kGetConnector, E_INVALIDARG},
      {"connector empty",
       [](FakeAudioDevice& d) { d.topology.connectorAnswer = Answer::SucceedEmpty(); },
       EndpointStep::kGetConnector, E_POINTER},
      {"connected-to fails",
       [](FakeAudioDevice& d) { d.endpointConnector.connectedToAnswer = Answer::Fail(E_NOTFOUND); },
       EndpointStep::kGetConnectedTo, E_NOTFOUND},
      {"connected-to empty",
       [](FakeAudioDevice& d) { d.endpointConnector.connectedToAnswer = Answer::SucceedEmpty(); },
       EndpointStep::kGetConnectedTo, E_POINTER},
      {"part fails",
       [](FakeAudioDevice& d) { d.adapterConnector.partAnswer = Answer::Fail(E_NOINTERFACE); },
       EndpointStep::kQueryPart, E_NOINTERFACE},
      {"part empty",
       [](FakeAudioDevice& d) { d.adapterConnector.partAnswer = Answer::SucceedEmpty(); },
       EndpointStep::kQueryPart, E_POINTER},
  };
}

class OpenEndpointJacksFailure : public testing::TestWithParam<StepFailure> {};

TEST_P(OpenEndpointJacksFailure, StopsAtTheFailedStepAndReleasesEverything) {
  FakeAudioDevice device;
  GetParam().breakDevice(device);
  ComRef<IKsJackDescription> jacks;
  EndpointStep failedStep{};

  EXPECT_EQ(OpenEndpointJacks(device.endpoint, jacks, failedStep), GetParam().expectedResult);

  EXPECT_EQ(failedStep, GetParam().expectedStep);
  EXPECT_FALSE(jacks);
  EXPECT_EQ(device.adapterPart.activations, 0) << "nothing is called past the failed step";
  // No Reset is needed first: jacks is empty, so a count still above zero is a reference the walk
  // kept.
  device.ExpectAllReleased();
}

INSTANTIATE_TEST_SUITE_P(EachStep, OpenEndpointJacksFailure, testing::ValuesIn(StepFailures()));

TEST(GetDefaultRenderEndpoint, AsksForTheConsoleRenderEndpoint) {
  FakeEnumerator enumerator;
  FakeEndpoint endpoint;
  enumerator.endpoint = &endpoint;
  ComRef<IMMDevice> result;

  ASSERT_EQ(GetDefaultRenderEndpoint(enumerator, result), S_OK);

  EXPECT_EQ(result.Get(), static_cast<IMMDevice*>(&endpoint));
  // This is an ASSERT because the lines below index the first element, which must exist.
  ASSERT_EQ(enumerator.askedDefaults.size(), 1u);
  EXPECT_EQ(enumerator.askedDefaults[0].first, eRender);
  EXPECT_EQ(enumerator.askedDefaults[0].second, eConsole);
  result.Reset();
  EXPECT_EQ(endpoint.references(), 0u);
}

TEST(GetDefaultRenderEndpoint, FailsWithoutADefaultDevice) {
  FakeEnumerator enumerator;
  FakeEndpoint endpoint;
  enumerator.endpoint = &endpoint;
  ComRef<IMMDevice> result;

  // The enumerator still has an endpoint to give, so the empty result comes from the configured
  // answer alone.
  enumerator.defaultEndpointAnswer = Answer::Fail(E_NOTFOUND);
  EXPECT_EQ(GetDefaultRenderEndpoint(enumerator, result), E_NOTFOUND);
  EXPECT_FALSE(result);

  enumerator.defaultEndpointAnswer = Answer::SucceedEmpty();
  EXPECT_EQ(GetDefaultRenderEndpoint(enumerator, result), E_POINTER);
  EXPECT_FALSE(result);
  EXPECT_EQ(endpoint.references(), 0u);
}

}  // namespace
