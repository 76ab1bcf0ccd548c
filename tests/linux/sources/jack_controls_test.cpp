#include "jack_controls.h"

#include <gtest/gtest.h>
#include <sound/asound.h>
#include <sys/ioctl.h>

#include <algorithm>
#include <cstring>
#include <optional>
#include <string>
#include <vector>

#include "layer_values.h"
#include "temporary_tree.h"

namespace {

struct FakeElement {
  std::string name;  // its bytes, up to the kernel's 44, with no NUL when it fills them
  unsigned index = 0;
  snd_ctl_elem_iface_t iface = SNDRV_CTL_ELEM_IFACE_CARD;
  snd_ctl_elem_type_t type = SNDRV_CTL_ELEM_TYPE_BOOLEAN;
  unsigned access = SNDRV_CTL_ELEM_ACCESS_READ;
  unsigned count = 1;
  long value = 0;
};

// A control device as the kernel answers its element list, info and read requests, by the
// element's numid (its place in the list, from 1); the request `failing` fails, for the element
// `failingNumid` or for all. `extraUsed` is what it adds to the ids it says it wrote.
struct FakeControlDevice {
  std::vector<FakeElement> elements;
  std::optional<unsigned long> failing = std::nullopt;
  unsigned failingNumid = 0;
  unsigned extraUsed = 0;

  const FakeElement* Of(const snd_ctl_elem_id& id) const {
    return id.numid >= 1 && id.numid <= elements.size() ? &elements[id.numid - 1] : nullptr;
  }
  int operator()(unsigned long request, void* argument) const {
    const auto fails = [&](unsigned numid) {
      return failing == request && (failingNumid == 0 || failingNumid == numid);
    };
    if (request == SNDRV_CTL_IOCTL_ELEM_LIST) {
      auto& list = *static_cast<snd_ctl_elem_list*>(argument);
      if (fails(0)) return -1;
      list.count = static_cast<unsigned>(elements.size());
      list.used = 0;
      for (unsigned at = list.offset; at < elements.size() && list.used < list.space; ++at) {
        snd_ctl_elem_id& id = list.pids[list.used++];
        id = {};
        id.numid = at + 1;
        id.iface = elements[at].iface;
        id.index = elements[at].index;
        std::memcpy(id.name, elements[at].name.data(),
                    std::min(elements[at].name.size(), sizeof id.name));
      }
      if (list.space > 0) list.used += extraUsed;
      return 0;
    }
    auto& id = *static_cast<snd_ctl_elem_id*>(argument);  // each request's record begins with it
    const FakeElement* const element = Of(id);
    if (element == nullptr || fails(id.numid)) return -1;
    if (request == SNDRV_CTL_IOCTL_ELEM_INFO) {
      auto& info = *static_cast<snd_ctl_elem_info*>(argument);
      info.type = element->type;
      info.access = element->access;
      info.count = element->count;
      return 0;
    }
    if (request == SNDRV_CTL_IOCTL_ELEM_READ) {
      static_cast<snd_ctl_elem_value*>(argument)->value.integer.value[0] = element->value;
      return 0;
    }
    return -1;
  }
};

std::vector<JackControl> Read(const FakeControlDevice& device) {
  return ReadJackControls(
      [&device](unsigned long request, void* argument) { return device(request, argument); });
}

// An HD-Audio card's controls, as its driver makes them.
const std::vector<FakeElement> kCardControls = {
    {"Master Playback Volume", 0, SNDRV_CTL_ELEM_IFACE_MIXER, SNDRV_CTL_ELEM_TYPE_INTEGER},
    {"Headphone Jack", 0, SNDRV_CTL_ELEM_IFACE_CARD, SNDRV_CTL_ELEM_TYPE_BOOLEAN, 1, 1, 1},
    {"Mic Jack", 1},
    {"Speaker Phantom Jack", 0, SNDRV_CTL_ELEM_IFACE_CARD, SNDRV_CTL_ELEM_TYPE_BOOLEAN, 1, 1, 1},
    {"HDMI/DP,pcm=3 Jack"},
    {"Headphone Playback Switch", 0, SNDRV_CTL_ELEM_IFACE_MIXER},
    {"Line Out Jack", 0, SNDRV_CTL_ELEM_IFACE_MIXER},  // a jack's name on another interface
};

TEST(JackControls, AreTheCardsReadableBooleanJackElements) {
  EXPECT_EQ(Read({kCardControls}), (std::vector<JackControl>{{"Headphone Jack", 0, true},
                                                             {"Mic Jack", 1, false},
                                                             {"Speaker Phantom Jack", 0, true},
                                                             {"HDMI/DP,pcm=3 Jack", 0, false}}));
}

TEST(JackControls, LeaveOutWhatACardThatAnswersOddlyDoesNotTell) {
  FakeElement integer{"Headphone Jack"};
  integer.type = SNDRV_CTL_ELEM_TYPE_INTEGER;
  FakeElement writeOnly{"Headphone Jack"};
  writeOnly.access = SNDRV_CTL_ELEM_ACCESS_WRITE;
  FakeElement noValues{"Headphone Jack"};
  noValues.count = 0;
  EXPECT_EQ(Read({{integer, writeOnly, noValues, {"Jack"}, {" Jack"}, {"Headphone Jack "}}}),
            std::vector<JackControl>{});

  // The longest name the kernel holds, with no NUL after it; bytes that are no ASCII.
  const std::string longest = std::string(39, 'x') + " Jack";
  ASSERT_EQ(longest.size(), sizeof(snd_ctl_elem_id::name));
  FakeElement foreign{"Kopfh\xC3\xB6rer \xFF Headphone Jack", 0};
  foreign.value = 7;
  EXPECT_EQ(Read({{{longest}, foreign}}),
            (std::vector<JackControl>{{longest, 0, false},
                                      {"Kopfh\xC3\xB6rer \xFF Headphone Jack", 0, true}}));

  // A request that fails leaves out what it would have told.
  const FakeControlDevice listFails{kCardControls, SNDRV_CTL_IOCTL_ELEM_LIST};
  EXPECT_EQ(Read(listFails), std::vector<JackControl>{});
  const FakeControlDevice infoFails{kCardControls, SNDRV_CTL_IOCTL_ELEM_INFO, 2};
  const FakeControlDevice readFails{kCardControls, SNDRV_CTL_IOCTL_ELEM_READ, 2};
  for (const FakeControlDevice* device : {&infoFails, &readFails}) {
    EXPECT_EQ(Read(*device), (std::vector<JackControl>{{"Mic Jack", 1, false},
                                                       {"Speaker Phantom Jack", 0, true},
                                                       {"HDMI/DP,pcm=3 Jack", 0, false}}));
  }
  // A device that says it wrote more ids than it was given room for.
  FakeControlDevice overfull{kCardControls};
  overfull.extraUsed = 1000;
  EXPECT_EQ(Read(overfull).size(), 4u);
}

TEST(JackControls, AreReadAmongTheFirstOfThousandsOfElements) {
  FakeControlDevice device;
  device.elements.resize(20'000, {"Capture Volume", 0, SNDRV_CTL_ELEM_IFACE_MIXER});
  device.elements[100] = {
      "Headphone Jack", 0, SNDRV_CTL_ELEM_IFACE_CARD, SNDRV_CTL_ELEM_TYPE_BOOLEAN, 1, 1, 1};
  device.elements[kMaxCardControls] = {"Front Headphone Jack"};
  EXPECT_EQ(Read(device), (std::vector<JackControl>{{"Headphone Jack", 0, true}}));
}

TEST(JackControls, AreNoneWhereTheControlDeviceCannotBeAsked) {
  const TemporaryTree tree;
  EXPECT_EQ(ReadCardJackControls(tree.Path(), 0), std::vector<JackControl>{});
  tree.Write("controlC0", "not a control device");
  EXPECT_EQ(ReadCardJackControls(tree.Path(), 0), std::vector<JackControl>{});
  EXPECT_EQ(ReadCardJackControls("/nonexistent", 3), std::vector<JackControl>{});
}

}  // namespace
