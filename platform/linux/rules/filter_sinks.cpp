#include "filter_sinks.h"

#include <algorithm>
#include <set>

namespace {

// Whom streams belong to: a module (for the streams it made itself), a PipeWire link group, a
// client. A client's stream on PulseAudio also names the protocol's module, which every client
// shares, so a stream with a client is the client's alone.
struct Owners {
  std::set<std::uint32_t> modules;
  std::set<std::string_view> linkGroups;
  std::set<std::uint32_t> clients;

  void Add(const StreamRecord& stream) {
    if (stream.client != kNoIndex) {
      clients.insert(stream.client);
    } else if (stream.ownerModule != kNoIndex) {
      modules.insert(stream.ownerModule);
    }
    if (!stream.linkGroup.empty()) linkGroups.insert(stream.linkGroup);
  }
  bool Own(const StreamRecord& stream) const {
    if (stream.client != kNoIndex) {
      if (clients.count(stream.client) > 0) return true;
    } else if (stream.ownerModule != kNoIndex && modules.count(stream.ownerModule) > 0) {
      return true;
    }
    return !stream.linkGroup.empty() && linkGroups.count(stream.linkGroup) > 0;
  }
  bool Empty() const { return modules.empty() && linkGroups.empty() && clients.empty(); }
};

const SinkRecord* SinkOfIndex(const SinkGraph& graph, std::uint32_t index) {
  const auto found = std::find_if(graph.sinks.begin(), graph.sinks.end(),
                                  [index](const SinkRecord& sink) { return sink.index == index; });
  return found != graph.sinks.end() ? &*found : nullptr;
}

const SinkRecord* SinkNamed(const SinkGraph& graph, std::string_view name) {
  const auto found = std::find_if(graph.sinks.begin(), graph.sinks.end(),
                                  [name](const SinkRecord& sink) { return sink.name == name; });
  return found != graph.sinks.end() ? &*found : nullptr;
}

// The one sink other than `from` that the sink inputs of `owners` play into; nothing when they
// play into none, or into several.
const SinkRecord* OnlySinkPlayedBy(const SinkGraph& graph, const Owners& owners,
                                   const SinkRecord& from) {
  if (owners.Empty()) return nullptr;
  std::optional<std::uint32_t> target;
  for (const StreamRecord& input : graph.sinkInputs) {
    if (input.target == from.index || !owners.Own(input)) continue;
    if (target && *target != input.target) return nullptr;
    target = input.target;
  }
  return target ? SinkOfIndex(graph, *target) : nullptr;
}

// The sink that `sink` plays into, by the first hop that tells.
const SinkRecord* NextSink(const SinkGraph& graph, const SinkRecord& sink) {
  if (!sink.masterDevice.empty()) {
    const SinkRecord* const master = SinkNamed(graph, sink.masterDevice);
    if (master != nullptr && master != &sink) return master;
  }

  Owners ownStreams;
  if (!sink.linkGroup.empty()) ownStreams.linkGroups.insert(sink.linkGroup);
  if (sink.ownerModule != kNoIndex) ownStreams.modules.insert(sink.ownerModule);
  if (const SinkRecord* next = OnlySinkPlayedBy(graph, ownStreams, sink)) return next;

  if (sink.client) {
    Owners maker;
    maker.clients.insert(*sink.client);
    if (const SinkRecord* next = OnlySinkPlayedBy(graph, maker, sink)) return next;
  }

  if (sink.monitorSource == kNoIndex) return nullptr;
  Owners recorders;
  for (const StreamRecord& output : graph.sourceOutputs) {
    if (output.target == sink.monitorSource) recorders.Add(output);
  }
  return OnlySinkPlayedBy(graph, recorders, sink);
}

}  // namespace

DefaultSink FollowToCard(const SinkGraph& graph, std::string_view start) {
  const SinkRecord* sink = SinkNamed(graph, start);
  std::set<const SinkRecord*> passed;
  for (std::size_t hops = 0; sink != nullptr; ++hops) {
    if (sink->sink.kind == DefaultSink::Kind::kAlsa) return sink->sink;
    if (hops == kMaxFilterHops || !passed.insert(sink).second) break;
    sink = NextSink(graph, *sink);
  }
  return {DefaultSink::Kind::kNotAlsa};
}
