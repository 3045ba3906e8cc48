#include "run_verdict.h"

#include <algorithm>
#include <cstdio>
#include <limits>

#include "converter_contract.h"

namespace {

constexpr std::uint64_t kFixedToleranceMs = 150;
constexpr std::uint64_t kToleranceShare = 100;  // 1 % of the duration
constexpr std::uint64_t kMaxToleranceMs = 2000;
// Under ten seconds, lengths are told in tenths of a second.
constexpr std::uint64_t kTenthsBelowMs = 10000;
constexpr std::uint64_t kTenthsPerMinute = 600;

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
    if (totalMs > 0 && convertedMs && *convertedMs + ShortRunToleranceMs(totalMs) < totalMs) {
        verdict.kind = input.IsCut() ? RunVerdict::Kind::Cut : RunVerdict::Kind::Short;
        verdict.totalMs = totalMs;
        verdict.convertedMs = *convertedMs;
        return verdict;
    }
    verdict.kind = verdict.damagedSpots > 0 ? RunVerdict::Kind::Damaged : RunVerdict::Kind::Whole;
    return verdict;
}

std::uint64_t RoundedDiv(std::uint64_t value, std::uint64_t unit) {
    return value / unit + (value % unit >= (unit + 1) / 2 ? 1 : 0);
}

// m:ss, or h:mm:ss from one hour on.
std::string ClockText(std::uint64_t seconds) {
    char text[40];
    if (seconds >= 3600) {
        std::snprintf(
            text, sizeof text, "%llu:%02u:%02u", static_cast<unsigned long long>(seconds / 3600),
            static_cast<unsigned>(seconds / 60 % 60), static_cast<unsigned>(seconds % 60));
    } else {
        std::snprintf(text, sizeof text, "%u:%02u", static_cast<unsigned>(seconds / 60),
                      static_cast<unsigned>(seconds % 60));
    }
    return text;
}

// "1.7초", or as a clock with tenths: "1:00.4".
std::string TenthsText(std::uint64_t tenths, bool asClock) {
    const std::string tenth = "." + std::to_string(tenths % 10);
    return asClock ? ClockText(tenths / 10) + tenth : std::to_string(tenths / 10) + tenth + "초";
}

}  // namespace

std::uint64_t ShortRunToleranceMs(std::uint64_t durationMs) {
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

std::string RunVerdict::Warning(bool keptOldFile) const {
    switch (kind) {
        case Kind::Whole:
            return {};
        case Kind::Damaged:
            return "변환했지만 원본의 손상된 곳 " + std::to_string(damagedSpots) +
                   "군데를 건너뛰었습니다";
        case Kind::Short:
        case Kind::Cut:
            break;
    }
    const auto [total, converted] = FormatLengths(totalMs, convertedMs);
    std::string warning = "변환이 끝났지만 전체 " + total + " 중 " + converted +
                          "만 변환되었습니다. 원본 파일이 잘렸거나 손상되었을 수 있습니다";
    if (keptOldFile) warning += ".\n기존 파일은 그대로 두었습니다";
    return warning;
}

std::string FormatLength(std::uint64_t ms) { return ClockText(RoundedDiv(ms, 1000)); }

std::string FormatLengthInTenths(std::uint64_t ms) {
    return TenthsText(RoundedDiv(ms, 100), RoundedDiv(ms, 100) >= kTenthsPerMinute);
}

std::pair<std::string, std::string> FormatLengths(std::uint64_t totalMs,
                                                  std::uint64_t convertedMs) {
    std::pair<std::string, std::string> lengths{FormatLength(totalMs), FormatLength(convertedMs)};
    if (lengths.first == lengths.second || totalMs < kTenthsBelowMs) {
        // Both in the form of the whole, so that they read alike.
        const bool asClock = RoundedDiv(totalMs, 100) >= kTenthsPerMinute;
        lengths = {TenthsText(RoundedDiv(totalMs, 100), asClock),
                   TenthsText(RoundedDiv(convertedMs, 100), asClock)};
    }
    return lengths;
}
