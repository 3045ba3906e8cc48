#pragma once

// Judges a converter run that ended with exit code 0: the converter says it
// succeeded even when the input was cut or damaged and only part of it came
// through, so its text and the input's header decide.

#include <cstdint>
#include <optional>
#include <string>

#include "asf_header.h"

// What the converter's text showed of a run.
struct RunText {
    int durationSeconds = 0;  // 0 when unknown
    std::optional<int> lastTimeSeconds;
    int decodingErrors = 0;
};

// What the input file is: its real size, and its ASF header if it has one.
struct InputFacts {
    std::uint64_t size = 0;
    std::optional<AsfFileProperties> header;
};

struct RunVerdict {
    enum class Kind {
        Whole,    // all of the input came through
        Damaged,  // all of it, the converter skipping spots it could not decode
        Short,    // the converter stopped well before the input's duration
        Cut,      // the file is shorter than its header declares
    };
    Kind kind = Kind::Whole;
    int totalSeconds = 0;
    int convertedSeconds = 0;
    int damagedSpots = 0;

    // Whole or damaged: the new MP3 may replace an old one.
    bool IsComplete() const { return kind == Kind::Whole || kind == Kind::Damaged; }
    // The warning for the user (UTF-8), empty for a whole run. keptOldFile: an
    // existing MP3 was left in place of the partial one.
    std::string Warning(bool keptOldFile) const;
};

// A whole run ends within a fraction of a second of the duration; more than
// this is a short one.
inline constexpr int kShortRunToleranceSeconds = 2;

RunVerdict JudgeRun(const RunText& run, const InputFacts& input);

// m:ss, or h:mm:ss from one hour on.
std::string FormatLength(int seconds);
