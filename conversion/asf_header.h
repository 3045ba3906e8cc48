#pragma once

// Reads what the header of an ASF file (a .wma) declares about the whole file.
// A file cut short keeps its header, which still declares the full size and
// play time, so comparing the declared size with the real one tells a cut file.

#include <cstdint>
#include <optional>
#include <string_view>

struct AsfFileProperties {
    std::uint64_t fileSize = 0;      // bytes
    std::uint64_t playDuration = 0;  // 100-nanosecond units, the preroll included
    std::uint64_t prerollMs = 0;
    // A file written while it was broadcast: its size and durations are not set.
    bool broadcast = false;

    // The play time without the preroll, in whole seconds; none when unknown.
    std::optional<int> PlaySeconds() const;
};

// The bytes that the header object's size field needs: the object's GUID,
// size, count of sub-objects and two reserved bytes.
inline constexpr size_t kAsfHeaderStartSize = 30;

// The size of the header object that the file starts with, from at least its
// first kAsfHeaderStartSize bytes; none when the file is not ASF.
std::optional<std::uint64_t> AsfHeaderSize(std::string_view fileStart);

// The File Properties object of the header that `header` (the file's first
// bytes) holds; none when the bytes are not an ASF header or do not hold that
// object whole.
std::optional<AsfFileProperties> ReadAsfFileProperties(std::string_view header);
