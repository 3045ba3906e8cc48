#pragma once

// Reads what the header of an ASF file (a .wma) tells about the whole file:
// its declared size and play time, and whether it
// is copy-protected. A file cut short keeps its header, which still declares
// the full size and play time, so comparing the declared size with the real
// one tells a cut file.

#include <cstdint>
#include <optional>
#include <string>
#include <string_view>

struct AsfFileProperties {
    std::uint64_t fileSize = 0;      // bytes
    std::uint64_t playDuration = 0;  // 100-nanosecond units, the preroll included
    std::uint64_t prerollMs = 0;
    // A file written while it was broadcast: its size and durations are not set.
    bool broadcast = false;

    // The play time without the preroll, in milliseconds (a fraction of a
    // millisecond dropped); none when unknown or no longer than the preroll.
    std::optional<std::uint64_t> PlayMs() const;
};

// How the header says the file is copy-protected.
enum class AsfProtection {
    None,
    ContentEncryption,          // a Content Encryption object
    ExtendedContentEncryption,  // an Extended Content Encryption object
    AdvancedContentEncryption,  // an Advanced Content Encryption object in the header extension
};

// Everything the header tells that this program uses.
struct AsfHeader {
    // None when the header holds no whole File Properties object.
    std::optional<AsfFileProperties> properties;
    AsfProtection protection = AsfProtection::None;
};

// The bytes that the header object's size field needs: the object's GUID,
// size, count of sub-objects and two reserved bytes.
inline constexpr size_t kAsfHeaderStartSize = 30;

// The size of the header object that the file starts with, from at least its
// first kAsfHeaderStartSize bytes; none when the file is not ASF.
std::optional<std::uint64_t> AsfHeaderSize(std::string_view fileStart);

// Walks the header objects that `header` (the file's first bytes, its whole
// header object if the caller read that much) holds, once. None when the bytes
// are not an ASF header. An object whose size runs past the header or the
// bytes given ends the walk: what came before it stands.
std::optional<AsfHeader> ReadAsfHeader(std::string_view header);

// The File Properties object alone, as ReadAsfHeader finds it.
std::optional<AsfFileProperties> ReadAsfFileProperties(std::string_view header);
