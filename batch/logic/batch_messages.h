#pragma once

// Every message of the batch to the user (UTF-8): the lines of its report,
// each a whole sentence with its period, and the time left its caption tells.

#include <cstddef>
#include <string>
#include <vector>

#include "left_out.h"

// "12개 중 10개를 변환했습니다."
std::string ConvertedCountLine(size_t converted, size_t complete);
// A drop that held no WMA at all.
std::string NoWmaDroppedMessage();
std::string SkippedAsConvertedLine(size_t skipped);
// Velmora's MP3s whose WMA changed only in its header: the tag written anew.
std::string RetaggedLine(size_t retagged);
// MP3s at the files' names that are the user's, left alone with their WMAs.
std::string UsersMp3sKeptLine(size_t kept);
// The question before a batch replaces MP3s that are the user's: how many,
// and the first few by name.
std::string ReplaceQuestionTitle(size_t count);
std::string ReplaceQuestionText(const std::vector<std::wstring>& mp3Names);
inline constexpr size_t kReplaceQuestionNames = 5;
// The question's answers, on its buttons.
inline constexpr char kReplaceButton[] = "바꾸기";
inline constexpr char kSkipButton[] = "건너뛰기";
inline constexpr char kCancelButton[] = "취소";
std::string OtherFilesLeftOutLine(int otherFiles);
// "폴더를 열 수 없어 건너뛰었습니다: C:\음악\비공개 (액세스가 거부되었습니다, 오류 코드 5)."
std::string UnlistedFolderLine(const UnlistedFolder& folder);
// "파일이나 폴더를 열 수 없어 건너뛰었습니다: D:\없는 노래.wma (지정된 파일을 찾을 수 없습니다,
// 오류 코드 2)."
std::string MissingPathLine(const MissingPath& missing);

// "1분 미만" under a minute, "약 N분" while the minutes rounded up are at most
// 59, and "약 H시간 M분" beyond (minutes rounded to five; "약 H시간" when they
// round to none): what rounds up to 60 minutes reads "약 1시간".
std::string TimeLeftText(double seconds);
