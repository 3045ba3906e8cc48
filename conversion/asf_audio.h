#pragma once

// What tells a WMA's audio from its header: the ASF Data Object that follows
// the header object holds every audio packet, so a media player that rates or
// retags a file rewrites the header and leaves that object as it was. Its
// size and a digest of its first and last bytes tell whether the audio is the
// same, without reading all of it. Portable.

#include <cstdint>
#include <optional>

#include "byte_source.h"

struct AsfAudio {
    std::uint64_t dataObjectSize = 0;
    std::uint64_t digest = 0;

    bool operator==(const AsfAudio& other) const {
        return dataObjectSize == other.dataObjectSize && digest == other.digest;
    }
};

// How much of the Data Object's start and of its end the digest reads.
inline constexpr std::uint64_t kAsfAudioDigestedBytes = 64u << 10;

// The audio of the ASF file: none when it has no Data Object right after its
// header object.
std::optional<AsfAudio> ReadAsfAudio(const ByteSource& file);
