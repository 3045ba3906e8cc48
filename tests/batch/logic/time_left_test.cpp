// The batch's estimate of the time it still needs.

#include <gtest/gtest.h>

#include <cstdint>
#include <optional>
#include <string>

#include "batch_messages.h"
#include "time_left.h"

namespace {

// Feeds a batch that converts `rate` seconds of audio per second of wall
// time, a sample every `stepMs`, from `fromMs` to `toMs`, starting at `done`.
// Returns the seconds of audio done at the end.
double Convert(TimeLeft& timeLeft, double total, double rate, std::uint64_t fromMs,
               std::uint64_t toMs, double done = 0, std::uint64_t stepMs = 250) {
    for (std::uint64_t ms = fromMs;; ms += stepMs) {
        if (ms > toMs) ms = toMs;
        timeLeft.Add(ms, done + rate * static_cast<double>(ms - fromMs) / 1000, total);
        if (ms == toMs) break;
    }
    return done + rate * static_cast<double>(toMs - fromMs) / 1000;
}

TEST(TimeLeftText, MinutesRoundedUpUnderAnHourAndToFiveAbove) {
    const std::pair<double, const char*> cases[] = {
        {0, "1분 미만"},
        {59.9, "1분 미만"},
        {60, "약 1분"},
        {60.1, "약 2분"},
        {179, "약 3분"},
        {3540, "약 59분"},
        // What rounds up to 60 minutes is an hour, never "약 60분".
        {3540.1, "약 1시간"},
        {59.5 * 60, "약 1시간"},
        {3599.5, "약 1시간"},
        {3600, "약 1시간"},
        {3600 + 149, "약 1시간"},
        {3600 + 150, "약 1시간 5분"},
        {5 * 3600 + 16 * 60 + 40, "약 5시간 15분"},
        {7049, "약 1시간 55분"},
        // Rounding to five that reaches the next hour carries into it.
        {7050, "약 2시간"},
        {7199, "약 2시간"},
        {100 * 3600 + 62 * 60, "약 101시간"},
    };
    for (const auto& [seconds, text] : cases) EXPECT_EQ(TimeLeftText(seconds), text) << seconds;
}

// An absurd rate (next to nothing done in 30 s) still gives a text, not an
// overflow in the rounding.
TEST(TimeLeftText, HugeAndUndefinedSecondsStillGiveAText) {
    EXPECT_EQ(TimeLeftText(1e300), "약 277777시간 45분");
    EXPECT_EQ(TimeLeftText(-5), "1분 미만");
}

struct SteadyCase {
    double rate;  // seconds of audio per second
    double total;
    std::uint64_t runMs;
    std::optional<std::string> estimate;
};

TEST(TimeLeft, SteadyRates) {
    const SteadyCase cases[] = {
        {1, 1000, 10000, std::nullopt},  // 1 % done: too early to say
        {20, 1000, 4750, std::nullopt},  // 9.5 % done, but under 5 s run
        {20, 1000, 5000, "1분 미만"},    // 5 s run: 900 s left at 20 a second
        {10, 1000, 5000, "약 2분"},      // exactly 5 % done: 950 s at 10 a second
        {10, 1000, 40000, "약 1분"},     // exactly 60 s left
        {1, 3800, 200000, "약 1시간"},   // exactly 3600 s left
        {600, 180000, 60000, "약 4분"},  // 1,000 three-minute songs on many processors
        {1, 20000, 1000000, "약 5시간 15분"},
        {0, 1000, 60000, std::nullopt},  // nothing converted at all
    };
    for (const SteadyCase& c : cases) {
        TimeLeft timeLeft;
        Convert(timeLeft, c.total, c.rate, 0, c.runMs);
        EXPECT_EQ(timeLeft.Estimate(), c.estimate)
            << "rate " << c.rate << ", total " << c.total << ", after " << c.runMs << " ms";
    }
}

TEST(TimeLeft, NothingBeforeTheFirstSample) {
    EXPECT_EQ(TimeLeft().Estimate(), std::nullopt);
    EXPECT_EQ(TimeLeft().SecondsLeft(), std::nullopt);
}

// The rate is the last 30 s's, not the whole run's.
TEST(TimeLeft, FollowsTheRateOfTheLastThirtySeconds) {
    TimeLeft timeLeft;
    double done = Convert(timeLeft, 100000, 100, 0, 60000);
    EXPECT_EQ(timeLeft.Estimate(), "약 16분");  // 94,000 s left at 100 a second
    done = Convert(timeLeft, 100000, 10, 60000, 75000, done);
    // Half of the window at each rate: 55 a second.
    ASSERT_TRUE(timeLeft.SecondsLeft());
    EXPECT_NEAR(*timeLeft.SecondsLeft(), (100000 - done) / 55, 0.01);
    Convert(timeLeft, 100000, 10, 75000, 90000, done);
    // 93,700 s left at 10 a second; over the whole run it would be 70 a second.
    EXPECT_EQ(timeLeft.Estimate(), "약 2시간 35분");
}

TEST(TimeLeft, SparseSamplesGiveTheSameRate) {
    TimeLeft dense;
    TimeLeft sparse;
    Convert(dense, 50000, 30, 0, 100000, 0, 100);
    Convert(sparse, 50000, 30, 0, 100000, 0, 7000);  // the window starts between samples
    ASSERT_TRUE(dense.SecondsLeft() && sparse.SecondsLeft());
    EXPECT_NEAR(*sparse.SecondsLeft(), *dense.SecondsLeft(), 0.01);
    EXPECT_NEAR(*dense.SecondsLeft(), (50000 - 3000) / 30.0, 0.01);
}

// A converter that stops moving (a file that hangs) leaves no rate to go by.
TEST(TimeLeft, NoEstimateOnceThirtySecondsPassedWithoutProgress) {
    TimeLeft timeLeft;
    const double done = Convert(timeLeft, 1000, 10, 0, 20000);
    ASSERT_TRUE(timeLeft.Estimate());
    Convert(timeLeft, 1000, 0, 20000, 45000, done);
    EXPECT_TRUE(timeLeft.Estimate()) << "progress within the last 30 s";
    Convert(timeLeft, 1000, 0, 45000, 50000, done);
    EXPECT_EQ(timeLeft.Estimate(), std::nullopt);
    Convert(timeLeft, 1000, 10, 50000, 52000, done);
    EXPECT_TRUE(timeLeft.Estimate()) << "moving again";
}

TEST(TimeLeft, TheTotalAsKnownNowCounts) {
    TimeLeft timeLeft;
    const double done = Convert(timeLeft, 1000, 10, 0, 10000);
    EXPECT_EQ(timeLeft.Estimate(), "약 2분");  // 900 s left at 10 a second
    timeLeft.Add(10000, done, 2000);           // longer files than the average
    EXPECT_EQ(timeLeft.Estimate(), "약 4분");
    timeLeft.Add(10000, done, 10000);  // only 1 % done after all
    EXPECT_EQ(timeLeft.Estimate(), std::nullopt);
    timeLeft.Add(10000, done, 0);
    EXPECT_EQ(timeLeft.Estimate(), std::nullopt);
    timeLeft.Add(10000, done, 90);  // done past a total that shrank
    EXPECT_EQ(timeLeft.Estimate(), "1분 미만");
}

TEST(TimeLeft, ASampleFromAnEarlierMomentCountsAsTheLast) {
    TimeLeft timeLeft;
    const double done = Convert(timeLeft, 1000, 10, 0, 10000);
    timeLeft.Add(9000, done + 10, 1000);
    ASSERT_TRUE(timeLeft.SecondsLeft());
    EXPECT_NEAR(*timeLeft.SecondsLeft(), (1000 - 110) / 11.0, 0.01);
}

}  // namespace
