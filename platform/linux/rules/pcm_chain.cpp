#include "pcm_chain.h"

#include <algorithm>
#include <vector>

#include "text_lines.h"

namespace {

std::optional<unsigned> DeviceNumber(const std::optional<std::string>& device) {
  return device ? WholeDecimal(*device, kMaxPcmDevice) : std::nullopt;
}

}  // namespace

std::optional<AlsaOutput> OutputOfPcm(const PcmDefiner& define, const std::string& name) {
  std::optional<PcmDefinition> defined = define(name);
  std::vector<std::string> named = {name};
  // Into the definition at hand, which holds those written inside it.
  const PcmDefinition* pcm = defined ? &*defined : nullptr;
  while (pcm != nullptr) {
    if (pcm->card) return AlsaOutput{*pcm->card, DeviceNumber(pcm->device)};
    if (!pcm->slave.empty()) {
      // Each is written inside the one before, so they end.
      pcm = &pcm->slave.front();
      continue;
    }
    // A sound server's plugin, a null PCM: no card of this machine's.
    if (!pcm->slaveName || named.size() >= static_cast<std::size_t>(kMaxPcmSteps)) break;
    // A name met before is a loop: it plays to no card.
    if (std::find(named.begin(), named.end(), *pcm->slaveName) != named.end()) break;
    named.push_back(*pcm->slaveName);
    defined = define(named.back());
    pcm = defined ? &*defined : nullptr;
  }
  return std::nullopt;
}
