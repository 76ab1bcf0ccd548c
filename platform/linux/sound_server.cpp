#include "sound_server.h"

#include <dlfcn.h>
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
  decltype(&pa_context_disconnect) contextDisconnect;
  decltype(&pa_context_unref) contextUnref;
  decltype(&pa_operation_unref) operationUnref;
  decltype(&pa_proplist_gets) proplistGets;
  decltype(&pa_get_library_version) getLibraryVersion;
};

template <typename Function>
bool Find(void* library, const char* name, Function& function) {
  function = reinterpret_cast<Function>(dlsym(library, name));
  return function != nullptr;
}

// Loads libpulse once; it stays loaded to the end of the run, which is near, so nothing it may
// have left behind is ever unloaded under it. Lazily: of what it pulls in (sound-file codecs
// among them) next to nothing is called here, and binding it all up front was a fifth of a run.
bool LoadPulse(PulseFunctions& pa) {
  void* const library = dlopen("libpulse.so.0", RTLD_LAZY | RTLD_LOCAL);
  return library != nullptr && Find(library, "pa_mainloop_new", pa.mainloopNew) &&
         Find(library, "pa_mainloop_get_api", pa.mainloopGetApi) &&
         Find(library, "pa_mainloop_prepare", pa.mainloopPrepare) &&
         Find(library, "pa_mainloop_poll", pa.mainloopPoll) &&
         Find(library, "pa_mainloop_dispatch", pa.mainloopDispatch) &&
         Find(library, "pa_mainloop_free", pa.mainloopFree) &&
         Find(library, "pa_context_new", pa.contextNew) &&
         Find(library, "pa_context_set_state_callback", pa.contextSetStateCallback) &&
         Find(library, "pa_context_connect", pa.contextConnect) &&
         Find(library, "pa_context_get_state", pa.contextGetState) &&
         Find(library, "pa_context_is_local", pa.contextIsLocal) &&
         Find(library, "pa_context_get_server_info", pa.contextGetServerInfo) &&
         Find(library, "pa_context_get_sink_info_by_name", pa.contextGetSinkInfoByName) &&
         Find(library, "pa_context_disconnect", pa.contextDisconnect) &&
         Find(library, "pa_context_unref", pa.contextUnref) &&
         Find(library, "pa_operation_unref", pa.operationUnref) &&
         Find(library, "pa_proplist_gets", pa.proplistGets) &&
         Find(library, "pa_get_library_version", pa.getLibraryVersion);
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

// One question to the server, answered through its callbacks: the default sink's properties,
// and, for a server reached over the network, its host name. Both are asked at once, so the
// answer still takes one round trip.
struct Question {
  explicit Question(const PulseFunctions& functions) : pa(functions) {}

  const PulseFunctions& pa;
  const bool portsHaveType = PortsHaveType(pa);
  bool broken = false;  // the connection failed or broke: the server has no say
  std::optional<DefaultSink> sink;
  ServerPlace place{false, std::nullopt, std::nullopt};
  bool hostKnown = false;  // asked of a server reached over the network only

  bool Answered() const { return broken || (sink && (!place.overNetwork || hostKnown)); }
  DefaultSink Answer() const {
    if (broken || !Answered()) return {DefaultSink::Kind::kNoServer};
    return SinkOnThisMachine(*sink, place);
  }
  void Ask(pa_operation* operation) {
    if (operation == nullptr) {
      broken = true;
    } else {
      pa.operationUnref(operation);
    }
  }
};

void OnServerInfo(pa_context*, const pa_server_info* server, void* userdata) {
  Question& question = *static_cast<Question*>(userdata);
  if (server != nullptr && server->host_name != nullptr) {
    question.place.serverHost = server->host_name;
  }
  question.hostKnown = true;
}

void OnSinkInfo(pa_context*, const pa_sink_info* sink, int, void* userdata) {
  Question& question = *static_cast<Question*>(userdata);
  if (question.sink) return;  // the end of the list, after the sink itself
  if (sink == nullptr) {
    // The server knows no such sink: it has no default one.
    question.sink = DefaultSink{DefaultSink::Kind::kNone};
    return;
  }
  const auto property = [&](const char* name, const char* pipeWireName) {
    const char* const value = question.pa.proplistGets(sink->proplist, name);
    return value != nullptr ? value : question.pa.proplistGets(sink->proplist, pipeWireName);
  };
  // The port the sink plays through; none when the server names none, or names one that is not
  // among the sink's ports.
  PortKind port = PortKind::kNone;
  if (const pa_sink_port_info* const active = sink->active_port) {
    port = PortKindOf(
        active->name != nullptr ? active->name : "",
        question.portsHaveType ? std::optional<std::uint32_t>(active->type) : std::nullopt);
  }
  question.sink = SinkOfProperties(property("alsa.card", "api.alsa.pcm.card"),
                                   property("alsa.device", "api.alsa.pcm.device"), port);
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

DefaultSink AskWithin(const PulseFunctions& pa, std::chrono::milliseconds bound) {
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

DefaultSink AskSoundServerForDefaultSink() {
  PulseFunctions pa{};
  if (!ServerIsThere() || !LoadPulse(pa)) return {DefaultSink::Kind::kNoServer};
  return AskWithin(pa, kSoundServerBound);
}
