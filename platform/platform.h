// The program's one view of COM and Core Audio. Windows brings the real interfaces; elsewhere
// our own stand-ins declare the same names, so report/ and endpoint/ never see the difference.
#pragma once

#if defined(_WIN32)
#include <devicetopology.h>
#include <mmdeviceapi.h>
#include <windows.h>
#else
#include "linux/com/com_stand_in.h"
#endif

#include <cstddef>

#include "com_ref.h"

// Writes all of `bytes` to standard output as the platform writes text there (Windows' run-time
// ends its lines in CR LF). False when not all of it could be written.
bool WriteStandardOutput(const char* bytes, std::size_t count);
