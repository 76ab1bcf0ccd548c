// Reads what the sound server's properties of a sink say: the ALSA card and PCM device it plays
// to, and the kind of its active port.
#pragma once

#include <cstdint>
#include <optional>
#include <string_view>

#include "audio_facts.h"

// The port types of libpulse 14 and later that tell a port's kind.
constexpr std::uint32_t kPortTypeSpeaker = 2;
constexpr std::uint32_t kPortTypeHeadphones = 3;
constexpr std::uint32_t kPortTypeLine = 4;

// The kind of the port of `name` and, where the library gives one, `type`: by its type when that
// is speaker, headphones or line; otherwise by its name, case-insensitively, when it holds
// "headphone", "speaker" or "line" (in that order: "analog-output-headphones",
// "[Out] Speaker", "analog-output-lineout"). Any other port has no kind.
PortKind PortKindOf(std::string_view name, std::optional<std::uint32_t> type);

// The sink's ALSA properties as the server gives them (null when it has none), and the kind of
// its active port, read as a DefaultSink: kAlsa when the card is a decimal number, otherwise
// kNotAlsa.
DefaultSink SinkOfProperties(const char* alsaCard, const char* alsaDevice,
                             PortKind port = PortKind::kNone);
