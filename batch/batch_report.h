#pragma once

// How each file of a batch ended, and the one report the user gets at the
// end of a batch of several.

#include <cstdint>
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
    // What the user must hear besides, however the file ended (UTF-8): what
    // its run found in the folder.
    std::string notice;
};

struct BatchReport {
    enum class Icon { None, Information, Warning, Error };
    Icon icon = Icon::None;
    std::string text;  // UTF-8; empty when there is nothing to say
};

// A folder of a drop whose entries could not be listed, so that none of its
// files was taken.
struct UnlistedFolder {
    std::wstring path;
    std::uint32_t errorCode = 0;
    std::string reason;  // the system's text for the error (UTF-8), may be empty
};

// What a drop gave that is not converted.
struct LeftOutOfDrop {
    int otherFiles = 0;  // files that are no WMA
    std::vector<UnlistedFolder> unlistedFolders;

    bool Nothing() const { return otherFiles == 0 && unlistedFolders.empty(); }
};

// More lines than these would not fit on the screen in a message box.
inline constexpr size_t kMaxReportedFiles = 20;
inline constexpr size_t kMaxReportedFolders = 5;

// "N개 중 M개를 변환했습니다", then a line for each file that was not whole
// (its name and what a run of it alone would say), cut after
// kMaxReportedFiles with "외 K개", then a line for each folder that could not
// be listed, cut after kMaxReportedFolders with "외 폴더 K개", then the count
// of the other files left out of a drop, then a line for each file with a
// notice. Nothing when every file came through whole, nothing was left out
// and there is no notice; the information icon for notices alone.
BatchReport MakeBatchReport(const std::vector<FileOutcome>& files, const LeftOutOfDrop& leftOut);
