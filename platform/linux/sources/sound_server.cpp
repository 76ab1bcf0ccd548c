#include "sound_server.h"

#include <pulse/context.h>
#include <pulse/introspect.h>
#include <pulse/mainloop.h>
#include <pulse/proplist.h>
#include <pulse/version.h>
#include <sys/stat.h>
#include <unistd.h>

#include <climits>
#include <cstdlib>
#include <optional>
#include <string>
#include <string_view>
#include <utility>

#include "loaded_library.h"
#include "sink_properties.h"
#include "text_lines.h"

namespace {

// The few functions of libpulse that the question needs, found in the library at run time: a
// program linked against it would pay for loading some thirty libraries on every run, also
// where there is no server at all.
struct PulseFunctions {
  decltype(&pa_mainloop_new) mainloopNew;
  decltype(&pa_mainloop_get_api) mainloopGetApi;
  decltype(&pa_mainloop_prepare) mainloopPrepare;
  decltype(&pa_mainloop_poll) mainloopPoll;
  decltype(&pa_mainloop_dispatch) mainloopDispatch;
  decltype(&pa_mainloop_free) mainloopFree;
  decltype(&pa_context_new) contextNew;
  decltype(&pa_context_set_state_callback) contextSetStateCallback;
  decltype(&pa_context_connect) contextConnect;
  decltype(&pa_context_get_state) contextGetState;
  decltype(&pa_context_is_local) contextIsLocal;
  decltype(&pa_context_get_server_info) contextGetServerInfo;
  decltype(&pa_context_get_sink_info_by_name) contextGetSinkInfoByName;
  decltype(&pa_context_get_sink_info_list) contextGetSinkInfoList;
  decltype(&pa_context_get_sink_input_info_list) contextGetSinkInputInfoList;
  decltype(&pa_context_get_source_output_info_list) contextGetSourceOutputInfoList;
  decltype(&pa_context_disconnect) contextDisconnect;
  decltype(&pa_context_unref) contextUnref;
  decltype(&pa_operation_unref) operationUnref;
  decltype(&pa_proplist_gets) proplistGets;
  decltype(&pa_get_library_version) getLibraryVersion;
};

// Loads libpulse once; it stays loaded to the end of the run, which is near, so nothing it may
// have left behind is ever unloaded under it. Lazily: of what it pulls in (sound-file codecs
// among them) next to nothing is called here, and binding it all up front was a fifth of a run.
bool LoadPulse(PulseFunctions& pa) {
  void* const library = dlopen("libpulse.so.0", RTLD_LAZY | RTLD_LOCAL);
  return library != nullptr && FindFunction(library, "pa_mainloop_new", pa.mainloopNew) &&
         FindFunction(library, "pa_mainloop_get_api", pa.mainloopGetApi) &&
         FindFunction(library, "pa_mainloop_prepare", pa.mainloopPrepare) &&
         FindFunction(library, "pa_mainloop_poll", pa.mainloopPoll) &&
         FindFunction(library, "pa_mainloop_dispatch", pa.mainloopDispatch) &&
         FindFunction(library, "pa_mainloop_free", pa.mainloopFree) &&
         FindFunction(library, "pa_context_new", pa.contextNew) &&
         FindFunction(library, "pa_context_set_state_callback", pa.contextSetStateCallback) &&
         FindFunction(library, "pa_context_connect", pa.contextConnect) &&
         FindFunction(library, "pa_context_get_state", pa.contextGetState) &&
         FindFunction(library, "pa_context_is_local", pa.contextIsLocal) &&
         FindFunction(library, "pa_context_get_server_info", pa.contextGetServerInfo) &&
         FindFunction(library, "pa_context_get_sink_info_by_name", pa.contextGetSinkInfoByName) &&
         FindFunction(library, "pa_context_get_sink_info_list", pa.contextGetSinkInfoList) &&
         FindFunction(library, "pa_context_get_sink_input_info_list",
                      pa.contextGetSinkInputInfoList) &&
         FindFunction(library, "pa_context_get_source_output_info_list",
                      pa.contextGetSourceOutputInfoList) &&
         FindFunction(library, "pa_context_disconnect", pa.contextDisconnect) &&
         FindFunction(library, "pa_context_unref", pa.contextUnref) &&
         FindFunction(library, "pa_operation_unref", pa.operationUnref) &&
         FindFunction(library, "pa_proplist_gets", pa.proplistGets) &&
         FindFunction(library, "pa_get_library_version", pa.getLibraryVersion);
}

// Whether the loaded library's port records have a type: those of libpulse 14 and later do,
// older ones end before it, so it is read only from the library that has it.
bool PortsHaveType(const PulseFunctions& pa) {
  const char* const version = pa.getLibraryVersion();
  if (version == nullptr) return false;
  std::string_view text = version;
  const std::optional<unsigned> major = TakeDecimal(text, 9999);
  return major && *major >= 14;
}

bool ServerIsThere() {
  const char* const named = std::getenv("PULSE_SERVER");
  if (named != nullptr && *named != '\0') return true;
  const char* const runtime = std::getenv("XDG_RUNTIME_DIR");
  if (runtime == nullptr || *runtime == '\0') return false;
  struct stat socket {};
  return stat((std::string(runtime) + "/pulse/native").c_str(), &socket) == 0 &&
         S_ISSOCK(socket.st_mode);
}

// This machine's host name, as a server running here gives its own.
std::optional<std::string> ThisHostName() {
  char name[HOST_NAME_MAX + 1] = {};
  if (gethostname(name, sizeof name - 1) != 0) return std::nullopt;
  return std::string(name);
}

// A property's value, or null when the list has none of that name or of PipeWire's own for it.
const char* Property(const PulseFunctions& pa, const pa_proplist* properties, const char* name,
                     const char* pipeWireName = nullptr) {
  const char* const value = pa.proplistGets(properties, name);
  if (value != nullptr || pipeWireName == nullptr) return value;
  return pa.proplistGets(properties, pipeWireName);
}

// A property's value, or an empty text.
std::string PropertyText(const PulseFunctions& pa, const pa_proplist* properties,
                         const char* name) {
  const char* const value = Property(pa, properties, name);
  return value != nullptr ? value : "";
}

// PipeWire numbers its objects from 0 up, reusing numbers: far below this.
constexpr unsigned kMaxObjectId = 99'999'999;

// One question to the server, answered through its callbacks: the default sink's properties,
// and, for a server reached over the network, its host name. Both are asked at once, so the
// answer still takes one round trip. A default sink that is no card's (a filter's, an effects
// program's) takes one more: the sinks, the sink inputs and the source outputs, asked at once,
// which tell which sink its sound ends in.
struct Question {
  explicit Question(const PulseFunctions& functions) : pa(functions) {}

  const PulseFunctions& pa;
  const bool portsHaveType = PortsHaveType(pa);
  bool broken = false;  // the connection failed or broke: the server has no say
  std::optional<DefaultSink> sink;
  ServerPlace place{false, std::nullopt, std::nullopt};
  bool hostKnown = false;  // asked of a server reached over the network only
  // For a default sink that is no card's: its name, what the lists said, and how many are still
  // to come.
  std::string filterName;
  SinkGraph graph;
  int listsToCome = 0;
  bool listFailed = false;  // a list could not be asked for: the sink stays no card's

  // Everything asked has come: the sink, the lists a filter's sink needs, the host name.
  bool Complete() const { return sink && listsToCome == 0 && (!place.overNetwork || hostKnown); }
  bool Answered() const { return broken || Complete(); }
  // A server that breaks off or goes silent before it has said all that was asked has not
  // answered: it has no say, as if it were not there. A list it could not be asked for leaves
  // no lists to follow: the default sink stays as it was, no card's.
  // The lists are asked for a sink that is no card's alone.
  ServerAnswer Answer() {
    if (!Complete()) return {{DefaultSink::Kind::kNoServer}};
    ServerAnswer answer{*sink, std::move(filterName), std::nullopt, place};
    if (sink->kind == DefaultSink::Kind::kNotAlsa && !listFailed) answer.graph = std::move(graph);
    return answer;
  }
  void Ask(pa_operation* operation) {
    if (operation == nullptr) {
      broken = true;
    } else {
      pa.operationUnref(operation);
    }
  }
  void AskForList(pa_operation* operation) {
    if (operation == nullptr) {
      listFailed = true;
      --listsToCome;
    } else {
      pa.operationUnref(operation);
    }
  }
  void ListEnded() { --listsToCome; }

  // The sink's card, device and the kind of its active port; none when the server names no
  // active port, or names one that is not among the sink's ports.
  DefaultSink SinkOf(const pa_sink_info& info) const {
    PortKind port = PortKind::kNone;
    if (const pa_sink_port_info* const active = info.active_port) {
      port = PortKindOf(active->name != nullptr ? active->name : "",
                        portsHaveType ? std::optional<std::uint32_t>(active->type) : std::nullopt);
    }
    return SinkOfProperties(Property(pa, info.proplist, "alsa.card", "api.alsa.pcm.card"),
                            Property(pa, info.proplist, "alsa.device", "api.alsa.pcm.device"),
                            port);
  }
  SinkRecord RecordOf(const pa_sink_info& info) const {
    SinkRecord record{info.index, info.name != nullptr ? info.name : "", SinkOf(info)};
    record.monitorSource = info.monitor_source;
    record.ownerModule = info.owner_module;
    record.masterDevice = PropertyText(pa, info.proplist, "device.master_device");
    record.linkGroup = PropertyText(pa, info.proplist, "node.link-group");
    if (const char* const client = Property(pa, info.proplist, "client.id")) {
      record.client = WholeDecimal(client, kMaxObjectId);
    }
    return record;
  }
  // A stream's client: PipeWire's own number for it, client.id, which its sinks' client.id
  // shares (the index PipeWire gives it here does not, and a PipeWire program has none); on
  // PulseAudio, which sets no client.id, the client's index.
  void Take(const pa_sink_info& info) { graph.sinks.push_back(RecordOf(info)); }
  void Take(const pa_sink_input_info& info) {
    graph.sinkInputs.push_back(RecordOf(info, info.sink));
  }
  void Take(const pa_source_output_info& info) {
    graph.sourceOutputs.push_back(RecordOf(info, info.source));
  }
  template <typename StreamInfo>
  StreamRecord RecordOf(const StreamInfo& info, std::uint32_t target) const {
    std::uint32_t client = info.client;
    if (const char* const id = Property(pa, info.proplist, "client.id")) {
      client = WholeDecimal(id, kMaxObjectId).value_or(kNoIndex);
    }
    return {target, client, info.owner_module, PropertyText(pa, info.proplist, "node.link-group")};
  }
};

void OnServerInfo(pa_context*, const pa_server_info* server, void* userdata) {
  Question& question = *static_cast<Question*>(userdata);
  if (server != nullptr && server->host_name != nullptr) {
    question.place.serverHost = server->host_name;
  }
  question.hostKnown = true;
}

// A list's entries, one call each, then one with eol set (negative when the list failed: what
// came is kept).
template <typename Info>
void OnListed(pa_context*, const Info* info, int eol, void* userdata) {
  Question& question = *static_cast<Question*>(userdata);
  if (eol != 0) return question.ListEnded();
  if (info != nullptr) question.Take(*info);
}

void OnSinkInfo(pa_context* context, const pa_sink_info* sink, int, void* userdata) {
  Question& question = *static_cast<Question*>(userdata);
  if (question.sink) return;  // the end of the list, after the sink itself
  if (sink == nullptr) {
    // The server knows no such sink: it has no default one.
    question.sink = DefaultSink{DefaultSink::Kind::kNoDefaultSink};
    return;
  }
  question.sink = question.SinkOf(*sink);
  if (question.sink->kind != DefaultSink::Kind::kNotAlsa) return;
  // No card's: where its sound goes, from all three lists at once.
  question.filterName = sink->name != nullptr ? sink->name : "";
  question.listsToCome = 3;
  question.AskForList(question.pa.contextGetSinkInfoList(context, OnListed, &question));
  question.AskForList(question.pa.contextGetSinkInputInfoList(context, OnListed, &question));
  question.AskForList(question.pa.contextGetSourceOutputInfoList(context, OnListed, &question));
}

void OnContextState(pa_context* context, void* userdata) {
  Question& question = *static_cast<Question*>(userdata);
  switch (question.pa.contextGetState(context)) {
    case PA_CONTEXT_READY:
      // The server's own name for whichever sink is its default: one round trip, not two.
      question.Ask(
          question.pa.contextGetSinkInfoByName(context, "@DEFAULT_SINK@", OnSinkInfo, &question));
      // Only a unix socket is surely this machine's; over TCP the host names tell.
      question.place.overNetwork = question.pa.contextIsLocal(context) != 1;
      if (question.place.overNetwork && !question.broken) {
        question.place.thisHost = ThisHostName();
        question.Ask(question.pa.contextGetServerInfo(context, OnServerInfo, &question));
      }
      break;
    case PA_CONTEXT_FAILED:
    case PA_CONTEXT_TERMINATED:
      question.broken = true;  // unreachable
      break;
    default:
      break;
  }
}

ServerAnswer AskWithin(const PulseFunctions& pa, std::chrono::milliseconds bound) {
  using Clock = std::chrono::steady_clock;
  const Clock::time_point deadline = Clock::now() + bound;
  Question question(pa);

  pa_mainloop* const loop = pa.mainloopNew();
  if (loop == nullptr) return question.Answer();
  pa_context* const context = pa.contextNew(pa.mainloopGetApi(loop), "jackreport");
  if (context != nullptr) {
    pa.contextSetStateCallback(context, OnContextState, &question);
    if (pa.contextConnect(context, nullptr, PA_CONTEXT_NOAUTOSPAWN, nullptr) < 0) {
      question.broken = true;
    }
    while (!question.Answered()) {
      const auto left =
          std::chrono::duration_cast<std::chrono::microseconds>(deadline - Clock::now());
      if (left.count() <= 0 || pa.mainloopPrepare(loop, static_cast<int>(left.count())) < 0 ||
          pa.mainloopPoll(loop) < 0 || pa.mainloopDispatch(loop) < 0) {
        break;
      }
    }
    pa.contextSetStateCallback(context, nullptr, nullptr);
    pa.contextDisconnect(context);
    pa.contextUnref(context);
  }
  pa.mainloopFree(loop);
  return question.Answer();  // kNoServer when the bound ran out first
}

}  // namespace

ServerAnswer AskSoundServer() {
  PulseFunctions pa{};
  if (!ServerIsThere() || !LoadPulse(pa)) return {{DefaultSink::Kind::kNoServer}};
  return AskWithin(pa, kSoundServerBound);
}
