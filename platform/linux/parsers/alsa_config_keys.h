// Reads what an ALSA configuration file defines, in ALSA's own syntax (definitions "key value",
// "key = value", "key { ... }", "key [ ... ]", dotted keys, the operators ! ? + -, quoted strings,
// comments, <includes>), without evaluating anything: enough to tell a drop-in that only adds
// plugins from one that can change where ALSA's default PCM plays.
#pragma once

#include <string_view>

#include "audio_facts.h"

// The most levels of braces and brackets read; real files have a handful.
constexpr int kMaxConfigurationNesting = 64;
// The most definitions read from one file; real drop-ins have some dozens.
constexpr std::size_t kMaxConfigurationKeys = 4096;

// The keys `text` defines, each with the keys around it ("pcm.pulse.hint.description"), without
// operators; the functions its hooks name; whether it includes other files. Not read whole where
// the text breaks ALSA's syntax, or nests or defines more than the bounds above.
ConfigurationKeys ReadConfigurationKeys(std::string_view text);
