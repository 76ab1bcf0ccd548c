// The walk from the default audio output to the jack descriptions of the adapter's connector.
#pragma once

#include "platform.h"

// Joins the multithreaded apartment for as long as it lives, and leaves it only if joining
// succeeded. Declare it before any reference, so that every reference goes first.
class ComApartment {
 public:
  ComApartment() noexcept;
  ~ComApartment();
  ComApartment(const ComApartment&) = delete;
  ComApartment& operator=(const ComApartment&) = delete;

 private:
  HRESULT joined_;
};

// The call of the walk that failed, for the driver to put into words.
enum class EndpointStep {
  kCreateEnumerator,
  kGetDefaultEndpoint,
  kActivateTopology,
  kGetConnector,
  kGetConnectedTo,
  kQueryPart,
};

// Creates the device enumerator and asks it for the default render endpoint of the console role.
HRESULT OpenDefaultRenderEndpoint(ComRef<IMMDeviceEnumerator>& enumerator,
                                  ComRef<IMMDevice>& endpoint, EndpointStep& failedStep);

// The enumerator's part of OpenDefaultRenderEndpoint.
HRESULT GetDefaultRenderEndpoint(IMMDeviceEnumerator& enumerator, ComRef<IMMDevice>& endpoint);

// Follows the endpoint's connector 0 to the adapter's connector and asks it for its jack
// descriptions. A connector that has none is no failure: `jacks` is then left empty.
HRESULT OpenEndpointJacks(IMMDevice& endpoint, ComRef<IKsJackDescription>& jacks,
                          EndpointStep& failedStep);
