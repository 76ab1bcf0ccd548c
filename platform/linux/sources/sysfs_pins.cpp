#include "sysfs_pins.h"

#include <utility>
#include <vector>

#include "bounded_file.h"
#include "pin_config_parser.h"

std::optional<KernelPinRecord> ReadKernelPins(const std::string& soundClassRoot, unsigned card,
                                              unsigned address) {
  const std::string folder =
      soundClassRoot + "/hwC" + std::to_string(card) + "D" + std::to_string(address) + "/";
  KernelPinRecord record;
  const std::pair<std::vector<PinConfig>*, const char*> lists[] = {
      {&record.init, "init_pin_configs"},
      {&record.driver, "driver_pin_configs"},
      {&record.user, "user_pin_configs"}};
  PinConfigParser parser;
  for (const auto& [list, name] : lists) {
    auto [pins, read] = ParseBoundedFile(folder + name, parser);
    if (!read) return std::nullopt;
    *list = std::move(pins);
  }
  return record;
}
