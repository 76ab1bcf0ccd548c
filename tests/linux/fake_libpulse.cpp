// A stand-in for libpulse.so.0, found before the real one through LD_LIBRARY_PATH: it answers
// the program's one question with a default sink whose active port the test chooses, ports that
// no real server makes (a 64 KiB name, control bytes, an unknown type, none among the sink's
// ports), and it plays an older library on request. Only what the program calls is here.
//
// The test sets, in the environment:
//   FAKE_PULSE_VERSION    the library's version (default 16.1.0); before 14.0 a port record
//                         ends before its availability group and type, as those libraries' do;
//   FAKE_PULSE_CARD, FAKE_PULSE_DEVICE
//                         the sink's alsa.card and alsa.device properties;
//   FAKE_PULSE_PORT       the active port's name (unset: the sink has no active port);
//   FAKE_PULSE_PORT_TYPE  its type (default 0, unknown);
//   FAKE_PULSE_GRAPH      a default sink that is no card's, "filter", in front of the sink above
//                         (alsa_output) in one of the graphs below, which the lists give. Without
//                         it, asking for a list is a fault: a card's default asks for none.
// Every port record ends where a page that cannot be read begins, so reading past it faults.
#include <pulse/context.h>
#include <pulse/introspect.h>
#include <pulse/mainloop.h>
#include <pulse/proplist.h>
#include <pulse/version.h>
#include <sys/mman.h>
#include <unistd.h>

#include <cstddef>
#include <cstdlib>
#include <cstring>
#include <deque>
#include <functional>
#include <map>
#include <string>
#include <vector>

struct pa_proplist {
  std::map<std::string, std::string> values;
};

struct pa_mainloop {
  pa_mainloop_api api{};
  std::deque<std::function<void()>> pending;
};

struct pa_context {
  pa_mainloop* loop;
  pa_context_state_t state = PA_CONTEXT_UNCONNECTED;
  pa_context_notify_cb_t onState = nullptr;
  void* onStateData = nullptr;
};

struct pa_operation {};

namespace {

const char* Setting(const char* name, const char* otherwise) {
  const char* const value = std::getenv(name);
  return value != nullptr ? value : otherwise;
}

bool OlderThan14() { return std::atoi(Setting("FAKE_PULSE_VERSION", "16.1.0")) < 14; }

// A port record of `size` bytes that ends where an unreadable page begins.
pa_sink_port_info* PortBeforeAGuardPage(std::size_t size) {
  const auto page = static_cast<std::size_t>(sysconf(_SC_PAGESIZE));
  void* const pages =
      mmap(nullptr, 2 * page, PROT_READ | PROT_WRITE, MAP_PRIVATE | MAP_ANONYMOUS, -1, 0);
  if (pages == MAP_FAILED) std::abort();
  char* const guard = static_cast<char*>(pages) + page;
  if (mprotect(guard, page, PROT_NONE) != 0) std::abort();
  return reinterpret_cast<pa_sink_port_info*>(guard - size);
}

struct FakeSink {
  std::string name;
  pa_proplist properties;
  std::string portName;
  pa_sink_info info{};
};

// The sink of FAKE_PULSE_CARD and FAKE_PULSE_DEVICE, with the active port of FAKE_PULSE_PORT.
FakeSink& CardSink() {
  static FakeSink sink = [] {
    FakeSink made;
    made.name = "alsa_output";
    if (const char* card = std::getenv("FAKE_PULSE_CARD"))
      made.properties.values["alsa.card"] = card;
    if (const char* device = std::getenv("FAKE_PULSE_DEVICE")) {
      made.properties.values["alsa.device"] = device;
    }
    made.info.index = 1;
    made.info.owner_module = PA_INVALID_INDEX;
    made.info.monitor_source = 1;
    made.info.proplist = &made.properties;
    return made;
  }();
  sink.info.name = sink.name.c_str();
  if (const char* port = std::getenv("FAKE_PULSE_PORT")) {
    sink.portName = port;
    const std::size_t size =
        OlderThan14() ? offsetof(pa_sink_port_info, availability_group) : sizeof(pa_sink_port_info);
    pa_sink_port_info* const active = PortBeforeAGuardPage(size);
    active->name = sink.portName.c_str();
    active->description = "Fake";
    if (!OlderThan14()) {
      active->availability_group = nullptr;
      active->type = static_cast<std::uint32_t>(std::atol(Setting("FAKE_PULSE_PORT_TYPE", "0")));
    }
    sink.info.active_port = active;
  }
  return sink;
}

// A stream of the graph: a sink input or a source output, of a client (or none) and a link group.
struct FakeStream {
  std::uint32_t target;
  std::uint32_t client;
  pa_proplist properties;
};

// The sinks and streams that FAKE_PULSE_GRAPH names, the card's sink among the sinks:
//   remap            "filter" names the card's sink as its master;
//   self-master      "filter" names itself;
//   mutual-masters   "filter" and "other" name each other;
//   missing-master   "filter" names a sink that is not there;
//   many-inputs      "filter" was made by client 30, whose 10,000 streams play into the card's;
//   long-values      "filter" names a master and a link group of 64 KiB, the card's sink is
//                    named so, and a stream of that group plays into it;
//   three-sinks      client 30, which made "filter", plays into three sinks;
//   list-errors      every list fails at once;
//   no-lists         no list can be asked for;
//   silent           the lists are asked for, and never come;
//   breaks-off       the connection fails instead of the first list (an unreadable reply).
struct FakeGraph {
  std::string kind = Setting("FAKE_PULSE_GRAPH", "");
  std::deque<FakeSink> sinks;  // a deque: the records keep their places as it grows
  std::deque<FakeStream> sinkInputs;
  std::deque<FakeStream> sourceOutputs;

  FakeSink& AddSink(std::uint32_t index, std::string name) {
    FakeSink& sink = sinks.emplace_back();
    sink.name = std::move(name);
    sink.info.index = index;
    sink.info.owner_module = PA_INVALID_INDEX;
    sink.info.monitor_source = index;
    return sink;
  }
  void AddInput(std::uint32_t sink, std::uint32_t client, const std::string& group = "") {
    FakeStream& input = sinkInputs.emplace_back(FakeStream{sink, client, {}});
    if (!group.empty()) input.properties.values["node.link-group"] = group;
  }
};

FakeGraph& TheGraph() {
  static FakeGraph graph = [] {
    FakeGraph made;
    FakeSink& filter = made.AddSink(4, "filter");
    auto& properties = filter.properties.values;
    const std::string longText(64 * 1024, 'x');
    if (made.kind == "remap") properties["device.master_device"] = "alsa_output";
    if (made.kind == "self-master") properties["device.master_device"] = "filter";
    if (made.kind == "missing-master") properties["device.master_device"] = "gone";
    if (made.kind == "mutual-masters") {
      properties["device.master_device"] = "other";
      made.AddSink(5, "other").properties.values["device.master_device"] = "filter";
    }
    if (made.kind == "many-inputs" || made.kind == "three-sinks") properties["client.id"] = "30";
    if (made.kind == "many-inputs") {
      for (int i = 0; i < 10'000; ++i) made.AddInput(1, 30);
    }
    if (made.kind == "three-sinks") {
      made.AddSink(7, "other_card").properties.values["alsa.card"] = "1";
      made.AddSink(8, "null");
      for (const std::uint32_t sink : {1, 7, 8}) made.AddInput(sink, 30);
    }
    if (made.kind == "long-values") {
      properties["device.master_device"] = longText;
      properties["node.link-group"] = longText;
      made.AddInput(1, PA_INVALID_INDEX, longText);
    }
    return made;
  }();
  return graph;
}

bool HasGraph() { return std::getenv("FAKE_PULSE_GRAPH") != nullptr; }

// A card's sink as the default needs no list: asking for one is the fault the stand-in shows.
void FailIfTheDefaultIsACard() {
  if (!HasGraph() && std::getenv("FAKE_PULSE_CARD") != nullptr) std::abort();
}

// The default sink: the graph's filter, or the card's sink.
FakeSink& TheSink() {
  if (!HasGraph()) return CardSink();
  FakeSink& filter = TheGraph().sinks.front();
  filter.info.name = filter.name.c_str();
  filter.info.proplist = &filter.properties;
  return filter;
}

// Every sink of the graph, the card's last, with its record filled in.
std::vector<pa_sink_info*> ListedSinks() {
  FakeGraph& graph = TheGraph();
  std::vector<pa_sink_info*> listed;
  for (FakeSink& sink : graph.sinks) {
    sink.info.name = sink.name.c_str();
    sink.info.proplist = &sink.properties;
    listed.push_back(&sink.info);
  }
  FakeSink& card = CardSink();
  if (graph.kind == "long-values") card.name = std::string(64 * 1024, 'x');
  card.info.name = card.name.c_str();
  listed.push_back(&card.info);
  return listed;
}

void SetState(pa_context* context, pa_context_state_t state) {
  context->state = state;
  if (context->onState != nullptr) context->onState(context, context->onStateData);
}

// Asks the loop to hand every record that `records` gives to `callback`, then the list's end; or
// the failure the graph plays.
template <typename Callback, typename Records>
pa_operation* List(pa_context* context, Callback callback, void* userdata, Records records) {
  FailIfTheDefaultIsACard();
  const std::string kind = TheGraph().kind;
  if (kind == "no-lists") return nullptr;
  if (kind == "silent") return new pa_operation;
  context->loop->pending.push_back([=] {
    if (kind == "list-errors") return callback(context, nullptr, -1, userdata);
    if (kind == "breaks-off") return SetState(context, PA_CONTEXT_FAILED);
    records([&](const auto* info) { callback(context, info, 0, userdata); });
    callback(context, nullptr, 1, userdata);
  });
  return new pa_operation;
}

// The records of `streams`, each as an `Info` whose target `fill` sets, handed to `give`.
template <typename Info, typename Fill>
auto StreamRecords(std::deque<FakeStream>& streams, Fill fill) {
  return [&streams, fill](const auto& give) {
    for (FakeStream& stream : streams) {
      Info info{};
      info.client = stream.client;
      info.owner_module = PA_INVALID_INDEX;
      info.proplist = &stream.properties;
      fill(info, stream.target);
      give(&info);
    }
  };
}

// The program's one loop.
pa_mainloop* theLoop = nullptr;

}  // namespace

extern "C" {

const char* pa_get_library_version(void) { return Setting("FAKE_PULSE_VERSION", "16.1.0"); }

pa_mainloop* pa_mainloop_new(void) { return theLoop = new pa_mainloop; }
pa_mainloop_api* pa_mainloop_get_api(pa_mainloop* loop) { return &loop->api; }
int pa_mainloop_prepare(pa_mainloop*, int) { return 0; }
int pa_mainloop_poll(pa_mainloop*) { return 0; }
int pa_mainloop_dispatch(pa_mainloop* loop) {
  int dispatched = 0;
  while (!loop->pending.empty()) {
    const std::function<void()> next = std::move(loop->pending.front());
    loop->pending.pop_front();
    next();
    ++dispatched;
  }
  return dispatched;
}
void pa_mainloop_free(pa_mainloop* loop) { delete loop; }

pa_context* pa_context_new(pa_mainloop_api*, const char*) { return new pa_context{theLoop}; }
void pa_context_set_state_callback(pa_context* context, pa_context_notify_cb_t callback,
                                   void* userdata) {
  context->onState = callback;
  context->onStateData = userdata;
}
int pa_context_connect(pa_context* context, const char*, pa_context_flags_t, const pa_spawn_api*) {
  context->loop->pending.push_back([context] { SetState(context, PA_CONTEXT_READY); });
  return 0;
}
pa_context_state_t pa_context_get_state(const pa_context* context) { return context->state; }
int pa_context_is_local(const pa_context*) { return 1; }
pa_operation* pa_context_get_server_info(pa_context*, pa_server_info_cb_t, void*) {
  return nullptr;  // asked only of a server over the network, which this is not
}
pa_operation* pa_context_get_sink_info_by_name(pa_context* context, const char*,
                                               pa_sink_info_cb_t callback, void* userdata) {
  context->loop->pending.push_back([context, callback, userdata] {
    callback(context, &TheSink().info, 0, userdata);
    callback(context, nullptr, 1, userdata);
  });
  return new pa_operation;
}
pa_operation* pa_context_get_sink_info_list(pa_context* context, pa_sink_info_cb_t callback,
                                            void* userdata) {
  return List(context, callback, userdata, [](const auto& give) {
    for (const pa_sink_info* sink : ListedSinks()) give(sink);
  });
}
pa_operation* pa_context_get_sink_input_info_list(pa_context* context,
                                                  pa_sink_input_info_cb_t callback,
                                                  void* userdata) {
  return List(context, callback, userdata,
              StreamRecords<pa_sink_input_info>(
                  TheGraph().sinkInputs,
                  [](pa_sink_input_info& info, std::uint32_t target) { info.sink = target; }));
}
pa_operation* pa_context_get_source_output_info_list(pa_context* context,
                                                     pa_source_output_info_cb_t callback,
                                                     void* userdata) {
  return List(context, callback, userdata,
              StreamRecords<pa_source_output_info>(
                  TheGraph().sourceOutputs,
                  [](pa_source_output_info& info, std::uint32_t target) { info.source = target; }));
}
void pa_context_disconnect(pa_context* context) { context->state = PA_CONTEXT_TERMINATED; }
void pa_context_unref(pa_context* context) { delete context; }
void pa_operation_unref(pa_operation* operation) { delete operation; }

const char* pa_proplist_gets(const pa_proplist* properties, const char* key) {
  const auto found = properties->values.find(key);
  return found != properties->values.end() ? found->second.c_str() : nullptr;
}

}  // extern "C"
