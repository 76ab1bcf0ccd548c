// Which of a codec's pins and converters serve an output: what the rules that make a card's
// endpoint share. Pure functions.
#pragma once

#include <vector>

#include "audio_facts.h"
#include "pin_description.h"

// The kinds of pin that can make up an output of `kind`, in the order they are tried: the first
// that some codec has makes it.
std::vector<std::vector<PinOutput>> PinKindsToTry(OutputKind kind);

// The device of the codec's converters numbered `device`, when one serves it.
const OutputDevice* ServedDevice(const CodecPins& codec, unsigned device);

// Whether the pin is an HDMI or DisplayPort port: an endpoint by itself, as Windows makes each.
bool IsPort(const PinDefault& pin);

// The codec's output pins of the kinds `outputs`.
std::vector<PinDefault> OutputPinsOf(const CodecPins& codec, const std::vector<PinOutput>& outputs);
