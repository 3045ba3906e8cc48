#pragma once

// How long a batch still has to run, from how fast it went lately: the
// seconds of audio left divided by the rate of the last 30 s (seconds of
// audio finished or in progress per second of wall time; over the whole run
// while that is shorter). Nothing is said before the batch has run 5 s and
// done 5 % of its audio: the first moments (converters starting, lengths not
// yet known) would give an estimate that jumps about.

#include <cstdint>
#include <deque>
#include <optional>
#include <string>

class TimeLeft {
public:
    // The batch's progress at one moment: wallMs on a steady clock (any
    // origin; a sample earlier than the last counts as at the last), the
    // seconds of audio finished or in progress, and the batch's total as far
    // as it is known now (it moves as the files' lengths become known). The
    // first sample is the batch's start.
    void Add(std::uint64_t wallMs, double doneAudioSeconds, double totalAudioSeconds);

    // Seconds of wall time left. Empty before the batch has run 5 s and done
    // 5 % of its audio, and while it made no progress over the last 30 s.
    std::optional<double> SecondsLeft() const;
    // The same as the caption shows it, such as "약 3분".
    std::optional<std::string> Estimate() const;

private:
    struct Sample {
        std::uint64_t wallMs;
        double done;
    };
    // The progress at a moment within the history, by straight lines
    // between the samples.
    double DoneAt(std::uint64_t wallMs) const;

    bool started_ = false;
    Sample start_ = {};
    Sample latest_ = {};
    double total_ = 0;
    // Samples at least a second apart, the first at or before the start of
    // the last 30 s: a few dozen, however often the batch reports.
    std::deque<Sample> history_;
};
