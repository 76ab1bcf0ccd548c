#include "default_sink.h"

#include "filter_sinks.h"

DefaultSink SinkOnThisMachine(const DefaultSink& sink, const ServerPlace& place) {
  if (sink.kind != DefaultSink::Kind::kAlsa || !place.overNetwork) return sink;
  const bool sameHost = place.serverHost && place.thisHost && !place.serverHost->empty() &&
                        *place.serverHost == *place.thisHost;
  return sameHost ? sink : DefaultSink{DefaultSink::Kind::kNotAlsa};
}

DefaultSink DefaultSinkOf(const ServerAnswer& answer) {
  DefaultSink sink = answer.sink;
  if (sink.kind == DefaultSink::Kind::kNotAlsa && answer.graph) {
    sink = FollowToCard(*answer.graph, answer.sinkName);
  }
  return SinkOnThisMachine(sink, answer.place);
}
