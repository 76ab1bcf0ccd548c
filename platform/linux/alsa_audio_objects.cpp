#include "alsa_audio_objects.h"

#include <algorithm>
#include <atomic>
#include <new>
#include <utility>
#include <vector>

#include "asound_files.h"
#include "default_output.h"
#include "interface_defaults.h"
#include "kernel_pins.h"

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

// Where an object's facts come from: one card of one tree, the PCM device the output plays when
// one is named and the port it plays through, or no card for an output that is not an ALSA
// card's.
struct OutputSource {
  std::string asoundRoot;
  std::optional<SoundCard> card;
  std::optional<unsigned> pcmDevice;
  PortKind port;
  AudioSources read;
};

// The card's codecs by address: each with the kernel's record of its pins where there is one,
// otherwise as its file says; a codec with neither is left out.
std::vector<CodecPins> ReadCodecs(const AudioSources& read, const SoundCard& card) {
  std::vector<CodecPins> codecs;
  for (const unsigned address : card.codecAddresses) {
    if (std::optional<std::vector<PinDefault>> pins = read.readKernelPins(card.number, address)) {
      codecs.push_back({address, std::move(*pins), {}, false});
    } else if (std::optional<CodecFacts> file = read.readCodecFile(card.number, address)) {
      codecs.push_back({address, std::move(file->pins), std::move(file->outputDevices)});
    }
  }
  return codecs;
}

// The codecs, with what their files say where it can change the endpoint of `pcmDevice`.
void ReadCodecFilesThatMatter(const AudioSources& read, unsigned card,
                              std::optional<unsigned> pcmDevice,
                              const std::optional<std::string>& pcmId,
                              std::vector<CodecPins>& codecs) {
  for (const unsigned address : CodecFilesThatMatter(codecs, pcmDevice, pcmId)) {
    for (CodecPins& codec : codecs) {
      if (codec.address != address) continue;
      const std::optional<CodecFacts> file = read.readCodecFile(card, address);
      codec = WithCodecFile(std::move(codec), file.value_or(CodecFacts{}));
    }
  }
}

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
      if (!source_.card) return E_NOINTERFACE;
      const unsigned card = source_.card->number;
      std::vector<CodecPins> codecs = ReadCodecs(source_.read, *source_.card);
      EndpointPins pins = EndpointPins::kAnalogFirst;
      if (source_.pcmDevice) {
        const std::optional<std::string> pcmId =
            ReadPcmId(source_.asoundRoot, card, *source_.pcmDevice);
        ReadCodecFilesThatMatter(source_.read, card, source_.pcmDevice, pcmId, codecs);
        pins = PinsOfPcmDevice(codecs, *source_.pcmDevice, pcmId);
      }
      // Without a port that tells, the card's jack controls say whether headphones are in.
      std::vector<std::string> pluggedHeadphones;
      if (source_.port == PortKind::kNone &&
          (pins == EndpointPins::kAnalogFirst || pins == EndpointPins::kAnalog)) {
        pluggedHeadphones = PluggedHeadphones(source_.read.readJackControls(card));
      }
      std::vector<KSJACK_DESCRIPTION> jacks = DescribeEndpointJacks(
          std::move(codecs), pins, source_.pcmDevice, source_.port, pluggedHeadphones);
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
  DeviceEnumerator(std::string asoundRoot, std::optional<std::string> alsaCard,
                   AudioSources sources)
      : asoundRoot_(std::move(asoundRoot)),
        alsaCard_(std::move(alsaCard)),
        sources_(std::move(sources)) {}

  HRESULT STDMETHODCALLTYPE GetDefaultAudioEndpoint(EDataFlow flow, ERole role,
                                                    IMMDevice** endpoint) override {
    if (endpoint == nullptr) return E_POINTER;
    *endpoint = nullptr;
    if (role < eConsole || role >= ERole_enum_count) return E_INVALIDARG;
    // Only outputs are described here; there is no default capture endpoint to offer.
    if (flow != eRender) return flow == eCapture ? E_NOTFOUND : E_INVALIDARG;
    try {
      const DefaultSink sink = AlsaCardDecides(alsaCard_)
                                   ? DefaultSink{DefaultSink::Kind::kNoServer}
                                   : sources_.askSoundServer();
      // Without ALSA_CARD and a server, the card ALSA's own default plays to.
      const std::optional<std::string> alsaDefaultCard =
          !AlsaCardDecides(alsaCard_) && sink.kind == DefaultSink::Kind::kNoServer
              ? sources_.askAlsaForDefaultCard()
              : std::nullopt;
      std::vector<SoundCard> cards = ReadSoundCards(asoundRoot_);
      const std::optional<DefaultOutput> output =
          ChooseDefaultOutput(cards, alsaCard_, sink, alsaDefaultCard);
      if (!output) return E_NOTFOUND;
      OutputSource source{asoundRoot_, std::nullopt, output->pcmDevice, output->port, sources_};
      if (output->card) {
        const auto card = std::find_if(cards.begin(), cards.end(), [&](const SoundCard& card) {
          return card.number == *output->card;
        });
        // A card the server plays to but the tree does not list has no codecs to read.
        source.card = card != cards.end() ? std::move(*card) : SoundCard{*output->card, "", true};
      }
      return CreateObject<Endpoint>(endpoint, std::move(source));
    } catch (const std::bad_alloc&) {
      return E_OUTOFMEMORY;
    }
  }

 private:
  const std::string asoundRoot_;
  const std::optional<std::string> alsaCard_;
  const AudioSources sources_;
};

}  // namespace

HRESULT CreateAlsaDeviceEnumerator(std::string asoundRoot, std::optional<std::string> alsaCard,
                                   AudioSources sources, REFIID iid, void** object) {
  if (object == nullptr) return E_POINTER;
  *object = nullptr;
  ComRef<IMMDeviceEnumerator> enumerator;
  const HRESULT created =
      CreateObject<DeviceEnumerator>(enumerator.ReleaseAndGetAddressOf(), std::move(asoundRoot),
                                     std::move(alsaCard), std::move(sources));
  if (FAILED(created)) return created;
  return enumerator->QueryInterface(iid, object);
}
