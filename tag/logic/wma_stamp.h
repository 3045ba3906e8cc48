#pragma once

// What an MP3 of Velmora's records of the WMA it was made from and of itself,
// so that a folder dropped again can tell an MP3 that is already what Velmora
// would write, one whose WMA changed only in its header, and one that someone
// changed since Velmora made it. Portable.

#include <cstdint>
#include <optional>

// The WMA as the file system describes it, and its audio (the ASF Data
// Object's size and a digest of its first and last bytes: see asf_audio.h);
// an audio size of 0 where it could not be told.
struct WmaStamp {
    std::uint64_t size = 0;
    std::uint64_t lastWriteTime = 0;  // FILETIME: 100-ns ticks since 1601, UTC
    std::uint64_t audioSize = 0;
    std::uint64_t audioDigest = 0;
};

// What Velmora wrote of the MP3 itself: a digest of its tag's frames, the
// stamp's own left out, in the order written, and the size of the audio
// after the tag.
struct WrittenMp3 {
    std::uint64_t tagDigest = 0;
    std::uint64_t audioBytes = 0;

    bool operator==(const WrittenMp3& other) const {
        return tagDigest == other.tagDigest && audioBytes == other.audioBytes;
    }
};

// What an MP3's tag says it was made from, and how. An MP3 of Velmora's
// earlier stamp records neither the WMA's audio nor itself.
struct Mp3Stamp {
    std::uint32_t recipe = 0;
    std::uint64_t size = 0;
    std::uint64_t lastWriteTime = 0;
    std::uint64_t audioSize = 0;
    std::uint64_t audioDigest = 0;
    std::optional<WrittenMp3> written;
};

// The recipe of what Velmora writes into an MP3: the converter's command
// line, the tag's frames, the stamp's own layout. Bump it whenever what
// Velmora writes would change, so that MP3s made the old way are made again.
inline constexpr std::uint32_t kOutputRecipe = 2;

// Whether the MP3 carrying this stamp was made from this WMA by this recipe:
// the same size, and times equal within 2 s, or exactly an hour apart within
// 2 s. FAT keeps local times in 2-second steps, so a copy to or from a FAT
// drive, or a change of daylight saving time on one, moves them so.
bool IsStampOf(const Mp3Stamp& inMp3, const WmaStamp& wma);

// Whether the MP3 carrying this stamp was made by this recipe from a WMA
// whose audio is this one's: the file may have changed since, in its
// header alone (a rating, a tag a media player rewrote).
bool IsStampOfAudio(const Mp3Stamp& inMp3, const WmaStamp& wma);
