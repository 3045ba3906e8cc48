/*
 * Turns counts, paths, error codes and seconds into finished UTF-8 sentences for the user. Each
 * function depends only on its arguments and keeps nothing between calls. Counts are printed as
 * given, zero included, so the caller decides whether a line is worth showing. Wide names and
 * paths go through WideToUtf8 before they are joined to the text.
 */
#include "batch_messages.h"

#include <algorithm>
#include <cmath>
#include <cstdint>

#include "text_encoding.h"

namespace {

// About 30 years: keeps an absurd estimate (a rate of almost nothing) within
// what the rounding below can hold.
constexpr double kLongestSeconds = 1e9;

// " (the system's text, 오류 코드 N)", the text left out when there is none.
std::string WhyInParentheses(std::uint32_t errorCode, const std::string& reason) {
    std::string why = "오류 코드 " + std::to_string(errorCode);
    if (!reason.empty()) why = reason + ", " + why;
    return " (" + why + ")";
}

}  // namespace

std::string ConvertedCountLine(size_t converted, size_t complete) {
    return std::to_string(converted) + "개 중 " + std::to_string(complete) + "개를 변환했습니다.";
}

std::string NoWmaDroppedMessage() { return "끌어다 놓은 파일과 폴더에 WMA 파일이 없습니다."; }

std::string SkippedAsConvertedLine(size_t skipped) {
    return "이미 변환된 파일 " + std::to_string(skipped) + "개는 건너뛰었습니다.";
}

std::string RetaggedLine(size_t retagged) {
    return "태그만 바뀐 WMA 파일 " + std::to_string(retagged) +
           "개는 다시 변환하지 않고 MP3의 태그만 새로 썼습니다.";
}

std::string UsersMp3sKeptLine(size_t kept) {
    return "Velmora가 만들지 않은 기존 MP3 " + std::to_string(kept) + "개는 그대로 두었습니다.";
}

std::string ReplaceQuestionTitle(size_t count) {
    return "Velmora가 만들지 않은 기존 MP3 " + std::to_string(count) + "개가 있습니다.";
}

std::string ReplaceQuestionText(const std::vector<std::wstring>& mp3Names) {
    std::string text =
        "아래 MP3는 다른 프로그램으로 만들었거나, Velmora가 만든 뒤 편집된 파일입니다. 같은 "
        "이름의 WMA 파일을 변환하면 이 MP3를 새 MP3로 덮어씁니다.\n";
    // Seven names give five lines and then "외 2개"; with five or fewer that last line is left out.
    const size_t shown = std::min(mp3Names.size(), kReplaceQuestionNames);
    for (size_t i = 0; i < shown; ++i) text += "\n" + WideToUtf8(mp3Names[i]);
    if (mp3Names.size() > shown) text += "\n외 " + std::to_string(mp3Names.size() - shown) + "개";
    text +=
        "\n\n바꾸기: 이 MP3를 덮어쓰고 모두 변환합니다.\n건너뛰기: 이 MP3와 그 WMA 파일은 그대로 "
        "두고 나머지만 변환합니다.\n취소: 아무것도 변환하지 않습니다.";
    return text;
}

std::string OtherFilesLeftOutLine(int otherFiles) {
    return "WMA가 아닌 파일 " + std::to_string(otherFiles) + "개는 건너뛰었습니다.";
}

std::string UnlistedFolderLine(const UnlistedFolder& folder) {
    return "폴더를 열 수 없어 건너뛰었습니다: " + WideToUtf8(folder.path) +
           WhyInParentheses(folder.errorCode, folder.reason) + ".";
}

std::string MissingPathLine(const MissingPath& missing) {
    return "파일이나 폴더를 열 수 없어 건너뛰었습니다: " + WideToUtf8(missing.path) +
           WhyInParentheses(missing.errorCode, missing.reason) + ".";
}

std::string TimeLeftText(double seconds) {
    // An infinite estimate is cut here too. NaN passes through, and the negated test below turns
    // it, like a negative value, into "1분 미만".
    seconds = std::min(seconds, kLongestSeconds);
    if (!(seconds >= 60)) return "1분 미만";
    // Under an hour, minutes rounded up; what that takes to 60 is an hour.
    const long long minutesUp = std::llround(std::ceil(seconds / 60));
    if (minutesUp < 60) return "약 " + std::to_string(minutesUp) + "분";
    // Reached only above 59 minutes, so rounding to five gives at least 60 and the hours are never
    // zero. 3541 s is 59.02 minutes and becomes 60, "약 1시간"; 7000 s is 116.7 minutes and becomes
    // 115, "약 1시간 55분".
    const long long minutes = std::llround(seconds / 60 / 5) * 5;
    std::string text = "약 " + std::to_string(minutes / 60) + "시간";
    if (minutes % 60 != 0) text += " " + std::to_string(minutes % 60) + "분";
    return text;
}
