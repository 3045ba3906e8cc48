#pragma once

// How each file of a batch ended, and the one report the user gets at the
// end of a batch of several.

#include <string>
#include <vector>

struct FileOutcome {
    enum class Kind {
        Whole,    // converted whole
        Damaged,  // converted whole, damaged spots skipped
        Partial,  // cut or short: only part of it came through
        Failed,
    };
    std::wstring path;
    Kind kind = Kind::Whole;
    // The text a run of this file alone would show (UTF-8), empty for a
    // whole one.
    std::string message;
};

struct BatchReport {
    enum class Icon { None, Warning, Error };
    Icon icon = Icon::None;
    std::string text;  // UTF-8; empty when there is nothing to say
};

// More lines than this would not fit on the screen in a message box.
inline constexpr size_t kMaxReportedFiles = 20;

// "N개 중 M개를 변환했습니다", then a line for each file that was not whole
// (its name and what a run of it alone would say), cut after
// kMaxReportedFiles with "외 K개", then the count of the files left out of a
// drop. Nothing when every file came through whole and none was left out.
BatchReport MakeBatchReport(const std::vector<FileOutcome>& files, int leftOut);
