// Our own declarations of the COM and Core Audio names the program uses, for systems that have
// neither. The interfaces keep the platform's method order and signatures, so that one set of
// implementations (the test doubles, the Linux audio layer) builds against both.
#pragma once

#include <cstdint>
#include <cstring>

#define STDMETHODCALLTYPE

using HRESULT = std::int32_t;
using ULONG = std::uint32_t;
using DWORD = std::uint32_t;
using UINT = unsigned int;
using BOOL = int;
using WINBOOL = BOOL;
using COLORREF = DWORD;
using LPWSTR = wchar_t*;
using LPCWSTR = const wchar_t*;

constexpr BOOL FALSE = 0;
constexpr BOOL TRUE = 1;

constexpr bool SUCCEEDED(HRESULT result) { return result >= 0; }
constexpr bool FAILED(HRESULT result) { return result < 0; }

constexpr HRESULT S_OK = 0;
constexpr HRESULT S_FALSE = 1;
constexpr HRESULT E_NOTIMPL = static_cast<HRESULT>(0x80004001);
constexpr HRESULT E_NOINTERFACE = static_cast<HRESULT>(0x80004002);
constexpr HRESULT E_POINTER = static_cast<HRESULT>(0x80004003);
constexpr HRESULT E_FAIL = static_cast<HRESULT>(0x80004005);
constexpr HRESULT E_OUTOFMEMORY = static_cast<HRESULT>(0x8007000E);
constexpr HRESULT E_INVALIDARG = static_cast<HRESULT>(0x80070057);
constexpr HRESULT E_NOTFOUND = static_cast<HRESULT>(0x80070490);
constexpr HRESULT REGDB_E_CLASSNOTREG = static_cast<HRESULT>(0x80040154);
constexpr HRESULT RPC_E_CHANGED_MODE = static_cast<HRESULT>(0x80010106);

constexpr DWORD ERROR_WRITE_FAULT = 29;
constexpr HRESULT HRESULT_FROM_WIN32(DWORD error) {
  return error == 0 ? S_OK : static_cast<HRESULT>((error & 0xFFFFu) | 0x80070000u);
}

struct GUID {
  std::uint32_t Data1;
  std::uint16_t Data2;
  std::uint16_t Data3;
  std::uint8_t Data4[8];
};
using IID = GUID;
using CLSID = GUID;
using REFGUID = const GUID&;
using REFIID = const IID&;
using REFCLSID = const CLSID&;

inline bool operator==(REFGUID left, REFGUID right) {
  return std::memcmp(&left, &right, sizeof(GUID)) == 0;
}
inline bool operator!=(REFGUID left, REFGUID right) { return !(left == right); }

enum COINIT { COINIT_MULTITHREADED = 0x0, COINIT_APARTMENTTHREADED = 0x2 };
enum CLSCTX { CLSCTX_INPROC_SERVER = 0x1, CLSCTX_ALL = 0x17 };

struct IUnknown {
  virtual HRESULT STDMETHODCALLTYPE QueryInterface(REFIID riid, void** ppvObject) = 0;
  virtual ULONG STDMETHODCALLTYPE AddRef() = 0;
  virtual ULONG STDMETHODCALLTYPE Release() = 0;

 protected:
  ~IUnknown() = default;
};

// Types that appear only in methods the program never calls.
struct PROPVARIANT;
struct IPropertyStore;
struct IMMDeviceCollection;
struct IMMNotificationClient;
struct ISubUnit;
struct IPartsList;
struct IControlInterface;
struct IControlChangeNotify;

enum EDataFlow { eRender = 0, eCapture = 1, eAll = 2, EDataFlow_enum_count = 3 };
enum ERole { eConsole = 0, eMultimedia = 1, eCommunications = 2, ERole_enum_count = 3 };
enum DataFlow { In = 0, Out = 1 };
enum PartType { Connector = 0, Subunit = 1 };
enum ConnectorType {
  Unknown_Connector = 0,
  Physical_Internal = 1,
  Physical_External = 2,
  Software_IO = 3,
  Software_Fixed = 4,
  Network = 5
};

enum EPcxConnectionType {
  eConnTypeUnknown = 0,
  eConnType3Point5mm = 1,
  eConnTypeQuarter = 2,
  eConnTypeAtapiInternal = 3,
  eConnTypeRCA = 4,
  eConnTypeOptical = 5,
  eConnTypeOtherDigital = 6,
  eConnTypeOtherAnalog = 7,
  eConnTypeMultichannelAnalogDIN = 8,
  eConnTypeXlrProfessional = 9,
  eConnTypeRJ11Modem = 10,
  eConnTypeCombination = 11
};
enum EPcxGeoLocation {
  eGeoLocRear = 1,
  eGeoLocFront = 2,
  eGeoLocLeft = 3,
  eGeoLocRight = 4,
  eGeoLocTop = 5,
  eGeoLocBottom = 6,
  eGeoLocRearPanel = 7,
  eGeoLocRiser = 8,
  eGeoLocInsideMobileLid = 9,
  eGeoLocDrivebay = 10,
  eGeoLocHDMI = 11,
  eGeoLocOutsideMobileLid = 12,
  eGeoLocATAPI = 13,
  eGeoLocNotApplicable = 14,
  eGeoLocReserved6 = 15
};
enum EPcxGenLocation {
  eGenLocPrimaryBox = 0,
  eGenLocInternal = 1,
  eGenLocSeparate = 2,
  eGenLocOther = 3
};
enum EPxcPortConnection {
  ePortConnJack = 0,
  ePortConnIntegratedDevice = 1,
  ePortConnBothIntegratedAndJack = 2,
  ePortConnUnknown = 3
};

struct KSJACK_DESCRIPTION {
  DWORD ChannelMapping;
  COLORREF Color;
  EPcxConnectionType ConnectionType;
  EPcxGeoLocation GeoLocation;
  EPcxGenLocation GenLocation;
  EPxcPortConnection PortConnection;
  BOOL IsConnected;
};

struct IMMDevice : IUnknown {
  virtual HRESULT STDMETHODCALLTYPE Activate(REFIID iid, DWORD dwClsCtx,
                                             PROPVARIANT* pActivationParams, void** ppv) = 0;
  virtual HRESULT STDMETHODCALLTYPE OpenPropertyStore(DWORD stgmAccess,
                                                      IPropertyStore** ppProperties) = 0;
  virtual HRESULT STDMETHODCALLTYPE GetId(LPWSTR* ppstrId) = 0;
  virtual HRESULT STDMETHODCALLTYPE GetState(DWORD* pdwState) = 0;

 protected:
  ~IMMDevice() = default;
};

struct IMMDeviceEnumerator : IUnknown {
  virtual HRESULT STDMETHODCALLTYPE EnumAudioEndpoints(EDataFlow dataFlow, DWORD dwStateMask,
                                                       IMMDeviceCollection** ppDevices) = 0;
  virtual HRESULT STDMETHODCALLTYPE GetDefaultAudioEndpoint(EDataFlow dataFlow, ERole role,
                                                            IMMDevice** ppEndpoint) = 0;
  virtual HRESULT STDMETHODCALLTYPE GetDevice(LPCWSTR pwstrId, IMMDevice** ppDevice) = 0;
  virtual HRESULT STDMETHODCALLTYPE
  RegisterEndpointNotificationCallback(IMMNotificationClient* pClient) = 0;
  virtual HRESULT STDMETHODCALLTYPE
  UnregisterEndpointNotificationCallback(IMMNotificationClient* pClient) = 0;

 protected:
  ~IMMDeviceEnumerator() = default;
};

struct IDeviceTopology;

struct IKsJackDescription : IUnknown {
  virtual HRESULT STDMETHODCALLTYPE GetJackCount(UINT* pcJacks) = 0;
  virtual HRESULT STDMETHODCALLTYPE GetJackDescription(UINT nJack,
                                                       KSJACK_DESCRIPTION* pDescription) = 0;

 protected:
  ~IKsJackDescription() = default;
};

struct IPart : IUnknown {
  virtual HRESULT STDMETHODCALLTYPE GetName(LPWSTR* ppwstrName) = 0;
  virtual HRESULT STDMETHODCALLTYPE GetLocalId(UINT* pnId) = 0;
  virtual HRESULT STDMETHODCALLTYPE GetGlobalId(LPWSTR* ppwstrGlobalId) = 0;
  virtual HRESULT STDMETHODCALLTYPE GetPartType(PartType* pPartType) = 0;
  virtual HRESULT STDMETHODCALLTYPE GetSubType(GUID* pSubType) = 0;
  virtual HRESULT STDMETHODCALLTYPE GetControlInterfaceCount(UINT* pCount) = 0;
  virtual HRESULT STDMETHODCALLTYPE GetControlInterface(UINT nIndex,
                                                        IControlInterface** ppInterfaceDesc) = 0;
  virtual HRESULT STDMETHODCALLTYPE EnumPartsIncoming(IPartsList** ppParts) = 0;
  virtual HRESULT STDMETHODCALLTYPE EnumPartsOutgoing(IPartsList** ppParts) = 0;
  virtual HRESULT STDMETHODCALLTYPE GetTopologyObjects(IDeviceTopology** ppTopology) = 0;
  virtual HRESULT STDMETHODCALLTYPE Activate(DWORD dwClsContext, REFIID refiid,
                                             void** ppvObject) = 0;
  virtual HRESULT STDMETHODCALLTYPE
  RegisterControlChangeCallback(REFGUID riid, IControlChangeNotify* pNotify) = 0;
  virtual HRESULT STDMETHODCALLTYPE
  UnregisterControlChangeCallback(IControlChangeNotify* pNotify) = 0;

 protected:
  ~IPart() = default;
};

struct IConnector : IUnknown {
  virtual HRESULT STDMETHODCALLTYPE GetType(ConnectorType* pType) = 0;
  virtual HRESULT STDMETHODCALLTYPE GetDataFlow(DataFlow* pFlow) = 0;
  virtual HRESULT STDMETHODCALLTYPE ConnectTo(IConnector* pConnectTo) = 0;
  virtual HRESULT STDMETHODCALLTYPE Disconnect() = 0;
  virtual HRESULT STDMETHODCALLTYPE IsConnected(BOOL* pbConnected) = 0;
  virtual HRESULT STDMETHODCALLTYPE GetConnectedTo(IConnector** ppConTo) = 0;
  virtual HRESULT STDMETHODCALLTYPE GetConnectorIdConnectedTo(LPWSTR* ppwstrConnectorId) = 0;
  virtual HRESULT STDMETHODCALLTYPE GetDeviceIdConnectedTo(LPWSTR* ppwstrDeviceId) = 0;

 protected:
  ~IConnector() = default;
};

struct IDeviceTopology : IUnknown {
  virtual HRESULT STDMETHODCALLTYPE GetConnectorCount(UINT* pCount) = 0;
  virtual HRESULT STDMETHODCALLTYPE GetConnector(UINT nIndex, IConnector** ppConnector) = 0;
  virtual HRESULT STDMETHODCALLTYPE GetSubunitCount(UINT* pCount) = 0;
  virtual HRESULT STDMETHODCALLTYPE GetSubunit(UINT nIndex, ISubUnit** ppConnector) = 0;
  virtual HRESULT STDMETHODCALLTYPE GetPartById(UINT nId, IPart** ppPart) = 0;
  virtual HRESULT STDMETHODCALLTYPE GetDeviceId(LPWSTR* ppwstrDeviceId) = 0;
  virtual HRESULT STDMETHODCALLTYPE GetSignalPath(IPart* pIPartFrom, IPart* pIPartTo,
                                                  BOOL bRejectMixedPaths, IPartsList** ppParts) = 0;

 protected:
  ~IDeviceTopology() = default;
};

extern const IID IID_IUnknown;
extern const CLSID CLSID_MMDeviceEnumerator;
extern const IID IID_IMMDeviceEnumerator;
extern const IID IID_IMMDevice;
extern const IID IID_IDeviceTopology;
extern const IID IID_IConnector;
extern const IID IID_IPart;
extern const IID IID_IKsJackDescription;

HRESULT CoInitializeEx(void* pvReserved, DWORD dwCoInit);
void CoUninitialize();
HRESULT CoCreateInstance(REFCLSID rclsid, IUnknown* pUnkOuter, DWORD dwClsContext, REFIID riid,
                         void** ppv);

// The program's entry point, as Windows names it; the stand-in's main() calls it.
int wmain(int argc, wchar_t* argv[], wchar_t* envp[]);
