#include "audio_objects.h"

#include <algorithm>
#include <atomic>
#include <new>
#include <utility>
#include <vector>

#include "audio_pipeline.h"
#include "interface_defaults.h"

namespace {

// A heap object offering the interfaces of its interface_defaults.h bases, alive while anyone
// holds a reference. It starts with the one reference of whoever created it.
template <typename First, typename... Others>
class ComObject : public First, public Others... {
 public:
  ComObject(const ComObject&) = delete;
  ComObject& operator=(const ComObject&) = delete;

  HRESULT STDMETHODCALLTYPE QueryInterface(REFIID iid, void** object) override {
    if (object == nullptr) return E_POINTER;
    *object = nullptr;
    if (iid == IID_IUnknown) {
      *object = static_cast<IUnknown*>(static_cast<typename First::Interface*>(this));
    } else {
      static_cast<void>((Offer<First>(iid, object) || ... || Offer<Others>(iid, object)));
    }
    if (*object == nullptr) return E_NOINTERFACE;
    AddRef();
    return S_OK;
  }
  ULONG STDMETHODCALLTYPE AddRef() override { return ++references_; }
  ULONG STDMETHODCALLTYPE Release() override {
    const ULONG left = --references_;
    if (left == 0) delete this;
    return left;
  }

 protected:
  ComObject() = default;
  virtual ~ComObject() = default;

 private:
  template <typename Base>
  bool Offer(REFIID iid, void** object) {
    if (iid != Base::Id()) return false;
    *object = static_cast<typename Base::Interface*>(this);
    return true;
  }

  std::atomic<ULONG> references_{1};
};

// Creates an object and gives the caller its first reference, as `Interface`. Allocation
// failures stay inside: COM callers expect a result code, not an exception.
template <typename Object, typename Interface, typename... Arguments>
HRESULT CreateObject(Interface** out, Arguments&&... arguments) {
  if (out == nullptr) return E_POINTER;
  *out = nullptr;
  try {
    *out = new Object(std::forward<Arguments>(arguments)...);
    return S_OK;
  } catch (const std::bad_alloc&) {
    return E_OUTOFMEMORY;
  }
}

template <typename Object, typename Interface, typename... Arguments>
HRESULT CreateObject(void** out, Arguments&&... arguments) {
  if (out == nullptr) return E_POINTER;
  Interface* typed = nullptr;
  const HRESULT result = CreateObject<Object>(&typed, std::forward<Arguments>(arguments)...);
  *out = typed;
  return result;
}

// The sources, shared by every object of one walk and freed with the last of them, counted as
// the objects themselves are.
class SharedSources {
 public:
  explicit SharedSources(AudioSources sources) : held_(new Held{std::move(sources), {1}}) {}
  SharedSources(const SharedSources& other) : held_(other.held_) { ++held_->references; }
  SharedSources& operator=(const SharedSources&) = delete;
  ~SharedSources() {
    if (--held_->references == 0) delete held_;
  }
  const AudioSources& operator*() const { return held_->sources; }

 private:
  struct Held {
    const AudioSources sources;
    std::atomic<ULONG> references;
  };
  Held* const held_;
};

// What an object hands on: the output the pipeline found, and the sources it reads.
struct OutputSource {
  ChosenOutput output;
  SharedSources sources;
};

class JackDescription final : public ComObject<KsJackDescriptionDefaults> {
 public:
  explicit JackDescription(std::vector<KSJACK_DESCRIPTION> jacks) : jacks_(std::move(jacks)) {}

  HRESULT STDMETHODCALLTYPE GetJackCount(UINT* count) override {
    if (count == nullptr) return E_POINTER;
    *count = static_cast<UINT>(jacks_.size());
    return S_OK;
  }
  HRESULT STDMETHODCALLTYPE GetJackDescription(UINT index,
                                               KSJACK_DESCRIPTION* description) override {
    if (description == nullptr) return E_POINTER;
    if (index >= jacks_.size()) return E_INVALIDARG;
    *description = jacks_[index];
    return S_OK;
  }

 private:
  const std::vector<KSJACK_DESCRIPTION> jacks_;
};

// The audio adapter's side: the connector that the endpoint's connector is joined to, and its
// part, which describes the card's jacks.
class AdapterConnector final : public ComObject<ConnectorDefaults, PartDefaults> {
 public:
  explicit AdapterConnector(OutputSource source) : source_(std::move(source)) {}

  HRESULT STDMETHODCALLTYPE Activate(DWORD, REFIID iid, void** object) override {
    if (object == nullptr) return E_POINTER;
    *object = nullptr;
    if (iid != IID_IKsJackDescription) return E_NOINTERFACE;
    try {
      // No ALSA card, or no output pin described (a USB card, say): this connector has no jack
      // descriptions.
      std::vector<KSJACK_DESCRIPTION> jacks = DescribeOutputJacks(*source_.sources, source_.output);
      if (jacks.empty()) return E_NOINTERFACE;
      return CreateObject<JackDescription, IKsJackDescription>(object, std::move(jacks));
    } catch (const std::bad_alloc&) {
      return E_OUTOFMEMORY;
    }
  }

 private:
  const OutputSource source_;
};

// The endpoint's side of the joint between endpoint and adapter.
class EndpointConnector final : public ComObject<ConnectorDefaults> {
 public:
  explicit EndpointConnector(OutputSource source) : source_(std::move(source)) {}

  HRESULT STDMETHODCALLTYPE GetConnectedTo(IConnector** connector) override {
    return CreateObject<AdapterConnector>(connector, source_);
  }

 private:
  const OutputSource source_;
};

// The endpoint's topology: one connector, joined to the adapter.
class EndpointTopology final : public ComObject<DeviceTopologyDefaults> {
 public:
  explicit EndpointTopology(OutputSource source) : source_(std::move(source)) {}

  HRESULT STDMETHODCALLTYPE GetConnectorCount(UINT* count) override {
    if (count == nullptr) return E_POINTER;
    *count = 1;
    return S_OK;
  }
  HRESULT STDMETHODCALLTYPE GetConnector(UINT index, IConnector** connector) override {
    if (connector == nullptr) return E_POINTER;
    *connector = nullptr;
    if (index != 0) return E_INVALIDARG;
    return CreateObject<EndpointConnector>(connector, source_);
  }

 private:
  const OutputSource source_;
};

class Endpoint final : public ComObject<MMDeviceDefaults> {
 public:
  explicit Endpoint(OutputSource source) : source_(std::move(source)) {}

  HRESULT STDMETHODCALLTYPE Activate(REFIID iid, DWORD, PROPVARIANT*, void** object) override {
    if (object == nullptr) return E_POINTER;
    *object = nullptr;
    if (iid != IID_IDeviceTopology) return E_NOINTERFACE;
    return CreateObject<EndpointTopology, IDeviceTopology>(object, source_);
  }

 private:
  const OutputSource source_;
};

class DeviceEnumerator final : public ComObject<MMDeviceEnumeratorDefaults> {
 public:
  DeviceEnumerator(std::optional<std::string> alsaCard, AudioSources sources)
      : alsaCard_(std::move(alsaCard)), sources_(std::move(sources)) {}

  HRESULT STDMETHODCALLTYPE GetDefaultAudioEndpoint(EDataFlow flow, ERole role,
                                                    IMMDevice** endpoint) override {
    if (endpoint == nullptr) return E_POINTER;
    *endpoint = nullptr;
    if (role < eConsole || role >= ERole_enum_count) return E_INVALIDARG;
    // Only outputs are described here; there is no default capture endpoint to offer.
    if (flow != eRender) return flow == eCapture ? E_NOTFOUND : E_INVALIDARG;
    try {
      std::optional<ChosenOutput> output = FindDefaultOutput(*sources_, alsaCard_);
      if (!output) return E_NOTFOUND;
      OutputSource source{std::move(*output), sources_};
      return CreateObject<Endpoint>(endpoint, std::move(source));
    } catch (const std::bad_alloc&) {
      return E_OUTOFMEMORY;
    }
  }

 private:
  const std::optional<std::string> alsaCard_;
  const SharedSources sources_;
};

}  // namespace

HRESULT CreateAlsaDeviceEnumerator(std::optional<std::string> alsaCard, AudioSources sources,
                                   REFIID iid, void** object) {
  if (object == nullptr) return E_POINTER;
  *object = nullptr;
  ComRef<IMMDeviceEnumerator> enumerator;
  const HRESULT created = CreateObject<DeviceEnumerator>(enumerator.ReleaseAndGetAddressOf(),
                                                         std::move(alsaCard), std::move(sources));
  if (FAILED(created)) return created;
  return enumerator->QueryInterface(iid, object);
}
