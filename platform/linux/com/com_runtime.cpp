// The COM run-time calls, for systems without COM. The one class they can create is the device
// enumerator of our ALSA audio layer.
#include <cstdlib>
#include <optional>
#include <string>

#include "audio_objects.h"
#include "audio_sources.h"
#include "platform.h"

namespace {

constexpr HRESULT kClassNoAggregation = static_cast<HRESULT>(0x80040110);  // CLASS_E_NOAGGREGATION

}  // namespace

const IID IID_IUnknown = {0x00000000, 0x0000, 0x0000, {0xC0, 0, 0, 0, 0, 0, 0, 0x46}};
const CLSID CLSID_MMDeviceEnumerator = {
    0xBCDE0395, 0xE52F, 0x467C, {0x8E, 0x3D, 0xC4, 0x57, 0x92, 0x91, 0x69, 0x2E}};
const IID IID_IMMDeviceEnumerator = {
    0xA95664D2, 0x9614, 0x4F35, {0xA7, 0x46, 0xDE, 0x8D, 0xB6, 0x36, 0x17, 0xE6}};
const IID IID_IMMDevice = {
    0xD666063F, 0x1587, 0x4E43, {0x81, 0xF1, 0xB9, 0x48, 0xE8, 0x07, 0x36, 0x3F}};
const IID IID_IDeviceTopology = {
    0x2A07407E, 0x6497, 0x4A18, {0x97, 0x87, 0x32, 0xF7, 0x9B, 0xD0, 0xD9, 0x8F}};
const IID IID_IConnector = {
    0x9C2C4058, 0x23F5, 0x41DE, {0x87, 0x7A, 0xDF, 0x3A, 0xF2, 0x36, 0xA0, 0x9E}};
const IID IID_IPart = {
    0xAE2DE0E4, 0x5BCA, 0x4F2D, {0xAA, 0x46, 0x5D, 0x13, 0xF8, 0xFD, 0xB3, 0xA9}};
const IID IID_IKsJackDescription = {
    0x4509F757, 0x2D46, 0x4637, {0x8E, 0x62, 0xCE, 0x7D, 0xB9, 0x44, 0xF5, 0x7B}};

// There are no apartments here: every thread may make calls, so joining always succeeds.
HRESULT CoInitializeEx(void*, DWORD) { return S_OK; }
void CoUninitialize() {}

HRESULT CoCreateInstance(REFCLSID clsid, IUnknown* outer, DWORD context, REFIID iid, void** ppv) {
  if (ppv == nullptr) return E_POINTER;
  *ppv = nullptr;
  if (clsid != CLSID_MMDeviceEnumerator || (context & CLSCTX_INPROC_SERVER) == 0) {
    return REGDB_E_CLASSNOTREG;
  }
  if (outer != nullptr) return kClassNoAggregation;
  // ALSA_CARD belongs to the audio system here, as it does to ALSA: it names the default card,
  // and ALSA_PCM_CARD, which ALSA's configuration reads first, names it for PCMs. Otherwise the
  // desktop's sound server, when there is one, says which output it plays to.
  const char* alsaCard = std::getenv("ALSA_PCM_CARD");
  if (alsaCard == nullptr || *alsaCard == '\0') alsaCard = std::getenv("ALSA_CARD");
  return CreateAlsaDeviceEnumerator(alsaCard ? std::optional<std::string>(alsaCard) : std::nullopt,
                                    SystemAudioSources(), iid, ppv);
}
