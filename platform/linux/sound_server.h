// Asks the desktop's sound server which output it plays to. PulseAudio and PipeWire (through its
// PulseAudio-compatible server) both answer, through the client library of the first, loaded
// only when a server is there.
#pragma once

#include <chrono>

#include "default_output.h"

// How long the server may take to answer, from the first step of connecting to the sink's
// properties, before it is left out of the choice. A working server answers in milliseconds.
constexpr std::chrono::milliseconds kSoundServerBound{500};

// The default sink of the server that PULSE_SERVER names or that listens on
// $XDG_RUNTIME_DIR/pulse/native, with the kind of its active port, from the same answer. kNoServer,
// silently, when there is none, when it cannot be reached or does not answer within
// kSoundServerBound, or when libpulse is not installed. Nothing is started (no autospawn) and
// nothing is changed on the server.
DefaultSink AskSoundServerForDefaultSink();
