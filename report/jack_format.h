// The two report lines of one jack, added to the report.
#pragma once

#include <cstdint>

#include "platform.h"
#include "report_text.h"

// Location, connector and colour on the first line; speaker positions on the second.
void PrintJackEntry(ReportText& report, const KSJACK_DESCRIPTION& jack);

// Each adds its text, or nothing for a value it has no text for.
void PrintGeoLocation(ReportText& report, std::uint32_t geoLocation);
void PrintConnectionType(ReportText& report, std::uint32_t connectionType);

// Adds a whole line: two spaces, the name of every speaker position in the mask, a newline.
void PrintChannelMapping(ReportText& report, std::uint32_t channelMapping);
