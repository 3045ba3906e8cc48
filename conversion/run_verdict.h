#pragma once

// Judges a converter run that ended with exit code 0: the converter says it
// succeeded even when the input was cut or damaged and only part of it came
// through, when it wrote no audio at all, or when the input was protected; so
// the length of the MP3 it wrote, its text and the input's header decide.

#include <cstdint>
#include <optional>
#include <string>
#include <utility>

#include "asf_header.h"
#include "converter_text.h"
#include "input_facts.h"

struct RunVerdict {
    enum class Kind {
        Whole,    // all of the input came through
        Damaged,  // all of it, the converter skipping spots it could not read
        Short,    // clearly less than the input's duration came through
        Cut,      // the same from a file shorter than its header declares
    };
    Kind kind = Kind::Whole;
    std::uint64_t totalMs = 0;      // short or cut: the input's duration
    std::uint64_t convertedMs = 0;  // short or cut: how much came through
    int damagedSpots = 0;           // packets not decoded or skipped

    // Whole or damaged: the new MP3 may replace an old one.
    bool IsComplete() const { return kind == Kind::Whole || kind == Kind::Damaged; }
    // Complete, or a partial result worth keeping where no MP3 stood: one
    // of at least a second (kShortestKeptMs). Less is no part of a song.
    bool IsWorthKeeping() const;
    // The warning for the user (UTF-8), empty for a whole run. keptOldFile: an
    // existing MP3 was left in place of the partial one.
    std::string Warning(bool keptOldFile) const;
    // The warning of a partial result that was not kept, being too short.
    std::string TooShortWarning() const;
};

inline constexpr std::uint64_t kShortestKeptMs = 1000;

// How far short of the input's duration a whole run may end: a frame or two
// of the input and of the MP3 (WMA frames of 2048 samples, MP3 frames of 1152
// or, at 8 to 24 kHz, 576 samples: 26 to 72 ms), the resampling, and the
// header's rounding, which real whole runs stay within (at most 60 ms short
// of the duration in the recorded texts of seven builds), and a share of the
// length for estimates of longer files, at most 2 s. A 1.7 s file that comes
// out 1.3 s long is short; a 3-minute one may end 2 s early.
std::uint64_t ShortRunToleranceMs(std::uint64_t durationMs);

// Judges the run from its text, the input, and the length of the MP3 read
// from its own frames (Mp3LengthMs): none when there is no MP3, it is empty,
// or it holds no audio frame. The converted length is the MP3's, or without
// it the converter's last progress time; a file shorter than its header
// declares only explains a short result.
//
// Raises ConverterRunError with the message the user is to get when the run
// failed although the converter ended with 0: no MP3 or no audio in it
// (NoOutputMessage; UnfinishedRunMessage when the converter did not get to
// the end of its run), a protected input (ProtectedInputMessage), a full disk
// (DiskFullMessage).
RunVerdict JudgeRun(const RunText& run, const InputFacts& input,
                    std::optional<std::uint64_t> mp3LengthMs);

// The same where the MP3 was not read: the converter's last progress time is
// all there is to tell how much came through, and no MP3 is no failure.
RunVerdict JudgeRun(const RunText& run, const InputFacts& input);
