#pragma once

// What an MP3 of Velmora's records of the WMA it was made from, so that a
// folder dropped again can leave alone an MP3 that is already what Velmora
// would write. Portable.

#include <cstdint>

// The WMA as the file system describes it.
struct WmaStamp {
    std::uint64_t size = 0;
    std::uint64_t lastWriteTime = 0;  // FILETIME: 100-ns ticks since 1601, UTC
};

// What an MP3's tag says it was made from, and how.
struct Mp3Stamp {
    std::uint32_t recipe = 0;
    std::uint64_t size = 0;
    std::uint64_t lastWriteTime = 0;
};

// The recipe of what Velmora writes into an MP3: the converter's command
// line, the tag's frames, the stamp's own layout. Bump it whenever what
// Velmora writes would change, so that MP3s made the old way are made again.
inline constexpr std::uint32_t kOutputRecipe = 1;

// Whether the MP3 carrying this stamp was made from this WMA by this recipe:
// the same size, and times equal within 2 s, or exactly an hour apart within
// 2 s. FAT keeps local times in 2-second steps, so a copy to or from a FAT
// drive, or a change of daylight saving time on one, moves them so.
bool IsStampOf(const Mp3Stamp& inMp3, const WmaStamp& wma);
