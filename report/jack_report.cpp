#include "jack_report.h"

#include <cstdio>

#include "jack_format.h"
#include "report_text.h"

namespace {

constexpr int kExitSuccess = 0;
constexpr int kExitFailure = 1;

// Static, not on the stack: it is larger than all the rest of the run's stack together.
ReportText report;

int ReportFailure(const char* what, HRESULT result) {
  std::fprintf(stderr, "jackreport: %s (0x%08X)\n", what, static_cast<unsigned int>(result));
  return kExitFailure;
}

const char* DescribeFailure(EndpointStep step) {
  switch (step) {
    case EndpointStep::kCreateEnumerator:
      return "the audio system offers no list of audio devices";
    case EndpointStep::kGetDefaultEndpoint:
      return "no default audio output device";
    case EndpointStep::kActivateTopology:
      return "the audio output device has no device topology";
    case EndpointStep::kGetConnector:
      return "the audio output device has no connector";
    case EndpointStep::kGetConnectedTo:
      return "nothing is connected to the audio output device's connector";
    case EndpointStep::kQueryPart:
      return "the audio adapter's connector has no part interface";
  }
  return "the audio output device cannot be reached";
}

// Whether the report reached its reader is known only once it has been written. A lost report
// is a failure even after an earlier one.
int FinishReport(int status) {
  if (!report.Flush()) {
    return ReportFailure("cannot write the report", HRESULT_FROM_WIN32(ERROR_WRITE_FAULT));
  }
  return status;
}

}  // namespace

int ReportEndpointFailure(EndpointStep failedStep, HRESULT result) {
  return ReportFailure(DescribeFailure(failedStep), result);
}

int ListJacks(IKsJackDescription& jacks) {
  UINT jackCount = 0;
  const HRESULT counted = jacks.GetJackCount(&jackCount);
  if (FAILED(counted)) return ReportFailure("cannot count the jacks", counted);

  for (UINT index = 0; index < jackCount; ++index) {
    KSJACK_DESCRIPTION jack{};
    const HRESULT described = jacks.GetJackDescription(index, &jack);
    if (FAILED(described)) {
      char what[64];
      std::snprintf(what, sizeof what, "cannot read the description of jack %u", index);
      return ReportFailure(what, described);
    }
    PrintJackEntry(report, jack);
  }
  return kExitSuccess;
}

int ReportEndpointJacks(IMMDevice& endpoint) {
  report.Append("[Device Tolopoly API]\n");

  ComRef<IKsJackDescription> jacks;
  EndpointStep failedStep{};
  const HRESULT opened = OpenEndpointJacks(endpoint, jacks, failedStep);
  int status = kExitSuccess;
  if (FAILED(opened)) {
    status = ReportEndpointFailure(failedStep, opened);
  } else if (jacks) {
    status = ListJacks(*jacks.Get());
  }
  return FinishReport(status);
}
