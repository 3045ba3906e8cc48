#include "run_verdict.h"

#include <algorithm>
#include <cstdio>

namespace {

bool IsCut(const InputFacts& input) {
    return input.header && !input.header->broadcast && input.header->fileSize > input.size;
}

}  // namespace

RunVerdict JudgeRun(const RunText& run, const InputFacts& input) {
    RunVerdict verdict;
    verdict.damagedSpots = run.decodingErrors;
    // A last time of zero is no evidence of how far the converter got.
    const int lastTime = std::max(run.lastTimeSeconds.value_or(0), 0);
    if (IsCut(input)) {
        verdict.kind = RunVerdict::Kind::Cut;
        verdict.totalSeconds = input.header->PlaySeconds().value_or(run.durationSeconds);
        // Without a progress time, the converter's duration is its estimate of
        // what the cut file holds.
        verdict.convertedSeconds = lastTime > 0 ? lastTime
                                   : run.durationSeconds < verdict.totalSeconds
                                       ? run.durationSeconds
                                       : 0;
        return verdict;
    }
    if (run.durationSeconds > 0 && lastTime > 0 &&
        run.durationSeconds - lastTime > kShortRunToleranceSeconds) {
        verdict.kind = RunVerdict::Kind::Short;
        verdict.totalSeconds = run.durationSeconds;
        verdict.convertedSeconds = lastTime;
        return verdict;
    }
    verdict.kind = run.decodingErrors > 0 ? RunVerdict::Kind::Damaged : RunVerdict::Kind::Whole;
    return verdict;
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
    std::string warning = "변환이 끝났지만 전체 " + FormatLength(totalSeconds) + " 중 " +
                          FormatLength(convertedSeconds) +
                          "만 변환되었습니다. 원본 파일이 잘렸거나 손상되었을 수 있습니다";
    if (keptOldFile) warning += ".\n기존 파일은 그대로 두었습니다";
    return warning;
}

std::string FormatLength(int seconds) {
    if (seconds < 0) seconds = 0;
    char text[32];
    if (seconds >= 3600) {
        std::snprintf(text, sizeof text, "%d:%02d:%02d", seconds / 3600, seconds / 60 % 60,
                      seconds % 60);
    } else {
        std::snprintf(text, sizeof text, "%d:%02d", seconds / 60, seconds % 60);
    }
    return text;
}
