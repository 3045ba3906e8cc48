#pragma once

// The shapes of the converter's own log lines that more than one reader of
// its text looks for. Lines are single lines without their line end.

#include <string_view>

// The line without the "[name @ address] " prefixes that log lines of newer
// builds carry, one or several ("[aist#0:0/wmav2 @ 01ee1d40] [dec:wmav2 @ …] ").
std::string_view WithoutLogPrefixes(std::string_view line);

// Whether the line ends with ": <error>", as the converter prints the text of
// a system or library error after what failed ("C:\a.wma: No such file or
// directory", "Error opening input: Invalid argument"). Blanks at the end are
// passed over.
bool EndsWithError(std::string_view line, std::string_view error);

// The converter's notice of a copy-protected input: "DRM protected stream
// detected, decoding will likely fail!" or its "Ext DRM …" form, with the log
// prefix of the build ("[asf @ …]" up to 7.1, "[in#0 @ …]" from 8.1) or none.
bool IsProtectionNotice(std::string_view line);

// The error text of a full disk.
inline constexpr std::string_view kNoSpaceLeft = "No space left on device";
// The end of the statistics line every build prints when it has carried a run
// to its end: "video:0kB audio:157kB … muxing overhead: 0.287110%".
inline constexpr std::string_view kClosingStatistics = "muxing overhead: ";
