/*
 * Matches an MP3's stamp to a WMA by size and time, or by audio alone; either way a stamp of
 * another recipe never matches.
 */
#include "wma_stamp.h"

namespace {

constexpr std::uint64_t kTicksPerSecond = 10'000'000;
constexpr std::uint64_t kTolerance = 2 * kTicksPerSecond;
constexpr std::uint64_t kHour = 3600 * kTicksPerSecond;

std::uint64_t Distance(std::uint64_t a, std::uint64_t b) { return a > b ? a - b : b - a; }

}  // namespace

bool IsStampOf(const Mp3Stamp& inMp3, const WmaStamp& wma) {
    if (inMp3.recipe != kOutputRecipe || inMp3.size != wma.size) return false;
    const std::uint64_t apart = Distance(inMp3.lastWriteTime, wma.lastWriteTime);
    // Times 3601 s apart pass, being 1 s off an hour; 30 s apart fail both tests.
    return apart <= kTolerance || Distance(apart, kHour) <= kTolerance;
}

bool IsStampOfAudio(const Mp3Stamp& inMp3, const WmaStamp& wma) {
    // Size 0 means the audio could not be told, so two unknowns must not match.
    return inMp3.recipe == kOutputRecipe && inMp3.audioSize != 0 &&
           inMp3.audioSize == wma.audioSize && inMp3.audioDigest == wma.audioDigest;
}
