#pragma once

// How each file of a batch ended, and the one report the user gets at the
// end of a batch of several.

#include <cstdint>
#include <string>
#include <utility>
#include <vector>

#include "left_out.h"
#include "playlist_outcome.h"

struct FileOutcome {
    enum class Kind {
        Whole,    // converted whole
        Damaged,  // converted whole, damaged spots skipped
        Partial,  // cut or short: only part of it came through
        Failed,
        Skipped,    // already converted: its MP3 left as it was
        Retagged,   // its WMA's header changed: Velmora's MP3 got the new tag alone
        KeptUsers,  // the MP3 at its name is the user's, and was left alone
    };
    std::wstring path;
    // How the report names it: its path relative to what was dropped, or
    // empty for its file name.
    std::wstring shownName;
    Kind kind = Kind::Whole;
    // The text a run of this file alone would show (UTF-8), empty for a
    // whole one.
    std::string message;
    // What the user must hear besides, however the file ended (UTF-8): what
    // its run found in the folder.
    std::string notice;

    FileOutcome() = default;
    FileOutcome(std::wstring path, Kind kind, std::string message, std::string notice,
                std::wstring shownName = {})
        : path(std::move(path)),
          shownName(std::move(shownName)),
          kind(kind),
          message(std::move(message)),
          notice(std::move(notice)) {}

    // The name the report gives it.
    std::wstring ShownName() const;
};

struct BatchReport {
    enum class Icon { None, Information, Warning, Error };
    Icon icon = Icon::None;          // None: nothing to say
    std::string summary;             // UTF-8: the first line
    std::vector<std::string> lines;  // UTF-8: every line after it, in the batch's order
    // Whether a message box holds it all: a longer report gets a window.
    bool fitsMessageBox = true;

    // The summary and the lines, one a line.
    std::string Text() const;
};

// More lines than these would not fit on the screen in a message box (the
// folders counted with the paths that could not be reached).
inline constexpr size_t kMaxMessageBoxFiles = 20;
inline constexpr size_t kMaxMessageBoxFolders = 5;

// The report at the end of a batch of several files (or of a drop):
// "N개 중 M개를 변환했습니다", then a line for each file that was not whole
// (its name and what a run of it alone would say), a line for each folder
// that could not be listed and for each given path that could not be
// reached, a line for each file with a notice, a line for each of the batch's
// own notices (which name no file of it), and, in a report shown for any of
// these, the counts of the files left alone (already converted, retagged, the
// user's MP3s kept) and of the other files left out of a drop. A drop that
// gave no WMA at all says so instead of the count of files. Nothing at all
// when every file came through whole: files left out or left alone are no
// reason for a report, but for a drop that only left files alone, which says
// so. The icon is the worst outcome's: error for a failed file, warning for
// one that came through only in part or damaged, or for a folder or a path
// that could not be reached, information otherwise.
// notices: the batch's own, which name no file of it.
// playlists: how the drop's playlists came out (mp3_playlists.h). A line for
// each that failed (a reason for a report, with the warning icon) and for
// each twin's name that holds a file of the user's, then the count of twins
// made, up to date, and of playlists that named no converted WMA, after the
// files left alone. A drop of playlists and no WMA gives the first count as
// its summary instead of saying that it held no WMA.
BatchReport MakeBatchReport(const std::vector<FileOutcome>& files, const LeftOutOfDrop& leftOut,
                            const std::vector<std::string>& notices = {},
                            const std::vector<PlaylistOutcome>& playlists = {});
