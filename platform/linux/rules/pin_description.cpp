#include "pin_description.h"

namespace {

// The fields of an HD-Audio pin configuration default that the jack's description takes.
unsigned ConnectionType(std::uint32_t config) { return (config >> 16) & 0xF; }
unsigned ColorCode(std::uint32_t config) { return (config >> 12) & 0xF; }

bool IsDigital(PinOutput output) {
  return output == PinOutput::kSpdif || output == PinOutput::kOtherDigital;
}

EPcxConnectionType ConnectionTypeOf(std::uint32_t config, PinOutput output) {
  const unsigned type = ConnectionType(config);
  if (type <= eConnTypeCombination) return static_cast<EPcxConnectionType>(type);
  return IsDigital(output) ? eConnTypeOtherDigital : eConnTypeOtherAnalog;
}

EPcxGeoLocation GeoLocationOf(std::uint32_t config) {
  const unsigned location = Location(config);
  const unsigned geometric = location & 0xF;
  if (geometric >= eGeoLocRear && geometric <= eGeoLocBottom) {
    return static_cast<EPcxGeoLocation>(geometric);
  }
  switch (location) {
    case 0x07:
      return eGeoLocRearPanel;
    case 0x08:
      return eGeoLocDrivebay;
    case 0x17:
      return eGeoLocRiser;
    case 0x18:
      return eGeoLocHDMI;
    case 0x19:
      return eGeoLocATAPI;
    case 0x37:
      return eGeoLocInsideMobileLid;
    case 0x38:
      return eGeoLocOutsideMobileLid;
    default:
      return eGeoLocNotApplicable;
  }
}

EPxcPortConnection PortConnectionOf(std::uint32_t config) {
  switch (PortConnectivity(config)) {
    case 2:
      return ePortConnIntegratedDevice;
    case 3:
      return ePortConnBothIntegratedAndJack;
    default:
      return ePortConnJack;
  }
}

COLORREF ColorOf(std::uint32_t config) {
  // Indexed by the HD-Audio colour code; unknown, reserved and "other" codes have no colour.
  static constexpr COLORREF kColors[16] = {
      0,        0x000000, 0x808080, 0x0000FF, 0x00FF00, 0xFF0000, 0xFFA500, 0xFFFF00,
      0x800080, 0xFFC0CB, 0,        0,        0,        0,        0xFFFFFF, 0,
  };
  return kColors[ColorCode(config)];
}

DWORD ChannelMappingOf(std::uint32_t config, PinOutput output, std::size_t jacksInEndpoint) {
  constexpr DWORD kFrontPair = 0x3;
  if (IsDigital(output)) return 0;
  if (jacksInEndpoint == 1) return kFrontPair;
  switch (SequenceOf(config)) {
    case 0:
      return kFrontPair;
    case 1:
      return 0xC;  // centre and low frequency
    case 2:
      return 0x30;  // back pair
    case 3:
    case 4:
      return 0x600;  // side pair
    case 15:
      return kFrontPair;  // a headphone jack beside the speakers carries the front pair
    default:
      return 0;
  }
}

}  // namespace

PinOutput OutputOf(std::uint32_t config) {
  if (PortConnectivity(config) == kNoPhysicalConnection || AssociationOf(config) == 0) {
    return PinOutput::kNone;
  }
  switch (DefaultDeviceOf(config)) {
    case kLineOutDevice:
    case kSpeakerDevice:
    case kHeadphoneOutDevice:
      return PinOutput::kAnalog;
    case 0x4:
      return PinOutput::kSpdif;
    case 0x5:  // HDMI and DisplayPort pins say "digital other out"
      return PinOutput::kOtherDigital;
    default:
      return PinOutput::kNone;
  }
}

KSJACK_DESCRIPTION DescribePin(std::uint32_t config, std::size_t jacksInEndpoint) {
  const PinOutput output = OutputOf(config);
  KSJACK_DESCRIPTION jack{};
  jack.ChannelMapping = ChannelMappingOf(config, output, jacksInEndpoint);
  jack.Color = ColorOf(config);
  jack.ConnectionType = ConnectionTypeOf(config, output);
  jack.GeoLocation = GeoLocationOf(config);
  jack.GenLocation = static_cast<EPcxGenLocation>(GrossLocation(config));
  jack.PortConnection = PortConnectionOf(config);
  jack.IsConnected = TRUE;  // the codec file cannot tell, and Windows says so for such jacks
  return jack;
}
