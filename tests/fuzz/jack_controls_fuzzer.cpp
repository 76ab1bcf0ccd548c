// libFuzzer target: the jack controls read through the seam that makes the control device's
// requests, from a device built from the input that answers with hostile counts (more elements
// than it has, more ids written than asked for), names of every byte and length up to the
// kernel's 44 with no NUL to end them, elements of every interface, type and access, and requests
// that fail. What is read must be exactly the readable boolean card controls named "... Jack" among
// the ids the device wrote, with their values.
#include <sound/asound.h>
#include <sys/ioctl.h>

#include <algorithm>
#include <cstdint>
#include <cstdlib>
#include <cstring>
#include <functional>
#include <optional>
#include <string>
#include <vector>

#include "fuzz_input.h"
#include "jack_controls.h"

namespace {

constexpr auto kCardInterface = static_cast<unsigned>(SNDRV_CTL_ELEM_IFACE_CARD);
constexpr auto kBoolean = static_cast<unsigned>(SNDRV_CTL_ELEM_TYPE_BOOLEAN);

struct Element {
  std::string name;  // up to 44 bytes; all 44 leave no NUL
  unsigned index;
  unsigned iface;
  unsigned type;
  unsigned access;
  unsigned count;
  long value;
};

struct HostileDevice {
  std::vector<Element> elements;
  unsigned reportedCount;  // what it says it has
  unsigned extraUsed;      // what it adds to the ids it says it wrote
  unsigned long failing;   // the request that fails, or 0
  unsigned failingNumid;   // for this element alone, or for all with 0
  unsigned written = 0;    // the ids it wrote in its last list
  unsigned saidUsed = 0;   // and how many it said it wrote

  int operator()(unsigned long request, void* argument) {
    if (request == SNDRV_CTL_IOCTL_ELEM_LIST) {
      if (failing == request) return -1;
      auto& list = *static_cast<snd_ctl_elem_list*>(argument);
      list.count = reportedCount;
      list.used = 0;
      for (unsigned at = list.offset; at < elements.size() && list.used < list.space; ++at) {
        snd_ctl_elem_id& id = list.pids[list.used++];
        id = {};
        id.numid = at + 1;
        id.iface = static_cast<snd_ctl_elem_iface_t>(elements[at].iface);
        id.index = elements[at].index;
        std::memcpy(id.name, elements[at].name.data(), elements[at].name.size());
      }
      written = list.used;
      list.used += extraUsed;  // wrapping around, as a hostile device may
      saidUsed = list.used;
      return 0;
    }
    auto& id = *static_cast<snd_ctl_elem_id*>(argument);
    if (id.numid < 1 || id.numid > elements.size()) return -1;
    if (failing == request && (failingNumid == 0 || failingNumid == id.numid)) return -1;
    const Element& element = elements[id.numid - 1];
    if (request == SNDRV_CTL_IOCTL_ELEM_INFO) {
      auto& info = *static_cast<snd_ctl_elem_info*>(argument);
      info.type = static_cast<snd_ctl_elem_type_t>(element.type);
      info.access = element.access;
      info.count = element.count;
      return 0;
    }
    if (request == SNDRV_CTL_IOCTL_ELEM_READ) {
      static_cast<snd_ctl_elem_value*>(argument)->value.integer.value[0] = element.value;
      return 0;
    }
    return -1;
  }
};

std::string NameOf(FuzzInput& input) {
  static constexpr const char* kStarts[] = {"Headphone Jack", "Line Out Phantom Jack",
                                            "Front Headphone Jack", " Jack", "Master"};
  std::string name = input.Bit() ? kStarts[input.Below(5)] : "";
  name += input.Text(44);
  if (input.Bit()) name += " Jack";
  name.resize(std::min<std::size_t>(name.size(), 44));
  return name;
}

bool Fails(const HostileDevice& device, unsigned long request, unsigned numid) {
  return device.failing == request && (device.failingNumid == 0 || device.failingNumid == numid);
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  FuzzInput input(data, size);
  HostileDevice device{};
  device.elements.resize(input.Below(48));
  for (Element& element : device.elements) {
    element.name = NameOf(input);
    element.index = input.Byte();
    element.iface = input.Below(4) == 0 ? input.Byte() : kCardInterface;
    element.type = input.Below(4) == 0 ? input.Byte() : kBoolean;
    element.access = input.Below(4) == 0 ? input.Word() : SNDRV_CTL_ELEM_ACCESS_READ;
    element.count = input.Below(4) == 0 ? 0 : 1 + input.Below(2);
    element.value = static_cast<long>(input.Word()) - (1L << 31);
  }
  switch (input.Below(4)) {
    case 0:
      device.reportedCount = static_cast<unsigned>(device.elements.size());
      break;
    case 1:
      device.reportedCount = input.Word();  // as many as it likes
      break;
    default:
      device.reportedCount = input.Below(64);
  }
  device.extraUsed = input.Below(4) == 0 ? input.Word() : 0;
  static constexpr unsigned long kRequests[] = {
      0, SNDRV_CTL_IOCTL_ELEM_LIST, SNDRV_CTL_IOCTL_ELEM_INFO, SNDRV_CTL_IOCTL_ELEM_READ};
  device.failing = kRequests[input.Below(4)];
  device.failingNumid = input.Below(8);

  const std::vector<JackControl> read = ReadJackControls(std::ref(device));

  std::vector<JackControl> expected;
  if (device.failing != SNDRV_CTL_IOCTL_ELEM_LIST) {
    // The ids it wrote, as far as it says it wrote them.
    for (unsigned at = 0; at < std::min(device.written, device.saidUsed); ++at) {
      const Element& element = device.elements[at];
      const unsigned numid = at + 1;
      // A name is read up to its first NUL, or all 44 bytes.
      const std::string shown = element.name.substr(0, element.name.find('\0'));
      const bool named = shown.size() > 5 && shown.compare(shown.size() - 5, 5, " Jack") == 0;
      if (element.iface != kCardInterface || !named ||
          Fails(device, SNDRV_CTL_IOCTL_ELEM_INFO, numid) || element.type != kBoolean ||
          element.count < 1 || (element.access & SNDRV_CTL_ELEM_ACCESS_READ) == 0 ||
          Fails(device, SNDRV_CTL_IOCTL_ELEM_READ, numid)) {
        continue;
      }
      expected.push_back({shown, element.index, element.value != 0});
    }
  }
  const bool same = std::equal(read.begin(), read.end(), expected.begin(), expected.end(),
                               [](const JackControl& a, const JackControl& b) {
                                 return a.name == b.name && a.index == b.index && a.on == b.on;
                               });
  if (!same || read.size() > kMaxCardControls) std::abort();
  return 0;
}
