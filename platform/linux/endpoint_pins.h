// Which of a card's output pins make up the endpoint of its default output: the kind of output
// its PCM device is, the codecs that serve the device, the port the sound server plays through,
// and the pins' associations. Pure functions, without any file.
#pragma once

#include <cstdint>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "codec_parser.h"
#include "platform.h"

struct CodecPins {
  unsigned address;  // the codec's address on the HD-Audio link, 0 to 15
  std::vector<PinDefault> pins;
  std::vector<OutputDevice> outputDevices = {};  // the PCM devices its converters serve
  // Whether its codec file was read: only that says which PCM devices its converters and pins
  // serve. The kernel's record of the pins does not.
  bool devicesKnown = true;
};

// Which of a card's output pins make up an endpoint.
enum class EndpointPins {
  kAnalogFirst,  // the analog outputs, or failing those the digital ones
  kAnalog,       // line outs, speakers and headphone outs
  kSpdif,        // S/PDIF outs
  kHdmi,         // other digital outs: HDMI and DisplayPort
  kNone,         // none: a modem's device has no jacks
};

// What the sound server's active port plays through, as Windows makes each an endpoint of its
// own: the speakers, the headphones, the line outs; or nothing that tells.
enum class PortKind { kNone, kSpeaker, kHeadphones, kLine };

// The port types of libpulse 14 and later that tell a port's kind.
constexpr std::uint32_t kPortTypeSpeaker = 2;
constexpr std::uint32_t kPortTypeHeadphones = 3;
constexpr std::uint32_t kPortTypeLine = 4;

// The kind of the port of `name` and, where the library gives one, `type`: by its type when that
// is speaker, headphones or line; otherwise by its name, case-insensitively, when it holds
// "headphone", "speaker" or "line" (in that order: "analog-output-headphones",
// "[Out] Speaker", "analog-output-lineout"). Any other port has no kind.
PortKind PortKindOf(std::string_view name, std::optional<std::uint32_t> type);

// One of a card's jack controls, as the kernel names it after the pin's label ("Headphone Jack",
// "Front Headphone Jack", "Dock Headphone Jack", "Line Out Phantom Jack"), with its value.
struct JackControl {
  std::string name;
  unsigned index;
  bool on;  // something is plugged in; always on for a phantom jack
};

// A jack control's name without its " Jack": the label of the pin it senses ("Front
// Headphone"); nothing when the name does not end so, or is that alone.
std::optional<std::string_view> JackLabelOf(std::string_view name);

// The labels of the headphone jacks that the card's jack controls say are plugged in, as the
// kernel labels their pins ("Headphone", "Front Headphone", "Dock Headphone"): of the controls
// that are on, those whose names hold "Headphone" and neither "Mic" nor "Phantom", without their
// " Jack".
std::vector<std::string> PluggedHeadphones(const std::vector<JackControl>& controls);

// The label the kernel gives the headphone out of `config`: "Front Headphone" at the front of the
// computer, "Dock Headphone" on a docking station, otherwise "Headphone".
std::string HeadphoneLabelOf(std::uint32_t config);

// The pins behind the card's PCM device `device`, taken from the first of these that tells: the
// type a codec's converter gives the device, an HDMI or DisplayPort pin whose block names it,
// the PCM's id (/proc/asound/cardC/pcmDp/info, when it has one), and the HD-Audio driver's
// numbering of its devices.
EndpointPins PinsOfPcmDevice(const std::vector<CodecPins>& codecs, unsigned device,
                             const std::optional<std::string>& pcmId);

// The codecs whose files can change the endpoint of the card's PCM device `pcmDevice` beyond what
// their pins and the PCM's id tell, by address; codecs whose devices are known already are not
// among them. None without a device: then no codec file has a say. Where the id tells the
// device's kind, these are: for HDMI or DisplayPort, the codecs with such pins, unless those
// pins all describe one jack (which pin plays the device changes nothing then); for analog or
// S/PDIF outputs, the codecs with pins of the kind, when there are two or more (which of them
// serves the device decides). Where there is no id, or the codecs have no pins of the kind it
// names, every codec: the kind itself may be in a codec file.
std::vector<unsigned> CodecFilesThatMatter(const std::vector<CodecPins>& codecs,
                                           std::optional<unsigned> pcmDevice,
                                           const std::optional<std::string>& pcmId);

// The jacks of the card's output endpoint made of `pins`, in the order the report lists them;
// none when the codecs describe no such output pin. With the endpoint's PCM device, the HDMI or
// DisplayPort pin whose block names it is the endpoint, and otherwise the codecs whose
// converters serve it are tried before the others. An analog endpoint is the output that `port`
// plays through, on a codec that serves the device; without a port kind, the headphones when the
// card's jack controls say some are plugged in (`pluggedHeadphones`: the labels of those jacks,
// whose pins are taken before the others where the labels tell them), otherwise the output that
// plays with nothing plugged into the headphone jack.
std::vector<KSJACK_DESCRIPTION> DescribeEndpointJacks(
    std::vector<CodecPins> codecs, EndpointPins pins = EndpointPins::kAnalogFirst,
    std::optional<unsigned> pcmDevice = std::nullopt, PortKind port = PortKind::kNone,
    const std::vector<std::string>& pluggedHeadphones = {});
