#include "pcm_chain.h"

#include <algorithm>
#include <vector>

std::optional<std::string> CardOfPcm(const PcmDefiner& define, const std::string& name) {
  std::optional<PcmDefinition> pcm = define(name);
  std::vector<std::string> named = {name};
  for (int step = 0; pcm && step < kMaxPcmSteps; ++step) {
    if (pcm->card) return pcm->card;
    if (!pcm->slave.empty()) {
      pcm = PcmDefinition(pcm->slave.front());
    } else if (pcm->slaveName) {
      // A name met before is a loop: it plays to no card.
      if (std::find(named.begin(), named.end(), *pcm->slaveName) != named.end()) break;
      named.push_back(*pcm->slaveName);
      pcm = define(named.back());
    } else {
      break;  // a sound server's plugin, a null PCM: no card of this machine's
    }
  }
  return std::nullopt;
}
