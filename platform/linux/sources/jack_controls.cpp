#include "jack_controls.h"

#include <fcntl.h>
#include <sound/asound.h>
#include <sys/ioctl.h>
#include <unistd.h>

#include <algorithm>
#include <cstring>
#include <string_view>

#include "interrupted_calls.h"
#include "jack_names.h"

namespace {

// The element's name: up to its first NUL, or all of its bytes when the kernel fills them.
std::string_view NameOf(const snd_ctl_elem_id& id) {
  const auto* const name = reinterpret_cast<const char*>(id.name);
  return std::string_view(name, strnlen(name, sizeof id.name));
}

}  // namespace

std::vector<JackControl> ReadJackControls(const ControlRequest& ask) {
  // How many elements there are, then their ids, in one request each.
  snd_ctl_elem_list list{};
  if (ask(SNDRV_CTL_IOCTL_ELEM_LIST, &list) != 0) return {};
  std::vector<snd_ctl_elem_id> ids(std::min<std::size_t>(list.count, kMaxCardControls));
  if (ids.empty()) return {};
  list.space = static_cast<unsigned>(ids.size());
  list.pids = ids.data();
  if (ask(SNDRV_CTL_IOCTL_ELEM_LIST, &list) != 0) return {};
  ids.resize(std::min<std::size_t>(list.used, ids.size()));

  std::vector<JackControl> controls;
  for (const snd_ctl_elem_id& id : ids) {
    if (id.iface != SNDRV_CTL_ELEM_IFACE_CARD || !JackLabelOf(NameOf(id))) continue;
    snd_ctl_elem_info info{};
    info.id = id;
    if (ask(SNDRV_CTL_IOCTL_ELEM_INFO, &info) != 0 || info.type != SNDRV_CTL_ELEM_TYPE_BOOLEAN ||
        info.count < 1 || (info.access & SNDRV_CTL_ELEM_ACCESS_READ) == 0) {
      continue;
    }
    snd_ctl_elem_value value{};
    value.id = id;
    if (ask(SNDRV_CTL_IOCTL_ELEM_READ, &value) != 0) continue;
    controls.push_back({std::string(NameOf(id)), id.index, value.value.integer.value[0] != 0});
  }
  return controls;
}

std::vector<JackControl> ReadCardJackControls(const std::string& deviceFolder, unsigned card) {
  const std::string path = deviceFolder + "/controlC" + std::to_string(card);
  const int fd = open(path.c_str(), O_RDONLY | O_CLOEXEC | O_NONBLOCK);
  if (fd < 0) return {};
  std::vector<JackControl> controls = ReadJackControls([fd](unsigned long request, void* argument) {
    return RetriedAfterInterrupts([&] { return ioctl(fd, request, argument); });
  });
  close(fd);
  return controls;
}
