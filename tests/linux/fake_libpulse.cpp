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
//   FAKE_PULSE_PORT_TYPE  its type (default 0, unknown).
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
  pa_proplist properties;
  std::string portName;
  pa_sink_info info{};
};

FakeSink& TheSink() {
  static FakeSink sink = [] {
    FakeSink made;
    if (const char* card = std::getenv("FAKE_PULSE_CARD"))
      made.properties.values["alsa.card"] = card;
    if (const char* device = std::getenv("FAKE_PULSE_DEVICE")) {
      made.properties.values["alsa.device"] = device;
    }
    made.info.name = "fake";
    made.info.proplist = &made.properties;
    return made;
  }();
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

// The program's one loop.
pa_mainloop* theLoop = nullptr;

void SetState(pa_context* context, pa_context_state_t state) {
  context->state = state;
  if (context->onState != nullptr) context->onState(context, context->onStateData);
}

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
void pa_context_disconnect(pa_context* context) { context->state = PA_CONTEXT_TERMINATED; }
void pa_context_unref(pa_context* context) { delete context; }
void pa_operation_unref(pa_operation* operation) { delete operation; }

const char* pa_proplist_gets(const pa_proplist* properties, const char* key) {
  const auto found = properties->values.find(key);
  return found != properties->values.end() ? found->second.c_str() : nullptr;
}

}  // extern "C"
