/*
 * Add takes in samples, and SecondsLeft divides the audio still to do by a rate measured from a
 * starting point to the latest sample. That point is the first sample until the run exceeds
 * kWindowMs, then a value that DoneAt interpolates from history_ at the window's start. Add
 * therefore trims history_ but keeps one sample at or before that moment.
 */
#include "time_left.h"

#include <algorithm>

#include "batch_messages.h"

namespace {

constexpr std::uint64_t kWindowMs = 30000;
constexpr std::uint64_t kSettleMs = 5000;
constexpr double kSettleShare = 0.05;
constexpr std::uint64_t kHistoryStepMs = 1000;

}  // namespace

void TimeLeft::Add(std::uint64_t wallMs, double doneAudioSeconds, double totalAudioSeconds) {
    total_ = totalAudioSeconds;
    if (!started_) {
        started_ = true;
        start_ = latest_ = {wallMs, doneAudioSeconds};
        history_.push_back(start_);
        return;
    }
    latest_ = {std::max(wallMs, latest_.wallMs), doneAudioSeconds};
    if (latest_.wallMs - history_.back().wallMs >= kHistoryStepMs) history_.push_back(latest_);
    // The test keeps the unsigned subtraction from wrapping on a clock below 30000. With samples
    // at 0, 1000 and 2000 and the latest at 31500, the window starts at 1500: 0 goes, 1000 stays.
    const std::uint64_t windowStart = latest_.wallMs > kWindowMs ? latest_.wallMs - kWindowMs : 0;
    while (history_.size() >= 2 && history_[1].wallMs <= windowStart) history_.pop_front();
}

double TimeLeft::DoneAt(std::uint64_t wallMs) const {
    for (size_t i = 0; i < history_.size(); ++i) {
        const Sample& before = history_[i];
        // The last stretch ends at latest_, which may be too recent to be in history_.
        const Sample& after = i + 1 < history_.size() ? history_[i + 1] : latest_;
        if (wallMs >= after.wallMs) continue;
        if (wallMs <= before.wallMs) return before.done;
        const double share = static_cast<double>(wallMs - before.wallMs) /
                             static_cast<double>(after.wallMs - before.wallMs);
        return before.done + (after.done - before.done) * share;
    }
    return latest_.done;
}

std::optional<double> TimeLeft::SecondsLeft() const {
    if (!started_) return std::nullopt;
    const std::uint64_t elapsed = latest_.wallMs - start_.wallMs;
    if (elapsed < kSettleMs || !(total_ > 0) || latest_.done < kSettleShare * total_)
        return std::nullopt;
    Sample from = start_;
    if (elapsed > kWindowMs) {
        const std::uint64_t windowStart = latest_.wallMs - kWindowMs;
        from = {windowStart, DoneAt(windowStart)};
    }
    const double rate =
        (latest_.done - from.done) / (static_cast<double>(latest_.wallMs - from.wallMs) / 1000);
    // A rate of zero or below would give an infinite or negative time.
    if (!(rate > 0)) return std::nullopt;
    return std::max(0.0, total_ - latest_.done) / rate;
}

std::optional<std::string> TimeLeft::Estimate() const {
    const std::optional<double> seconds = SecondsLeft();
    if (!seconds) return std::nullopt;
    return TimeLeftText(*seconds);
}
