#include "codec_parser.h"

#include <algorithm>
#include <utility>

namespace {

constexpr std::string_view kNodePrefix = "Node 0x";
constexpr std::string_view kPinComplex = "[Pin Complex]";
constexpr std::string_view kAudioOutput = "[Audio Output]";
constexpr std::string_view kPinDefaultPrefix = "Pin Default 0x";
constexpr std::string_view kEldControlPrefix = "Control: name=\"ELD\",";
constexpr std::string_view kHdmiJackPrefix = "Control: name=\"HDMI/DP,pcm=";
constexpr std::string_view kHdmiJackSuffix = " Jack\"";
constexpr std::string_view kConverterDevicePrefix = "Device: name=\"";
constexpr std::string_view kTypeField = ", type=\"";
constexpr std::string_view kDeviceField = ", device=";

// The hex number at the start of `text`: one to eight digits, ended by the end of the text, a
// space or a colon. Anything longer or stranger is no number of ours.
std::optional<std::uint32_t> LeadingHex(std::string_view text) {
  const std::optional<std::uint32_t> value = TakeHex(text, 8);
  if (!value || (!text.empty() && text.front() != ' ' && text.front() != ':')) return std::nullopt;
  return value;
}

// The device a control or converter line ends with, ", device=N"; the names before it are
// quoted and may hold anything, so it is looked for from the end.
std::optional<unsigned> TrailingDevice(std::string_view line) {
  const std::size_t field = line.rfind(kDeviceField);
  if (field == std::string_view::npos) return std::nullopt;
  return WholeDecimal(line.substr(field + kDeviceField.size()), kMaxPcmDevice);
}

// The type a converter's device line names, `type="T", device=N`, read back from its device
// field, as the name before it may hold anything; only the kernel's four.
std::optional<PcmType> DeviceLineType(std::string_view line) {
  const std::string_view before = line.substr(0, line.rfind(kDeviceField));
  const std::size_t field = before.rfind(kTypeField);
  if (field == std::string_view::npos) return std::nullopt;
  const std::size_t start = field + kTypeField.size();
  if (start >= before.size() || before.back() != '"') return std::nullopt;
  const std::string_view type = before.substr(start, before.size() - 1 - start);
  if (type == "Audio") return PcmType::kAudio;
  if (type == "SPDIF") return PcmType::kSpdif;
  if (type == "HDMI") return PcmType::kHdmi;
  if (type == "Modem") return PcmType::kModem;
  return std::nullopt;
}

// The N of a jack control named "HDMI/DP,pcm=N Jack".
std::optional<unsigned> HdmiJackDevice(std::string_view content) {
  std::string_view rest = content.substr(kHdmiJackPrefix.size());
  const std::optional<unsigned> device = TakeDecimal(rest, kMaxPcmDevice);
  if (!StartsWith(rest, kHdmiJackSuffix)) return std::nullopt;
  return device;
}

std::string_view WithoutLeadingBlanks(std::string_view line) {
  const std::size_t first = line.find_first_not_of(" \t");
  return first == std::string_view::npos ? std::string_view() : line.substr(first);
}

}  // namespace

CodecFacts CodecParser::TakeFound() {
  EndBlock();
  return std::exchange(facts_, {});
}

char CodecParser::TakeLine(std::string_view line) {
  line = WithoutCarriageReturn(line);

  if (StartsWith(line, kNodePrefix)) {
    // Every node starts a new block; only pins and converters say anything worth reading.
    EndBlock();
    // The widget's type stands in brackets after its number: "Node 0x14 [Pin Complex] ...".
    const std::size_t type = line.find('[', kNodePrefix.size());
    const std::string_view typed = type == std::string_view::npos ? "" : line.substr(type);
    if (StartsWith(typed, kPinComplex)) {
      const std::optional<std::uint32_t> node = LeadingHex(line.substr(kNodePrefix.size()));
      block_ = node ? Block::kPin : Block::kOther;
      pinNode_ = node.value_or(0);
    } else if (StartsWith(typed, kAudioOutput)) {
      block_ = Block::kConverter;
    }
  } else if (block_ == Block::kPin) {
    TakePinLine(WithoutLeadingBlanks(line));
  } else if (block_ == Block::kConverter) {
    TakeConverterLine(WithoutLeadingBlanks(line));
  }
  // Outside the blocks worth reading only the next node's line can matter, and so it is after
  // a pin's default: the kernel prints a block's controls before it.
  const bool blockRead = block_ == Block::kOther || (block_ == Block::kPin && pinConfig_);
  return blockRead ? kNodePrefix.front() : LineSplitter::kAnyLine;
}

void CodecParser::TakePinLine(std::string_view content) {
  // One of each per pin: a second line of the same kind in the same block is noise.
  if (StartsWith(content, kPinDefaultPrefix)) {
    if (!pinConfig_) pinConfig_ = LeadingHex(content.substr(kPinDefaultPrefix.size()));
  } else if (StartsWith(content, kEldControlPrefix)) {
    if (!pinDevice_) pinDevice_ = TrailingDevice(content);
  } else if (StartsWith(content, kHdmiJackPrefix)) {
    if (!pinDevice_) pinDevice_ = HdmiJackDevice(content);
  }
}

void CodecParser::TakeConverterLine(std::string_view content) {
  if (!StartsWith(content, kConverterDevicePrefix)) return;
  const std::optional<unsigned> device = TrailingDevice(content);
  if (!device) return;
  const std::optional<PcmType> type = DeviceLineType(content);
  std::vector<OutputDevice>& devices = facts_.outputDevices;
  const auto known = std::find_if(devices.begin(), devices.end(),
                                  [&](const OutputDevice& seen) { return seen.number == *device; });
  if (type && known == devices.end()) devices.push_back({*device, *type});
}

void CodecParser::EndBlock() {
  if (block_ == Block::kPin && pinConfig_)
    facts_.pins.push_back({pinNode_, *pinConfig_, pinDevice_});
  block_ = Block::kOther;
  pinNode_ = 0;
  pinConfig_.reset();
  pinDevice_.reset();
}

CodecFacts ParseCodecFacts(std::string_view codecText) {
  CodecParser parser;
  parser.Feed(codecText);
  return parser.Finish();
}
