#include "endpoint_jacks.h"

#include <algorithm>
#include <functional>

#include "codec_outputs.h"
#include "headphones.h"
#include "output_kind.h"
#include "pin_description.h"

namespace {

// The default device of the analog pins that a port of `port` plays through.
unsigned DefaultDeviceOfPort(PortKind port) {
  switch (port) {
    case PortKind::kSpeaker:
      return kSpeakerDevice;
    case PortKind::kHeadphones:
      return kHeadphoneOutDevice;
    case PortKind::kLine:
    case PortKind::kNone:
      break;
  }
  return kLineOutDevice;
}

using PinTest = std::function<bool(const PinDefault&)>;

// The endpoint among one codec's output pins of the kinds tried: the lowest association that
// holds a pin that `prefers`, failing that the lowest association. Its pins in order of sequence,
// then node; of association 15, whose pins are endpoints each by itself, its first pin that
// `prefers` (or its first). An HDMI or DisplayPort pin is an endpoint by itself, as Windows makes
// every such port one: a group led by one is that pin alone, and a group led by another pin
// leaves its ports out.
std::vector<KSJACK_DESCRIPTION> DescribeAssociation(std::vector<PinDefault> pins,
                                                    const PinTest& prefers) {
  const auto lowestAssociation = [&pins](const PinTest& counts) {
    std::optional<unsigned> lowest;
    for (const PinDefault& pin : pins) {
      if (counts(pin) && (!lowest || AssociationOf(pin.config) < *lowest)) {
        lowest = AssociationOf(pin.config);
      }
    }
    return lowest;
  };
  const unsigned association = lowestAssociation(prefers).value_or(
      lowestAssociation([](const PinDefault&) { return true; }).value_or(0));
  pins.erase(std::remove_if(pins.begin(), pins.end(),
                            [&](auto& pin) { return AssociationOf(pin.config) != association; }),
             pins.end());
  if (pins.empty()) return {};
  std::stable_sort(pins.begin(), pins.end(), [](auto& a, auto& b) {
    if (SequenceOf(a.config) != SequenceOf(b.config)) {
      return SequenceOf(a.config) < SequenceOf(b.config);
    }
    return a.node < b.node;
  });
  if (association == kSinglePinAssociation) {
    const auto first = std::find_if(pins.begin(), pins.end(), prefers);
    pins = {first != pins.end() ? *first : pins.front()};
  } else if (IsPort(pins.front())) {
    pins.resize(1);
  } else {
    pins.erase(std::remove_if(pins.begin(), pins.end(), IsPort), pins.end());
  }

  std::vector<KSJACK_DESCRIPTION> jacks;
  for (const PinDefault& pin : pins) jacks.push_back(DescribePin(pin.config, pins.size()));
  return jacks;
}

// The analog output that `port` plays through: on the first of `codecs` that has an analog pin
// of the port's kind, that kind's lowest association; for headphones, first those whose labels
// are among `pluggedLabels`. Only the codecs `serving` the device count when there are any: the
// device's sound reaches no other codec, whatever a server's profile offers. Nothing when no
// such codec has such a pin.
std::vector<KSJACK_DESCRIPTION> DescribePortsOutput(const std::vector<CodecPins>& codecs,
                                                    std::size_t serving, PortKind port,
                                                    const std::vector<std::string>& pluggedLabels) {
  const unsigned device = DefaultDeviceOfPort(port);
  const PinTest ofPortsKind = [device](const PinDefault& pin) {
    return DefaultDeviceOf(pin.config) == device;
  };
  const PinTest pluggedIn = [&](const PinDefault& pin) {
    return port == PortKind::kHeadphones && DefaultDeviceOf(pin.config) == kHeadphoneOutDevice &&
           std::find(pluggedLabels.begin(), pluggedLabels.end(), HeadphoneLabelOf(pin.config)) !=
               pluggedLabels.end();
  };
  const std::size_t candidates = serving > 0 ? serving : codecs.size();
  for (const PinTest& wanted : {pluggedIn, ofPortsKind}) {
    for (std::size_t index = 0; index < candidates; ++index) {
      std::vector<PinDefault> analog = OutputPinsOf(codecs[index], {PinOutput::kAnalog});
      if (std::any_of(analog.begin(), analog.end(), wanted)) {
        return DescribeAssociation(std::move(analog), wanted);
      }
    }
  }
  return {};
}

}  // namespace

std::vector<KSJACK_DESCRIPTION> DescribeEndpointJacks(
    std::vector<CodecPins> codecs, OutputKind kind, std::optional<unsigned> pcmDevice,
    PortKind port, const std::vector<std::string>& pluggedHeadphones) {
  // With no port to tell, the jacks the card senses do: plugged-in headphones play.
  if (port == PortKind::kNone && !pluggedHeadphones.empty()) port = PortKind::kHeadphones;
  const auto servesDevice = [&](const CodecPins& codec) {
    return pcmDevice && ServedDevice(codec, *pcmDevice) != nullptr;
  };
  std::stable_sort(codecs.begin(), codecs.end(), [&](auto& a, auto& b) {
    if (servesDevice(a) != servesDevice(b)) return servesDevice(a);
    return a.address < b.address;
  });
  if (kind == OutputKind::kHdmi && pcmDevice) {
    for (const CodecPins& codec : codecs) {
      for (const PinDefault& pin : codec.pins) {
        if (IsPort(pin) && pin.pcmDevice == pcmDevice) return {DescribePin(pin.config, 1)};
      }
    }
  }
  // With nothing plugged into the headphone jack, the speakers or line outs play.
  const PinTest playsUnplugged = [](const PinDefault& pin) {
    return DefaultDeviceOf(pin.config) != kHeadphoneOutDevice;
  };
  const PinTest any = [](const PinDefault&) { return true; };
  for (const std::vector<PinOutput>& outputs : PinKindsToTry(kind)) {
    const bool analog = outputs == std::vector<PinOutput>{PinOutput::kAnalog};
    if (analog && port != PortKind::kNone) {
      const auto serving =
          static_cast<std::size_t>(std::count_if(codecs.begin(), codecs.end(), servesDevice));
      std::vector<KSJACK_DESCRIPTION> jacks =
          DescribePortsOutput(codecs, serving, port, pluggedHeadphones);
      if (!jacks.empty()) return jacks;
    }
    for (const CodecPins& codec : codecs) {
      std::vector<PinDefault> found = OutputPinsOf(codec, outputs);
      if (!found.empty()) {
        return DescribeAssociation(std::move(found), analog ? playsUnplugged : any);
      }
    }
  }
  return {};
}

bool PcmDevicesAreTheCodecs(const SoundCard& card) { return card.driver == "HDA-Intel"; }

bool ServesPcmDevice(const std::vector<CodecPins>& codecs, unsigned device,
                     const std::optional<std::string>& pcmId) {
  if (!pcmId) return true;
  return !DescribeEndpointJacks(codecs, OutputKindOfPcmDevice(codecs, device, pcmId)).empty();
}
