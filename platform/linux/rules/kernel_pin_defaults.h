// Which of the HD-Audio driver's lists of a codec's pins stands: the kernel builds its outputs,
// jack controls and mixer names from the user's retasking over the driver's model fixups over
// what it read from the codec at start, and reading them asks the codec nothing. Pure functions.
#pragma once

#include <vector>

#include "audio_facts.h"

// The pins the kernel uses: each pin it read at start (`init` names the codec's pins), with the
// user's value where there is one, otherwise the driver's, otherwise its own; in node order.
// An entry for a node that is not among them names no pin of the codec and is passed over.
std::vector<PinDefault> KernelPinDefaults(const std::vector<PinConfig>& init,
                                          const std::vector<PinConfig>& driver,
                                          const std::vector<PinConfig>& user);

// The codec as its kernel pins give it, with what only its codec file says: the PCM devices its
// converters serve and, for the pins whose blocks name one, their PCM device. The pins'
// configurations stay the kernel's.
CodecPins WithCodecFile(CodecPins codec, const CodecFacts& file);
