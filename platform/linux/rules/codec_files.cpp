#include "codec_files.h"

#include <algorithm>

#include "codec_outputs.h"
#include "output_kind.h"
#include "pin_description.h"

std::vector<unsigned> CodecFilesThatMatter(const std::vector<CodecPins>& codecs,
                                           std::optional<unsigned> pcmDevice,
                                           const std::optional<std::string>& pcmId) {
  std::vector<unsigned> needed;
  std::vector<unsigned> withPins;
  if (!pcmDevice) return needed;
  const OutputKind kind = OutputKindOfPcmDevice(codecs, *pcmDevice, pcmId);
  std::vector<PinOutput> outputs;
  for (const std::vector<PinOutput>& tried : PinKindsToTry(kind)) {
    outputs.insert(outputs.end(), tried.begin(), tried.end());
  }
  std::vector<KSJACK_DESCRIPTION> portJacks;
  for (const CodecPins& codec : codecs) {
    const std::vector<PinDefault> found = OutputPinsOf(codec, outputs);
    needed.push_back(codec.address);
    if (!found.empty()) withPins.push_back(codec.address);
    for (const PinDefault& pin : found) portJacks.push_back(DescribePin(pin.config, 1));
  }
  // An id tells the kind where the codecs have pins of it (or it is a modem's). Where they have
  // none, a converter may still type the device otherwise: old kernels typed a STAC codec's
  // "STAC92xx Digital" HDMI, and its pin is an HDMI one.
  const bool idTells = pcmId && !pcmId->empty() && (kind == OutputKind::kNone || !withPins.empty());
  if (idTells) {
    needed = withPins;
    const bool oneJack = std::all_of(portJacks.begin(), portJacks.end(), [&](auto& jack) {
      const KSJACK_DESCRIPTION& first = portJacks.front();
      return jack.ChannelMapping == first.ChannelMapping && jack.Color == first.Color &&
             jack.ConnectionType == first.ConnectionType && jack.GeoLocation == first.GeoLocation &&
             jack.GenLocation == first.GenLocation && jack.PortConnection == first.PortConnection &&
             jack.IsConnected == first.IsConnected;
    });
    if (kind == OutputKind::kHdmi ? oneJack : needed.size() < 2) needed.clear();
  }
  needed.erase(std::remove_if(needed.begin(), needed.end(),
                              [&](unsigned address) {
                                return std::any_of(codecs.begin(), codecs.end(), [&](auto& codec) {
                                  return codec.address == address && codec.devicesKnown;
                                });
                              }),
               needed.end());
  return needed;
}
