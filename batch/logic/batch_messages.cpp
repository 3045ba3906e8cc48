#include "batch_messages.h"

#include <algorithm>
#include <cmath>

#include "text_encoding.h"

namespace {

// About 30 years: keeps an absurd estimate (a rate of almost nothing) within
// what the rounding below can hold.
constexpr double kLongestSeconds = 1e9;

}  // namespace

std::string ConvertedCountLine(size_t converted, size_t complete) {
    return std::to_string(converted) + "개 중 " + std::to_string(complete) + "개를 변환했습니다.";
}

std::string NoWmaDroppedMessage() { return "끌어 놓은 곳에 WMA 파일이 없습니다"; }

std::string SkippedAsConvertedLine(size_t skipped) {
    return "이미 변환된 파일 " + std::to_string(skipped) + "개는 건너뛰었습니다";
}

std::string OtherFilesLeftOutLine(int otherFiles) {
    return "WMA가 아닌 파일 " + std::to_string(otherFiles) + "개는 건너뛰었습니다";
}

std::string UnlistedFolderLine(const UnlistedFolder& folder) {
    std::string why = "오류 코드 " + std::to_string(folder.errorCode);
    if (!folder.reason.empty()) why = folder.reason + ", " + why;
    return "폴더를 열 수 없어 건너뛰었습니다: " + WideToUtf8(folder.path) + " (" + why + ")";
}

std::string TimeLeftText(double seconds) {
    seconds = std::min(seconds, kLongestSeconds);
    if (!(seconds >= 60)) return "1분 미만";
    // Under an hour, minutes rounded up; what that takes to 60 is an hour.
    const long long minutesUp = std::llround(std::ceil(seconds / 60));
    if (minutesUp < 60) return "약 " + std::to_string(minutesUp) + "분";
    const long long minutes = std::llround(seconds / 60 / 5) * 5;
    std::string text = "약 " + std::to_string(minutes / 60) + "시간";
    if (minutes % 60 != 0) text += " " + std::to_string(minutes % 60) + "분";
    return text;
}
