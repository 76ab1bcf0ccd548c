// Test doubles of the audio interfaces the program talks to. Each counts its references, records
// what it was asked, and can be told to fail, or to succeed without yielding anything. They live
// in the test's own scope: Release never deletes, and a test ends by checking that every count
// is back to zero.
#pragma once

#include <gtest/gtest.h>

#include <vector>

#include "interface_defaults.h"
#include "platform.h"

// A jack of the main box that can tell whether something is plugged in, as most are.
inline KSJACK_DESCRIPTION Jack(EPcxGeoLocation geoLocation, EPcxConnectionType connectionType,
                               DWORD color, DWORD channelMapping) {
  KSJACK_DESCRIPTION jack{};
  jack.ChannelMapping = channelMapping;
  jack.Color = color;
  jack.ConnectionType = connectionType;
  jack.GeoLocation = geoLocation;
  jack.GenLocation = eGenLocPrimaryBox;
  jack.PortConnection = ePortConnJack;
  jack.IsConnected = TRUE;
  return jack;
}

// How a fake answers a call that yields an object.
struct Answer {
  HRESULT result = S_OK;
  bool yieldsObject = true;

  static Answer Succeed() { return {}; }
  static Answer Fail(HRESULT result) { return {result, false}; }
  static Answer SucceedEmpty() { return {S_OK, false}; }
};

// `Defaults` is one of the interface_defaults.h bases: the fake overrides what the program calls.
template <typename Defaults>
class FakeComObject : public Defaults {
 public:
  HRESULT STDMETHODCALLTYPE QueryInterface(REFIID iid, void** object) override {
    if (object == nullptr) return E_POINTER;
    *object = nullptr;
    if (iid == IID_IUnknown || iid == Defaults::Id()) {
      *object = static_cast<typename Defaults::Interface*>(this);
      AddRef();
      return S_OK;
    }
    return QueryOther(iid, object);
  }
  ULONG STDMETHODCALLTYPE AddRef() override { return ++references_; }
  ULONG STDMETHODCALLTYPE Release() override {
    if (references_ == 0) {
      ADD_FAILURE() << "an object was released more often than it was referenced";
      return 0;
    }
    return --references_;
  }

  ULONG references() const { return references_; }

 protected:
  FakeComObject() = default;
  ~FakeComObject() = default;

  virtual HRESULT QueryOther(REFIID, void**) { return E_NOINTERFACE; }

  // Answers a call with `object`, or with nothing, as `answer` says.
  template <typename Handed>
  static HRESULT Hand(const Answer& answer, Handed* object, Handed** out) {
    if (out == nullptr) return E_POINTER;
    *out = nullptr;
    if (FAILED(answer.result)) return answer.result;
    if (answer.yieldsObject && object != nullptr) {
      object->AddRef();
      *out = object;
    }
    return answer.result;
  }
  template <typename Handed>
  static HRESULT Hand(const Answer& answer, Handed* object, void** out) {
    if (out == nullptr) return E_POINTER;
    Handed* typed = nullptr;
    const HRESULT result = Hand(answer, object, &typed);
    *out = typed;
    return result;
  }

 private:
  ULONG references_ = 0;
};

class FakeJackDescription final : public FakeComObject<KsJackDescriptionDefaults> {
 public:
  std::vector<KSJACK_DESCRIPTION> jacks;
  HRESULT countResult = S_OK;
  UINT failingIndex = static_cast<UINT>(-1);
  HRESULT descriptionResult = E_FAIL;
  std::vector<UINT> askedIndexes;

  HRESULT STDMETHODCALLTYPE GetJackCount(UINT* count) override {
    if (count == nullptr) return E_POINTER;
    if (FAILED(countResult)) return countResult;  // leaves the count as it was
    *count = static_cast<UINT>(jacks.size());
    return S_OK;
  }
  HRESULT STDMETHODCALLTYPE GetJackDescription(UINT index,
                                               KSJACK_DESCRIPTION* description) override {
    askedIndexes.push_back(index);
    if (description == nullptr) return E_POINTER;
    if (index == failingIndex) return descriptionResult;
    if (index >= jacks.size()) return E_INVALIDARG;
    *description = jacks[index];
    return S_OK;
  }
};

class FakePart final : public FakeComObject<PartDefaults> {
 public:
  FakeJackDescription* jackDescription = nullptr;
  Answer activateAnswer;
  int activations = 0;
  DWORD activatedContext = 0;

  HRESULT STDMETHODCALLTYPE Activate(DWORD context, REFIID iid, void** object) override {
    ++activations;
    activatedContext = context;
    if (iid != IID_IKsJackDescription) {
      if (object != nullptr) *object = nullptr;
      return E_NOINTERFACE;
    }
    return Hand(activateAnswer, static_cast<IKsJackDescription*>(jackDescription), object);
  }
};

class FakeConnector final : public FakeComObject<ConnectorDefaults> {
 public:
  FakeConnector* connectedTo = nullptr;
  Answer connectedToAnswer;
  int connectedToCalls = 0;
  FakePart* part = nullptr;  // what QueryInterface for the part interface hands out
  Answer partAnswer;

  HRESULT STDMETHODCALLTYPE GetConnectedTo(IConnector** connector) override {
    ++connectedToCalls;
    return Hand(connectedToAnswer, static_cast<IConnector*>(connectedTo), connector);
  }

 protected:
  HRESULT QueryOther(REFIID iid, void** object) override {
    if (iid != IID_IPart) return E_NOINTERFACE;
    return Hand(partAnswer, static_cast<IPart*>(part), object);
  }
};

class FakeTopology final : public FakeComObject<DeviceTopologyDefaults> {
 public:
  std::vector<FakeConnector*> connectors;
  Answer connectorAnswer;
  std::vector<UINT> askedConnectors;

  HRESULT STDMETHODCALLTYPE GetConnectorCount(UINT* count) override {
    if (count == nullptr) return E_POINTER;
    *count = static_cast<UINT>(connectors.size());
    return S_OK;
  }
  HRESULT STDMETHODCALLTYPE GetConnector(UINT index, IConnector** connector) override {
    askedConnectors.push_back(index);
    if (index >= connectors.size()) {
      if (connector != nullptr) *connector = nullptr;
      return E_INVALIDARG;
    }
    return Hand(connectorAnswer, static_cast<IConnector*>(connectors[index]), connector);
  }
};

class FakeEndpoint final : public FakeComObject<MMDeviceDefaults> {
 public:
  FakeTopology* topology = nullptr;
  Answer activateAnswer;
  int activations = 0;
  DWORD activatedContext = 0;
  PROPVARIANT* activationParams = nullptr;

  HRESULT STDMETHODCALLTYPE Activate(REFIID iid, DWORD context, PROPVARIANT* params,
                                     void** object) override {
    ++activations;
    activatedContext = context;
    activationParams = params;
    if (iid != IID_IDeviceTopology) {
      if (object != nullptr) *object = nullptr;
      return E_NOINTERFACE;
    }
    return Hand(activateAnswer, static_cast<IDeviceTopology*>(topology), object);
  }
};

class FakeEnumerator final : public FakeComObject<MMDeviceEnumeratorDefaults> {
 public:
  FakeEndpoint* endpoint = nullptr;
  Answer defaultEndpointAnswer;
  std::vector<std::pair<EDataFlow, ERole>> askedDefaults;

  HRESULT STDMETHODCALLTYPE GetDefaultAudioEndpoint(EDataFlow flow, ERole role,
                                                    IMMDevice** device) override {
    askedDefaults.emplace_back(flow, role);
    return Hand(defaultEndpointAnswer, static_cast<IMMDevice*>(endpoint), device);
  }
};

// A whole device as the walk sees it: the endpoint's topology, whose connector 0 is connected to
// the adapter's connector, whose part has the jack descriptions.
struct FakeAudioDevice {
  FakeEndpoint endpoint;
  FakeTopology topology;
  FakeConnector endpointConnector;
  FakeConnector adapterConnector;
  FakePart adapterPart;
  FakeJackDescription jackDescription;

  FakeAudioDevice() {
    endpoint.topology = &topology;
    topology.connectors = {&endpointConnector};
    endpointConnector.connectedTo = &adapterConnector;
    adapterConnector.part = &adapterPart;
    adapterPart.jackDescription = &jackDescription;
  }

  // Every reference the program took, it has given back.
  void ExpectAllReleased() const {
    EXPECT_EQ(endpoint.references(), 0u) << "endpoint";
    EXPECT_EQ(topology.references(), 0u) << "topology";
    EXPECT_EQ(endpointConnector.references(), 0u) << "endpoint connector";
    EXPECT_EQ(adapterConnector.references(), 0u) << "adapter connector";
    EXPECT_EQ(adapterPart.references(), 0u) << "adapter part";
    EXPECT_EQ(jackDescription.references(), 0u) << "jack description";
  }
};
