// Asks the desktop's sound server which output it plays to. PulseAudio and PipeWire (through its
// PulseAudio-compatible server) both answer, through the client library of the first, loaded
// only when a server is there.
#pragma once

#include <chrono>

#include "audio_facts.h"

// How long the server may take to answer, from the first step of connecting to the sink's
// properties (and, for a filter's sink, the lists that tell where its sound goes), before it is
// left out of the choice. A working server answers in milliseconds.
constexpr std::chrono::milliseconds kSoundServerBound{500};

// What the server that PULSE_SERVER names, or that listens on $XDG_RUNTIME_DIR/pulse/native,
// says of its default sink: its card, device and the kind of its active port, from the same
// answer; for a default sink that is no card's (a filter's, an effects program's), also the lists
// of sinks, sink inputs and source outputs that tell where its sound goes, asked at once; and
// where the server runs. kNoServer, silently, when there is none, when it cannot be reached, when
// it does not say all that was asked within kSoundServerBound or breaks off before, or when
// libpulse is not installed. A list that ends in an error is an answer: what came of it is
// kept. Nothing is started (no autospawn) and nothing is changed on the server.
ServerAnswer AskSoundServer();
