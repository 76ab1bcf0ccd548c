// The plain facts the Linux audio layer works with: what the sources read (cards, codecs and
// their pins, jack controls, the sound server's answer, ALSA's PCM definitions) and what the
// rules decide from them (the kind of an output, the default output). Values only, with no
// behaviour: every folder of the layer shares them, and this header includes nothing of its.
#pragma once

#include <cstddef>
#include <cstdint>
#include <functional>
#include <optional>
#include <string>
#include <vector>

// --- A card's codecs

// No PCM device number read from a file is taken above this; the kernel's are far below.
constexpr unsigned kMaxPcmDevice = 9999;

struct PinDefault {
  std::uint32_t node;
  std::uint32_t config;  // the pin's 32-bit configuration default
  // The PCM device the pin plays, where its block names one (HDMI and DisplayPort pins do).
  std::optional<unsigned> pcmDevice = std::nullopt;
};

// The kinds of PCM device the kernel names in a converter's "Device:" line, type="...".
enum class PcmType { kAudio, kSpdif, kHdmi, kModem };

// A PCM device that one of the codec's audio output converters serves.
struct OutputDevice {
  unsigned number;
  PcmType type;
};

// What a codec's file says.
struct CodecFacts {
  std::vector<PinDefault> pins;             // in the order of the text
  std::vector<OutputDevice> outputDevices;  // each device once, as its first line says
};

// One line of the HD-Audio driver's lists of a codec's pins: a pin's node and its 32-bit
// configuration default.
struct PinConfig {
  std::uint32_t node;
  std::uint32_t config;
};

// The driver's record of a codec's pins, /sys/class/sound/hwC<card>D<address>/: what it read
// from the codec at start (the BIOS's values), its model fixups over them, and the user's
// retasking.
struct KernelPinRecord {
  std::vector<PinConfig> init;
  std::vector<PinConfig> driver;
  std::vector<PinConfig> user;
};

struct CodecPins {
  unsigned address;  // the codec's address on the HD-Audio link, 0 to 15
  std::vector<PinDefault> pins;
  std::vector<OutputDevice> outputDevices = {};  // the PCM devices its converters serve
  // Whether its codec file was read: only that says which PCM devices its converters and pins
  // serve. The kernel's record of the pins does not.
  bool devicesKnown = true;
};

// --- Outputs

// The kind of output an endpoint is, which says which of a card's output pins make it up.
enum class OutputKind {
  kAnalogFirst,  // the analog outputs, or failing those the digital ones
  kAnalog,       // line outs, speakers and headphone outs
  kSpdif,        // S/PDIF outs
  kHdmi,         // other digital outs: HDMI and DisplayPort
  kNone,         // none: a modem's device has no jacks
};

// What the sound server's active port plays through, as Windows makes each an endpoint of its
// own: the speakers, the headphones, the line outs; or nothing that tells.
enum class PortKind { kNone, kSpeaker, kHeadphones, kLine };

// One of a card's jack controls, as the kernel names it after the pin's label ("Headphone Jack",
// "Front Headphone Jack", "Dock Headphone Jack", "Line Out Phantom Jack"), with its value.
struct JackControl {
  std::string name;
  unsigned index;
  bool on;  // something is plugged in; always on for a phantom jack
};

struct SoundCard {
  unsigned number;
  std::string id;
  bool hasPlayback;
  std::vector<unsigned> codecAddresses = {};  // its HD-Audio codecs' files, codec#A, ascending
  std::string driver = {};  // the driver's name in the card list: "HDA-Intel", "sof-soundwire"
};

// --- The sound server

// What the desktop's sound server (one that speaks the PulseAudio protocol) says of the output it
// plays to, its default sink.
struct DefaultSink {
  enum class Kind {
    kNoServer,       // no server, or none that answered in time: it has no say
    kNoDefaultSink,  // the server has no default sink
    kNotAlsa,        // a sink of its own, or Bluetooth, or a network one: no ALSA card behind it
    kAlsa,           // an ALSA card's PCM device
  };
  Kind kind;
  unsigned card = 0;                              // for kAlsa
  std::optional<unsigned> device = std::nullopt;  // for kAlsa, when the sink names its PCM device
  PortKind port = PortKind::kNone;                // for kAlsa: what its active port plays to
};

// Where the server that named the sink runs, as far as its connection and host names tell.
struct ServerPlace {
  bool overNetwork;                       // reached over TCP (loopback too), not a unix socket
  std::optional<std::string> serverHost;  // the host name the server gives, when it gives one
  std::optional<std::string> thisHost;    // this machine's host name, when it can be had
};

// The server's "no such object" index (PA_INVALID_INDEX).
constexpr std::uint32_t kNoIndex = 0xFFFFFFFF;

// One of the server's sinks, as its list gives it.
struct SinkRecord {
  std::uint32_t index;
  std::string name;
  DefaultSink sink;  // its card, PCM device and port, as its properties read
  std::uint32_t monitorSource = kNoIndex;
  std::uint32_t ownerModule = kNoIndex;
  std::string masterDevice = {};             // device.master_device: the sink it plays into
  std::string linkGroup = {};                // node.link-group, shared with its own streams
  std::optional<std::uint32_t> client = {};  // client.id: the program that made it
};

// A sink input (target: the sink it plays into) or a source output (target: the source it
// records).
struct StreamRecord {
  std::uint32_t target;
  std::uint32_t client = kNoIndex;
  std::uint32_t ownerModule = kNoIndex;  // counts only for a stream without a client
  std::string linkGroup = {};
};

struct SinkGraph {
  std::vector<SinkRecord> sinks;
  std::vector<StreamRecord> sinkInputs = {};
  std::vector<StreamRecord> sourceOutputs = {};
};

// All the server said: its default sink as the sink's own properties read (kNoServer where it
// did not answer in full and in time); for a default sink that is no card's, its name and the
// lists that tell where its sound goes (none where they could not be asked for); and where the
// server runs.
struct ServerAnswer {
  DefaultSink sink;
  std::string sinkName = {};
  std::optional<SinkGraph> graph = std::nullopt;
  ServerPlace place = {false, std::nullopt, std::nullopt};
};

// --- ALSA's configuration

// One PCM's definition in ALSA's configuration, as far as it tells where the PCM plays.
struct PcmDefinition {
  std::string type;  // its plugin: "hw", "plug", "dmix", "pulse", ...; empty for a name alone
  // The card it plays to: a hw PCM's card, or, for a definition that could be read no further
  // than its arguments, its CARD argument; a number or an id.
  std::optional<std::string> card = std::nullopt;
  std::optional<std::string> slaveName = std::nullopt;  // the PCM it plays into, by name
  std::vector<PcmDefinition> slave = {};  // or that PCM as a definition of its own: one at most
  // The PCM device it plays to, beside its card: a hw PCM's device, or the DEV argument of a
  // definition read no further than its arguments.
  std::optional<std::string> device = std::nullopt;
};

// A PCM's definition by name, or nothing where there is none.
using PcmDefiner = std::function<std::optional<PcmDefinition>(const std::string& name)>;

// Where ALSA's configuration makes a PCM play: a card, by number or id, and its PCM device where
// the definitions name one.
struct AlsaOutput {
  std::string card;
  std::optional<unsigned> device = std::nullopt;
};

// What an ALSA configuration file defines, read without evaluating it: each key with the keys
// around it, joined by dots and without operators ("pcm.pulse", "defaults.pcm.card",
// "@hooks.0.func"); the functions its hooks call; whether it includes other files; and whether
// it was read whole (not, where it breaks ALSA's syntax or is beyond the reader's bounds).
struct ConfigurationKeys {
  std::vector<std::string> keys = {};
  std::vector<std::string> hookFunctions = {};
  bool includes = false;
  bool readWhole = true;
};

// ALSA's configuration files as found, before any is evaluated: whether one of the user's or the
// system's own is there (or ALSA_CONFIG_PATH names others), and what each drop-in of the folders
// alsa-lib loads defines, where no package linked it there.
struct AlsaConfigurationFiles {
  bool ownFile = false;
  std::vector<ConfigurationKeys> dropIns = {};
};

// What a rule makes of the definitions: where a PCM plays.
using OutputOfDefinitions = std::function<std::optional<AlsaOutput>(const PcmDefiner& define)>;

// --- The choice

// The default audio output: a card, its PCM device when the sound server or ALSA's configuration
// names one, and what the sink's active port plays to; or (no card) an output that is not an ALSA
// card's and so has no jack descriptions.
struct DefaultOutput {
  std::optional<unsigned> card;
  std::optional<unsigned> pcmDevice = std::nullopt;
  PortKind port = PortKind::kNone;
  // With no device named: the card was chosen without a server, and ALSA's default plays its
  // device 0, whose id can show that none of the card's codecs serves it.
  bool alsaDeviceZero = false;
};
