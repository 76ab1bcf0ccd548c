// The Core Audio interfaces with every method answering E_NOTIMPL: the bases of our own
// implementations of them (the Linux audio layer, the test doubles), which override what they
// offer. Each names its interface and the interface's identifier. IUnknown's methods stay for
// the implementation itself.
#pragma once

#include "platform.h"

// The structs pair stub overrides with two compile-time facts, Interface and Id(), which the Linux
// layer's ComObject reads: its QueryInterface compares the requested identifier with each base's
// Id() and casts to that base's Interface. The stubs return without touching their arguments, so
// an out-parameter keeps whatever the caller had put there. IUnknown's methods remain pure, so
// none of the structs can be created by itself.
struct MMDeviceEnumeratorDefaults : IMMDeviceEnumerator {
  using Interface = IMMDeviceEnumerator;
  // Static, so that a template can ask Base::Id() for the identifier without having an object.
  static const IID& Id() { return IID_IMMDeviceEnumerator; }

  HRESULT STDMETHODCALLTYPE EnumAudioEndpoints(EDataFlow, DWORD, IMMDeviceCollection**) override {
    return E_NOTIMPL;
  }
  // The Linux layer's DeviceEnumerator overrides this one alone; its enumeration and notification
  // calls end in the stubs here.
  HRESULT STDMETHODCALLTYPE GetDefaultAudioEndpoint(EDataFlow, ERole, IMMDevice**) override {
    return E_NOTIMPL;
  }
  HRESULT STDMETHODCALLTYPE GetDevice(LPCWSTR, IMMDevice**) override { return E_NOTIMPL; }
  HRESULT STDMETHODCALLTYPE RegisterEndpointNotificationCallback(IMMNotificationClient*) override {
    return E_NOTIMPL;
  }
  HRESULT STDMETHODCALLTYPE
  UnregisterEndpointNotificationCallback(IMMNotificationClient*) override {
    return E_NOTIMPL;
  }

 protected:
  // Protected, so that deleting an object through a pointer to this base does not compile. A
  // counted object ends in its own Release, where ComObject deletes itself through its own virtual
  // destructor.
  ~MMDeviceEnumeratorDefaults() = default;
};

// The Linux layer's Endpoint overrides only Activate, so requests for its id, state or property
// store get E_NOTIMPL.
struct MMDeviceDefaults : IMMDevice {
  using Interface = IMMDevice;
  static const IID& Id() { return IID_IMMDevice; }

  // The identifier comes before the class context here, the reverse of IPart's Activate; an
  // override has to keep this order to replace the stub.
  HRESULT STDMETHODCALLTYPE Activate(REFIID, DWORD, PROPVARIANT*, void**) override {
    return E_NOTIMPL;
  }
  HRESULT STDMETHODCALLTYPE OpenPropertyStore(DWORD, IPropertyStore**) override {
    return E_NOTIMPL;
  }
  HRESULT STDMETHODCALLTYPE GetId(LPWSTR*) override { return E_NOTIMPL; }
  HRESULT STDMETHODCALLTYPE GetState(DWORD*) override { return E_NOTIMPL; }

 protected:
  ~MMDeviceDefaults() = default;
};

// EndpointTopology answers the connector count and GetConnector; the subunit, part and signal path
// calls stay unimplemented there.
struct DeviceTopologyDefaults : IDeviceTopology {
  using Interface = IDeviceTopology;
  static const IID& Id() { return IID_IDeviceTopology; }

  HRESULT STDMETHODCALLTYPE GetConnectorCount(UINT*) override { return E_NOTIMPL; }
  HRESULT STDMETHODCALLTYPE GetConnector(UINT, IConnector**) override { return E_NOTIMPL; }
  HRESULT STDMETHODCALLTYPE GetSubunitCount(UINT*) override { return E_NOTIMPL; }
  HRESULT STDMETHODCALLTYPE GetSubunit(UINT, ISubUnit**) override { return E_NOTIMPL; }
  HRESULT STDMETHODCALLTYPE GetPartById(UINT, IPart**) override { return E_NOTIMPL; }
  HRESULT STDMETHODCALLTYPE GetDeviceId(LPWSTR*) override { return E_NOTIMPL; }
  HRESULT STDMETHODCALLTYPE GetSignalPath(IPart*, IPart*, BOOL, IPartsList**) override {
    return E_NOTIMPL;
  }

 protected:
  ~DeviceTopologyDefaults() = default;
};

// Base of both ends of the joint. EndpointConnector overrides GetConnectedTo, while
// AdapterConnector leaves it alone, so the Linux objects can be walked from endpoint to adapter
// but not back.
struct ConnectorDefaults : IConnector {
  using Interface = IConnector;
  static const IID& Id() { return IID_IConnector; }

  HRESULT STDMETHODCALLTYPE GetType(ConnectorType*) override { return E_NOTIMPL; }
  HRESULT STDMETHODCALLTYPE GetDataFlow(DataFlow*) override { return E_NOTIMPL; }
  HRESULT STDMETHODCALLTYPE ConnectTo(IConnector*) override { return E_NOTIMPL; }
  HRESULT STDMETHODCALLTYPE Disconnect() override { return E_NOTIMPL; }
  HRESULT STDMETHODCALLTYPE IsConnected(BOOL*) override { return E_NOTIMPL; }
  HRESULT STDMETHODCALLTYPE GetConnectedTo(IConnector**) override { return E_NOTIMPL; }
  HRESULT STDMETHODCALLTYPE GetConnectorIdConnectedTo(LPWSTR*) override { return E_NOTIMPL; }
  HRESULT STDMETHODCALLTYPE GetDeviceIdConnectedTo(LPWSTR*) override { return E_NOTIMPL; }

 protected:
  ~ConnectorDefaults() = default;
};

// AdapterConnector joins this base with ConnectorDefaults in one object, which therefore holds two
// IUnknown bases. ComObject overrides their methods once for both and answers IID_IUnknown through
// its first base, so the object shows the same identity whichever interface was asked.
struct PartDefaults : IPart {
  using Interface = IPart;
  static const IID& Id() { return IID_IPart; }

  HRESULT STDMETHODCALLTYPE GetName(LPWSTR*) override { return E_NOTIMPL; }
  HRESULT STDMETHODCALLTYPE GetLocalId(UINT*) override { return E_NOTIMPL; }
  HRESULT STDMETHODCALLTYPE GetGlobalId(LPWSTR*) override { return E_NOTIMPL; }
  HRESULT STDMETHODCALLTYPE GetPartType(PartType*) override { return E_NOTIMPL; }
  HRESULT STDMETHODCALLTYPE GetSubType(GUID*) override { return E_NOTIMPL; }
  HRESULT STDMETHODCALLTYPE GetControlInterfaceCount(UINT*) override { return E_NOTIMPL; }
  HRESULT STDMETHODCALLTYPE GetControlInterface(UINT, IControlInterface**) override {
    return E_NOTIMPL;
  }
  HRESULT STDMETHODCALLTYPE EnumPartsIncoming(IPartsList**) override { return E_NOTIMPL; }
  HRESULT STDMETHODCALLTYPE EnumPartsOutgoing(IPartsList**) override { return E_NOTIMPL; }
  HRESULT STDMETHODCALLTYPE GetTopologyObjects(IDeviceTopology**) override { return E_NOTIMPL; }
  // AdapterConnector overrides this to hand out the jack descriptions, the last call of the walk.
  HRESULT STDMETHODCALLTYPE Activate(DWORD, REFIID, void**) override { return E_NOTIMPL; }
  HRESULT STDMETHODCALLTYPE RegisterControlChangeCallback(REFGUID, IControlChangeNotify*) override {
    return E_NOTIMPL;
  }
  HRESULT STDMETHODCALLTYPE UnregisterControlChangeCallback(IControlChangeNotify*) override {
    return E_NOTIMPL;
  }

 protected:
  ~PartDefaults() = default;
};

// JackDescription overrides both methods, so neither stub is reached through it.
struct KsJackDescriptionDefaults : IKsJackDescription {
  using Interface = IKsJackDescription;
  static const IID& Id() { return IID_IKsJackDescription; }

  HRESULT STDMETHODCALLTYPE GetJackCount(UINT*) override { return E_NOTIMPL; }
  HRESULT STDMETHODCALLTYPE GetJackDescription(UINT, KSJACK_DESCRIPTION*) override {
    return E_NOTIMPL;
  }

 protected:
  ~KsJackDescriptionDefaults() = default;
};
