// The two report lines of one jack, written to standard output.
#pragma once

#include <cstdint>

#include "platform.h"

// Location, connector and colour on the first line; speaker positions on the second.
void PrintJackEntry(const KSJACK_DESCRIPTION& jack);

// Each writes its text, or nothing for a value it has no text for.
void PrintGeoLocation(std::uint32_t geoLocation);
void PrintConnectionType(std::uint32_t connectionType);

// Writes a whole line: two spaces, the name of every speaker position in the mask, a newline.
void PrintChannelMapping(std::uint32_t channelMapping);
