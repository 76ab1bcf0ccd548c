// Which sink the sound of a filter's or an effects program's sink ends in. On Linux, effects
// (equalisers, echo cancellers, remaps, loopbacks) are sinks of their own in front of the card's
// sink, and the default is often one of them; the user hears the card behind it. A pure function
// over the records the sound server lists, without any server.
#pragma once

#include <cstddef>
#include <cstdint>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "audio_facts.h"

// A chain of filters longer than this is no real set-up: it is not followed further.
constexpr std::size_t kMaxFilterHops = 8;

// The sink that the sound played into the sink named `start` ends in: from `start`, hop by hop,
// each hop by the first of these that leads to exactly one other sink:
//   - the sink's device.master_device, the sink of that name;
//   - the sinks that its sink inputs play into: those of its node.link-group, or, without a
//     client, of its owner module;
//   - the sinks that the sink inputs of the client that made it (client.id) play into;
//   - the sinks played into by sink inputs of the same owner (client, else module; or link
//     group) as a source output recording its monitor source;
// up to the first ALSA card's sink, whose DefaultSink it is. kNotAlsa where the chain ends
// elsewhere: at a sink no hop leads on from, one that leads to several, one already passed, or
// after kMaxFilterHops hops.
DefaultSink FollowToCard(const SinkGraph& graph, std::string_view start);
