#include "headphones.h"

#include <string_view>

#include "jack_names.h"
#include "pin_description.h"

std::vector<std::string> PluggedHeadphones(const std::vector<JackControl>& controls) {
  std::vector<std::string> labels;
  for (const JackControl& control : controls) {
    const std::string_view name = control.name;
    const auto holds = [name](std::string_view part) { return name.find(part) != name.npos; };
    if (!control.on || !holds("Headphone") || holds("Mic") || holds("Phantom")) continue;
    labels.emplace_back(JackLabelOf(name).value_or(name));
  }
  return labels;
}

std::string HeadphoneLabelOf(std::uint32_t config) {
  // As the kernel tells a pin's place: a fixed pin, or one inside, has none to tell.
  if (PortConnectivity(config) == kJackConnectivity) {
    if (GrossLocation(config) == kSeparateChassis) return "Dock Headphone";
    if (Location(config) == kExternalFront) return "Front Headphone";
  }
  return "Headphone";
}

bool JackControlsCanDecide(PortKind port, OutputKind kind) {
  return port == PortKind::kNone &&
         (kind == OutputKind::kAnalogFirst || kind == OutputKind::kAnalog);
}
