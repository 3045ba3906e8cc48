/*
 * Turns a converter run that claimed success into a verdict or a ConverterRunError. Both JudgeRun
 * overloads pass a converted length to Judge, which throws for protection or a full disk before it
 * compares that length with the input's duration. The verdict's methods then derive the keep
 * decision and the warning from the kind and lengths stored there.
 */
#include "run_verdict.h"

#include <algorithm>
#include <limits>

#include "conversion_messages.h"
#include "converter_contract.h"

namespace {

constexpr std::uint64_t kFixedToleranceMs = 150;
constexpr std::uint64_t kToleranceShare = 100;  // 1 % of the duration
constexpr std::uint64_t kMaxToleranceMs = 2000;

// Compares before adding, so that two large counts stop at the int maximum instead of overflowing.
int DamagedSpots(const RunText& run) {
    return run.skippedPackets > std::numeric_limits<int>::max() - run.decodingErrors
               ? std::numeric_limits<int>::max()
               : run.decodingErrors + run.skippedPackets;
}

// The verdict once it is known how much came through, or that it is unknown.
RunVerdict Judge(const RunText& run, const InputFacts& input,
                 std::optional<std::uint64_t> convertedMs) {
    if (input.protection != AsfProtection::None || run.protectionDetected)
        throw ConverterRunError(ProtectedInputMessage());
    if (run.noSpaceLeft) throw ConverterRunError(DiskFullMessage());

    RunVerdict verdict;
    verdict.damagedSpots = DamagedSpots(run);
    const std::uint64_t totalMs = input.DurationMs(run);
    // Without a progress time, the converter's duration is its estimate of
    // what a cut file holds.
    if (!convertedMs && input.IsCut() && run.durationMs > 0 && run.durationMs < totalMs)
        convertedMs = run.durationMs;
    // An unknown duration or converted length never counts as short. The tolerance is added to the
    // converted side because subtracting it from a tiny total would wrap around in unsigned
    // arithmetic.
    if (totalMs > 0 && convertedMs && *convertedMs + ShortRunToleranceMs(totalMs) < totalMs) {
        verdict.kind = input.IsCut() ? RunVerdict::Kind::Cut : RunVerdict::Kind::Short;
        verdict.totalMs = totalMs;
        verdict.convertedMs = *convertedMs;
        return verdict;
    }
    verdict.kind = verdict.damagedSpots > 0 ? RunVerdict::Kind::Damaged : RunVerdict::Kind::Whole;
    return verdict;
}

}  // namespace

std::uint64_t ShortRunToleranceMs(std::uint64_t durationMs) {
    // For 1700 ms this gives 150 + 17 = 167, so 1300 ms converted is short (1467 < 1700). The cap
    // takes over from 185000 ms on.
    return std::min(kFixedToleranceMs + durationMs / kToleranceShare, kMaxToleranceMs);
}

RunVerdict JudgeRun(const RunText& run, const InputFacts& input,
                    std::optional<std::uint64_t> mp3LengthMs) {
    if (!mp3LengthMs || *mp3LengthMs == 0) {
        // A protected input or a full disk is the better reason for no MP3.
        Judge(run, input, std::nullopt);
        throw ConverterRunError(run.finished ? NoOutputMessage() : UnfinishedRunMessage());
    }
    return Judge(run, input, mp3LengthMs);
}

RunVerdict JudgeRun(const RunText& run, const InputFacts& input) {
    return Judge(run, input, run.lastTimeMs);
}

// convertedMs stays 0 in a complete verdict, so the length test alone would reject whole runs.
bool RunVerdict::IsWorthKeeping() const { return IsComplete() || convertedMs >= kShortestKeptMs; }

std::string RunVerdict::TooShortWarning() const {
    return TooShortToKeepWarning(totalMs, convertedMs);
}

std::string RunVerdict::Warning(bool keptOldFile) const {
    switch (kind) {
        case Kind::Whole:
            return {};
        case Kind::Damaged:
            return DamagedWarning(damagedSpots);
        case Kind::Short:
        case Kind::Cut:
            break;
    }
    return ShortWarning(totalMs, convertedMs, keptOldFile);
}
