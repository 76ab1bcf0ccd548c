// The driver's steps: every failure becomes one line on standard error and exit status 1.
#pragma once

#include "endpoint_access.h"
#include "platform.h"

// Names the failed step of the walk in a user's words.
int ReportEndpointFailure(EndpointStep failedStep, HRESULT result);

// From the header on: the header line, the walk to the jack descriptions, the listing, and the
// check that all of it was written. Returns the exit status.
int ReportEndpointJacks(IMMDevice& endpoint);

// Two lines for every jack, in index order. Returns the exit status.
int ListJacks(IKsJackDescription& jacks);
