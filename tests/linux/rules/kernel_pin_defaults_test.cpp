#include "kernel_pin_defaults.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "bounded_file.h"
#include "layer_values.h"
#include "pin_config_parser.h"
#include "sysfs_pins.h"
#include "temporary_tree.h"

namespace {

std::vector<PinDefault> Defaults(const std::vector<PinConfig>& pins) {
  std::vector<PinDefault> defaults;
  for (const PinConfig& pin : pins) defaults.push_back({pin.node, pin.config});
  return defaults;
}

// The kernel's record, as its three lists' texts, and the pins it uses.
struct RecordCase {
  const char* name;
  const char* init;
  const char* driver;
  const char* user;
  std::vector<PinConfig> used;
};
void PrintTo(const RecordCase& c, std::ostream* os) { *os << c.name; }

class KernelRecord : public testing::TestWithParam<RecordCase> {};

TEST_P(KernelRecord, GivesTheUsersPinsOverTheDriversOverWhatItReadAtStart) {
  const RecordCase& c = GetParam();
  EXPECT_EQ(KernelPinDefaults(ParsePinConfigs(c.init), ParsePinConfigs(c.driver),
                              ParsePinConfigs(c.user)),
            Defaults(c.used));
  // The same through the reader, from the three files of a codec's folder.
  TemporaryTree tree;
  tree.Write("hwC2D1/init_pin_configs", c.init);
  tree.Write("hwC2D1/driver_pin_configs", c.driver);
  tree.Write("hwC2D1/user_pin_configs", c.user);
  EXPECT_EQ(UsedPins(ReadKernelPins(tree.Path(), 2, 1)), Defaults(c.used));
}

INSTANTIATE_TEST_SUITE_P(Pins, KernelRecord,
                         testing::ValuesIn(std::vector<RecordCase>{
                             {"the BIOS's alone",
                              "0x14 0x90170110\n0x21 0x04211020\n",
                              "",
                              "",
                              {{0x14, 0x90170110}, {0x21, 0x04211020}}},
                             {"a driver fixup over one",
                              "0x14 0x90170110\n0x17 0x411111f0\n",
                              "0x17 0x90170110\n",
                              "",
                              {{0x14, 0x90170110}, {0x17, 0x90170110}}},
                             {"the user over the driver and the BIOS",
                              "0x14 0x90170110\n0x17 0x411111f0\n",
                              "0x17 0x90170110\n",
                              "0x17 0x90170151\n0x14 0x90170150\n",
                              {{0x14, 0x90170150}, {0x17, 0x90170151}}},
                             {"a pin the codec does not have",
                              "0x14 0x90170110\n",
                              "0x15 0x01014010\n",
                              "0x7f 0x0221401f\n",
                              {{0x14, 0x90170110}}},
                             {"in node order, whatever the lists' order",
                              "0x21 0x04211020\n0x14 0x90170110\n",
                              "",
                              "",
                              {{0x14, 0x90170110}, {0x21, 0x04211020}}},
                             {"the later line for one node",
                              "0x14 0x90170110\n",
                              "0x14 0x01014010\n0x14 0x01014020\n",
                              "",
                              {{0x14, 0x01014020}}},
                             {"lines that are not the kernel's",
                              "0x14 0x90170110\n"
                              "0x15 0x9017011\n"      // seven digits
                              "0x16 0x901701100\n"    // nine
                              "0x17  0x90170110\n"    // two spaces
                              "0x18 0x90170110 \n"    // a space after
                              "0x19 90170110\n"       // no 0x
                              "19 0x90170110\n"       // nor here
                              "0x1a 0xg0170110\n"     // no hex digit
                              "0x12345 0x90170110\n"  // a node beyond 16 bits
                              "0x1b:0x90170110\n"     // not a space
                              "\n#\x7f\x01\xff\n"     // nothing, bytes
                              "0x1c 0x01014010\r\n"   // written with CR LF
                              "0x1D 0X01014010\n"     // capital X
                              "0x1e 0x0101401F\n",    // capital hex digits
                              "junk\n0x14 0x0\n",
                              "",
                              {{0x14, 0x90170110}, {0x1c, 0x01014010}, {0x1e, 0x0101401f}}},
                             {"empty lists", "", "", "", {}},
                             {"no last newline",
                              "0x14 0x90170110\n0x21 0x04211020",
                              "",
                              "0x21 0x0221101f",
                              {{0x14, 0x90170110}, {0x21, 0x0221101f}}},
                         }));

TEST(ReadKernelPins, TellsNothingWithoutAFolderOrWhereAListCannotBeRead) {
  TemporaryTree tree;
  for (const char* list : {"init_pin_configs", "driver_pin_configs", "user_pin_configs"}) {
    tree.Write(std::string("hwC0D0/") + list, "0x14 0x90170110\n");
  }
  EXPECT_TRUE(UsedPins(ReadKernelPins(tree.Path(), 0, 0)).has_value());
  EXPECT_EQ(UsedPins(ReadKernelPins(tree.Path(), 0, 2)), std::nullopt);  // no such codec
  EXPECT_EQ(UsedPins(ReadKernelPins(tree.Path(), 1, 0)), std::nullopt);  // no such card
  EXPECT_EQ(UsedPins(ReadKernelPins(tree.Path("gone"), 0, 0)), std::nullopt);
  for (const char* list : {"init_pin_configs", "driver_pin_configs", "user_pin_configs"}) {
    TemporaryTree partial;
    for (const char* other : {"init_pin_configs", "driver_pin_configs", "user_pin_configs"}) {
      const std::string path = std::string("hwC0D0/") + other;
      if (other == list) {
        partial.MakeFolder(path);  // there, and no file to read
      } else {
        partial.Write(path, "0x14 0x90170110\n");
      }
    }
    EXPECT_EQ(UsedPins(ReadKernelPins(partial.Path(), 0, 0)), std::nullopt) << list;
  }
}

TEST(ReadKernelPins, ReadsNoFurtherThanTheBoundInAFileFarLongerThanAnyReal) {
  TemporaryTree tree;
  std::string init = "0x14 0x90170110\n";
  const std::string noise(LineSplitter::kMaxLineBytes * 3, 'x');
  while (init.size() < kMaxAsoundFileBytes) init += noise + "\n0x15 0x01014010\n";
  init += "0x16 0x01014020\n";  // beyond the bound: never read
  tree.Write("hwC0D0/init_pin_configs", init);
  tree.Write("hwC0D0/driver_pin_configs", "");
  tree.Write("hwC0D0/user_pin_configs", "");
  EXPECT_EQ(UsedPins(ReadKernelPins(tree.Path(), 0, 0)),
            (std::vector<PinDefault>{{0x14, 0x90170110}, {0x15, 0x01014010}}));
}

TEST(WithCodecFile, TakesTheFilesDevicesAndKeepsTheKernelsPins) {
  const CodecFacts file{{{0x03, 0x18560010, 3}, {0x05, 0x58560020}, {0x09, 0x18560030, 7}},
                        {{3, PcmType::kHdmi}}};
  const CodecPins merged =
      WithCodecFile({2, {{0x03, 0x18564010}, {0x05, 0x18565010}}, {}, false}, file);
  EXPECT_EQ(merged.pins,
            (std::vector<PinDefault>{{0x03, 0x18564010, 3}, {0x05, 0x18565010, std::nullopt}}));
  EXPECT_EQ(merged.outputDevices, file.outputDevices);
  EXPECT_TRUE(merged.devicesKnown);
}

}  // namespace
