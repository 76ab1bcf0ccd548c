/*
 * Walks COM references from the device enumerator to the default render endpoint, then through its
 * topology and two connectors to the adapter's jack descriptions. A step is recorded in
 * `failedStep` before its call is made, so after a failed return it names the call that failed,
 * and the first failure ends the walk. Objects met in between live in local references and are
 * released on return. A ComApartment must be alive around all of it.
 */
#include "endpoint_access.h"

namespace {

// A call that reports success but yields no object counts as failed: nothing is ever called
// through an empty reference.
template <typename Interface>
HRESULT Yielded(HRESULT result, const ComRef<Interface>& reference) {
  if (FAILED(result)) return result;
  // A success code other than S_OK, such as S_FALSE, becomes S_OK once an object has come with it.
  return reference ? S_OK : E_POINTER;
}

}  // namespace

ComApartment::ComApartment() noexcept : joined_(CoInitializeEx(nullptr, COINIT_MULTITHREADED)) {}

ComApartment::~ComApartment() {
  // S_FALSE, for a thread that was already in the apartment, also counts as success and must be
  // balanced; RPC_E_CHANGED_MODE is a failure and must not be.
  if (SUCCEEDED(joined_)) CoUninitialize();
}

HRESULT OpenDefaultRenderEndpoint(ComRef<IMMDeviceEnumerator>& enumerator,
                                  ComRef<IMMDevice>& endpoint, EndpointStep& failedStep) {
  failedStep = EndpointStep::kCreateEnumerator;
  const HRESULT created =
      Yielded(CoCreateInstance(CLSID_MMDeviceEnumerator, nullptr, CLSCTX_INPROC_SERVER,
                               IID_IMMDeviceEnumerator, enumerator.ReleaseAndGetVoidAddressOf()),
              enumerator);
  if (FAILED(created)) return created;

  // The step keeps this value on success too, so it means something only beside a failed result.
  failedStep = EndpointStep::kGetDefaultEndpoint;
  return GetDefaultRenderEndpoint(*enumerator.Get(), endpoint);
}

HRESULT GetDefaultRenderEndpoint(IMMDeviceEnumerator& enumerator, ComRef<IMMDevice>& endpoint) {
  return Yielded(
      enumerator.GetDefaultAudioEndpoint(eRender, eConsole, endpoint.ReleaseAndGetAddressOf()),
      endpoint);
}

HRESULT OpenEndpointJacks(IMMDevice& endpoint, ComRef<IKsJackDescription>& jacks,
                          EndpointStep& failedStep) {
  // Emptied before the first call, so that an early failure cannot leave a previous endpoint's
  // descriptions behind.
  jacks.Reset();

  ComRef<IDeviceTopology> topology;
  failedStep = EndpointStep::kActivateTopology;
  HRESULT result = Yielded(endpoint.Activate(IID_IDeviceTopology, CLSCTX_INPROC_SERVER, nullptr,
                                             topology.ReleaseAndGetVoidAddressOf()),
                           topology);
  if (FAILED(result)) return result;

  // Only the first connector leads to the adapter, however many the topology has.
  ComRef<IConnector> endpointConnector;
  failedStep = EndpointStep::kGetConnector;
  result = Yielded(topology->GetConnector(0, endpointConnector.ReleaseAndGetAddressOf()),
                   endpointConnector);
  if (FAILED(result)) return result;

  ComRef<IConnector> adapterConnector;
  failedStep = EndpointStep::kGetConnectedTo;
  result = Yielded(endpointConnector->GetConnectedTo(adapterConnector.ReleaseAndGetAddressOf()),
                   adapterConnector);
  if (FAILED(result)) return result;

  ComRef<IPart> adapterPart;
  failedStep = EndpointStep::kQueryPart;
  result =
      Yielded(adapterConnector->QueryInterface(IID_IPart, adapterPart.ReleaseAndGetVoidAddressOf()),
              adapterPart);
  if (FAILED(result)) return result;

  // Refusing to activate the jack descriptions is how a connector says it has none.
  if (FAILED(adapterPart->Activate(CLSCTX_INPROC_SERVER, IID_IKsJackDescription,
                                   jacks.ReleaseAndGetVoidAddressOf()))) {
    jacks.Reset();
  }
  return S_OK;
}
