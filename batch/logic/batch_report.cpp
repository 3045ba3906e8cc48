/*
 * Condenses the outcomes of a batch's files and playlists into one report: an icon, a summary line
 * and the lines after it. MakeBatchReport first sorts the files into converted and left alone,
 * while PlaylistLines does the like for the playlists. It then picks the summary, which may use up
 * one of the prepared count lines, and appends the rest in a fixed order. A batch with nothing to
 * tell returns early with the default report, whose icon is None.
 */
#include "batch_report.h"

#include <algorithm>

#include "batch_messages.h"
#include "path_text.h"
#include "playlist_messages.h"
#include "text_encoding.h"

namespace {

// One line: the message's own lines joined, ending a sentence.
std::string AsOneSentence(std::string text) {
    std::replace(text.begin(), text.end(), '\n', ' ');
    // The empty check comes first because back() needs a character; an empty message becomes a
    // lone period.
    if (text.empty() || std::string_view(".!?").find(text.back()) == std::string_view::npos)
        text += '.';
    return text;
}

// Damaged counts as complete because the file was converted to its end; Partial does not. A
// damaged file still gets a line of its own in the report.
bool IsComplete(const FileOutcome& file) {
    return file.kind == FileOutcome::Kind::Whole || file.kind == FileOutcome::Kind::Damaged;
}

// What the report says of the drop's playlists: a line for each that failed
// or whose twin's name holds a file of the user's, then the counts.
struct PlaylistLines {
    std::vector<std::string> named;
    std::vector<std::string> counts;
    // Set by a failed playlist alone. A twin's name held by a user's file adds a line but is no
    // reason in itself to show a report.
    bool failed = false;

    explicit PlaylistLines(const std::vector<PlaylistOutcome>& playlists) {
        size_t made = 0, current = 0, nothingConverted = 0;
        for (const PlaylistOutcome& playlist : playlists) {
            switch (playlist.kind) {
                case PlaylistOutcome::Kind::Made:
                    ++made;
                    break;
                case PlaylistOutcome::Kind::Current:
                    ++current;
                    break;
                case PlaylistOutcome::Kind::NothingConverted:
                    ++nothingConverted;
                    break;
                case PlaylistOutcome::Kind::UsersOwnTwin:
                    // Named by the twin, since that is the file in the way; a failed playlist is
                    // named by its own path.
                    named.push_back(WideToUtf8(FileNameOf(playlist.twinPath)) + ": " +
                                    AsOneSentence(UsersOwnTwinMessage()));
                    break;
                case PlaylistOutcome::Kind::Failed:
                    named.push_back(WideToUtf8(FileNameOf(playlist.path)) + ": " +
                                    AsOneSentence(playlist.message));
                    failed = true;
                    break;
            }
        }
        if (made > 0) counts.push_back(TwinsMadeLine(made));
        if (current > 0) counts.push_back(TwinsCurrentLine(current));
        if (nothingConverted > 0) counts.push_back(NothingConvertedLine(nothingConverted));
    }

    void AddTo(std::vector<std::string>& lines) const {
        lines.insert(lines.end(), named.begin(), named.end());
        lines.insert(lines.end(), counts.begin(), counts.end());
    }
};

}  // namespace

// Falls back to the bare file name, so a line in the report always has something to call the file
// by its path.
std::wstring FileOutcome::ShownName() const {
    return shownName.empty() ? FileNameOf(path) : shownName;
}

std::string BatchReport::Text() const {
    std::string text = summary;
    for (const std::string& line : lines) {
        if (!text.empty()) text += '\n';
        text += line;
    }
    return text;
}

BatchReport MakeBatchReport(const std::vector<FileOutcome>& files, const LeftOutOfDrop& leftOut,
                            const std::vector<std::string>& notices,
                            const std::vector<PlaylistOutcome>& playlists) {
    BatchReport report;
    PlaylistLines playlistLines(playlists);
    // These point into the caller's files, which outlive the call; the report itself gets copies
    // of the text.
    std::vector<const FileOutcome*> notWhole, noticed;
    bool failed = false;
    size_t converted = 0, skipped = 0, retagged = 0, keptUsers = 0;
    for (const FileOutcome& file : files) {
        // Files left alone are only counted. Skipping the rest of the loop keeps their message and
        // notice out of the report and their number out of the converted count.
        if (file.kind == FileOutcome::Kind::Skipped || file.kind == FileOutcome::Kind::Retagged ||
            file.kind == FileOutcome::Kind::KeptUsers) {
            ++(file.kind == FileOutcome::Kind::Skipped    ? skipped
               : file.kind == FileOutcome::Kind::Retagged ? retagged
                                                          : keptUsers);
            continue;
        }
        // Counts every file that was tried, failed ones included. Ten whole, one damaged, one
        // failed and three skipped files give 12 here and 11 complete, so the summary reads "12개 중
        // 11개를 변환했습니다."
        ++converted;
        if (file.kind != FileOutcome::Kind::Whole) notWhole.push_back(&file);
        if (!file.notice.empty()) noticed.push_back(&file);
        failed = failed || file.kind == FileOutcome::Kind::Failed;
    }
    const std::vector<UnlistedFolder>& folders = leftOut.unlistedFolders;
    const std::vector<MissingPath>& missing = leftOut.missingPaths;
    std::vector<std::string> leftAlone;
    if (skipped > 0) leftAlone.push_back(SkippedAsConvertedLine(skipped));
    if (retagged > 0) leftAlone.push_back(RetaggedLine(retagged));
    if (keptUsers > 0) leftAlone.push_back(UsersMp3sKeptLine(keptUsers));
    if (files.empty() && !playlists.empty()) {
        // Playlists alone: what became of them is the summary.
        std::vector<std::string>& counts = playlistLines.counts;
        // The first count moves up into the summary and is erased from the list, or AddTo would
        // repeat it below. With no counts, every playlist failed or met a user's file at its
        // twin's name.
        report.summary = counts.empty() ? NoTwinMadeLine() : counts.front();
        if (!counts.empty()) counts.erase(counts.begin());
    } else if (files.empty()) {
        report.summary = NoWmaDroppedMessage();
    } else if (notWhole.empty() && folders.empty() && missing.empty() && noticed.empty() &&
               notices.empty() && !playlistLines.failed) {
        // All went well: nothing to say, but for a drop that only left files
        // alone.
        if (converted > 0 || leftAlone.empty()) return report;
        report.icon = BatchReport::Icon::Information;
        report.summary = leftAlone.front();
        report.lines.assign(leftAlone.begin() + 1, leftAlone.end());
        playlistLines.AddTo(report.lines);
        return report;
    } else if (converted == 0 && !leftAlone.empty()) {
        // Nothing converted, all left alone: that is the first line.
        report.summary = leftAlone.front();
        // Taken out because the remaining leftAlone lines are appended further down and would say
        // it twice.
        leftAlone.erase(leftAlone.begin());
    } else {
        // Counting over all files is right here, as IsComplete is false for the kinds left alone.
        const auto complete = std::count_if(files.begin(), files.end(), IsComplete);
        report.summary = ConvertedCountLine(converted, static_cast<size_t>(complete));
    }
    const bool unreached = !folders.empty() || !missing.empty();
    // Only a failed file gives the error icon; a failed playlist stops at a warning. Notices alone
    // leave it at information.
    report.icon = failed ? BatchReport::Icon::Error
                  : !notWhole.empty() || unreached || playlistLines.failed
                      ? BatchReport::Icon::Warning
                      : BatchReport::Icon::Information;

    // The order from here on is fixed: what went wrong comes first, then notices, then the counts
    // of what was left alone.
    for (const FileOutcome* file : notWhole)
        report.lines.push_back(WideToUtf8(file->ShownName()) + ": " + AsOneSentence(file->message));
    for (const UnlistedFolder& folder : folders) report.lines.push_back(UnlistedFolderLine(folder));
    for (const MissingPath& path : missing) report.lines.push_back(MissingPathLine(path));
    for (const FileOutcome* file : noticed)
        report.lines.push_back(WideToUtf8(file->ShownName()) + ": " + AsOneSentence(file->notice));
    for (const std::string& notice : notices) report.lines.push_back(AsOneSentence(notice));
    report.lines.insert(report.lines.end(), leftAlone.begin(), leftAlone.end());
    playlistLines.AddTo(report.lines);
    if (leftOut.otherFiles > 0) report.lines.push_back(OtherFilesLeftOutLine(leftOut.otherFiles));
    // Only lines that name a file or playlist with a problem, and unreached paths, are measured.
    // Fifteen files and five playlists still fit, one more does not; notices and counts are not
    // included.
    report.fitsMessageBox = notWhole.size() + playlistLines.named.size() <= kMaxMessageBoxFiles &&
                            folders.size() + missing.size() <= kMaxMessageBoxFolders;
    return report;
}
