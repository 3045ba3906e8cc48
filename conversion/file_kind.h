#pragma once

// What a file that is no ASF file (no .wma) is, from its first bytes, so that
// the user hears what they picked instead of a converter's error.

#include <cstdint>
#include <string_view>

enum class FileKind { Empty, Mp3, Wave, Mp4, Flac, Ogg, Other };

// The first bytes needed to tell the kinds apart.
inline constexpr size_t kFileKindBytes = 12;

// fileStart: the file's first bytes (fewer when it is shorter); size: its
// whole size.
FileKind KindOfNonAsfFile(std::string_view fileStart, std::uint64_t size);
