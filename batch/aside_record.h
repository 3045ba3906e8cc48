#pragma once

// The name under which a run keeps what stood at its output path, and what
// the next run of the same output does with one that a killed run left.
// Portable: the file operations are in output_aside.

#include <cstdint>
#include <optional>
#include <string>
#include <string_view>

// What a run set aside: the old file that stood at the output path, or, where
// nothing stood there, an empty marker that says so.
enum class AsideKind { OldFile, NothingThere };

struct AsideRecord {
    // Whose it is: a hash of the output's file name as the file system
    // compares names (the caller folds the case).
    std::uint64_t outputKey = 0;
    AsideKind kind = AsideKind::OldFile;
    // The file index of the file the run put at the output path for the
    // converter to write; none until it is recorded.
    std::optional<std::uint64_t> outputIndex;

    bool operator==(const AsideRecord& other) const {
        return outputKey == other.outputKey && kind == other.kind &&
               outputIndex == other.outputIndex;
    }
};

inline constexpr wchar_t kAsideNamePrefix[] = L"~velmora-";

// FNV-1a over the code units of the output's file name (UTF-16 on Windows),
// its case folded by the caller as the file system folds it.
std::uint64_t OutputKey(std::wstring_view foldedFileName);

// "~velmora-0123456789abcdef.mp3", "~velmora-0123456789abcdef-1f.mp3",
// "~velmora-0123456789abcdef.none", "~velmora-0123456789abcdef-1f.none".
std::wstring AsideFileName(const AsideRecord& record);
// The record a name holds; none for any other name.
std::optional<AsideRecord> ParseAsideFileName(std::wstring_view fileName);
// The pattern that finds every aside of one output in its folder.
std::wstring AsidePattern(std::uint64_t outputKey);

// What stands at the output path when a run looks.
struct OutputState {
    bool present = false;
    std::uint64_t index = 0;  // its file index
    std::uint64_t size = 0;
};

// What the next run does with an aside that no live run holds.
enum class Recovery {
    PutOldFileBack,          // nothing at the output path: the old file goes back
    RemoveOutputPutOldBack,  // the killed run's own output, then the old file back
    KeepBoth,                // a file the user put there: the old one beside it
    RemoveMarker,            // nothing had stood there; nothing of the run is left
    RemoveOutputAndMarker,   // nothing had stood there; the killed run's output goes
};

// An output is the killed run's own when its file index is the one recorded;
// before one was recorded, the run's empty file is told by being empty (an
// empty file holds nothing of the user's).
Recovery DecideRecovery(const AsideRecord& record, const OutputState& output);

// "<stem> (이전).mp3", then "<stem> (이전 2).mp3" and so on: the visible name
// an old file takes beside a file the user put at its name.
std::wstring KeptBesideName(std::wstring_view outputFileName, int attempt);
