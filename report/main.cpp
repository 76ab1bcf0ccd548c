// jackreport: how the sound hardware describes the jacks of the default audio output.
#include "endpoint_access.h"
#include "jack_report.h"

// The command line and the environment are read by nobody: the report has no options.
int wmain(int, wchar_t*[], wchar_t*[]) {
  const ComApartment apartment;  // first in, last out: every reference below is gone before it
  ComRef<IMMDeviceEnumerator> enumerator;
  ComRef<IMMDevice> endpoint;
  EndpointStep failedStep{};
  const HRESULT opened = OpenDefaultRenderEndpoint(enumerator, endpoint, failedStep);
  if (FAILED(opened)) return ReportEndpointFailure(failedStep, opened);
  return ReportEndpointJacks(*endpoint.Get());
}
