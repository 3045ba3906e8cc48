#pragma once

// Every message of the batch to the user (UTF-8): the lines of its report,
// and the time left its caption tells.

#include <cstddef>
#include <string>

#include "left_out.h"

// "12개 중 10개를 변환했습니다."
std::string ConvertedCountLine(size_t converted, size_t complete);
// A drop that held no WMA at all.
std::string NoWmaDroppedMessage();
std::string SkippedAsConvertedLine(size_t skipped);
std::string OtherFilesLeftOutLine(int otherFiles);
// "폴더를 열 수 없어 건너뛰었습니다: C:\음악\비공개 (액세스가 거부되었습니다, 오류 코드 5)"
std::string UnlistedFolderLine(const UnlistedFolder& folder);

// "1분 미만" under a minute, "약 N분" while the minutes rounded up are at most
// 59, and "약 H시간 M분" beyond (minutes rounded to five; "약 H시간" when they
// round to none): what rounds up to 60 minutes reads "약 1시간".
std::string TimeLeftText(double seconds);
