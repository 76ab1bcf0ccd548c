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

#include "default_output.h"

// The server's "no such object" index (PA_INVALID_INDEX).
constexpr std::uint32_t kNoIndex = 0xFFFFFFFF;

// A chain of filters longer than this is no real set-up: it is not followed further.
constexpr std::size_t kMaxFilterHops = 8;

struct SinkRecord {
  std::uint32_t index;
  std::string name;
  DefaultSink sink;  // its card, PCM device and port, as SinkOfProperties reads them
  std::uint32_t monitorSource = kNoIndex;
  std::uint32_t ownerModule = kNoIndex;
  std::string masterDevice = {};             // device.master_device: the sink it plays into
  std::string linkGroup = {};                // node.link-group, shared with its own streams
  std::optional<std::uint32_t> client = {};  // client.id: the program that made it
};

// A sink input (target: the sink it plays into) or a source output (target: the source it
// records).
struct StreamRecord {
  std::uint32_t target;
  std::uint32_t client = kNoIndex;
  std::uint32_t ownerModule = kNoIndex;  // counts only for a stream without a client
  std::string linkGroup = {};
};

struct SinkGraph {
  std::vector<SinkRecord> sinks;
  std::vector<StreamRecord> sinkInputs = {};
  std::vector<StreamRecord> sourceOutputs = {};
};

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
