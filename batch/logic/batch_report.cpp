#include "batch_report.h"

#include <algorithm>

#include "batch_messages.h"
#include "path_text.h"
#include "text_encoding.h"

namespace {

// One line: the message's own lines joined, ending a sentence.
std::string AsOneSentence(std::string text) {
    std::replace(text.begin(), text.end(), '\n', ' ');
    if (text.empty() || std::string_view(".!?").find(text.back()) == std::string_view::npos)
        text += '.';
    return text;
}

bool IsComplete(const FileOutcome& file) {
    return file.kind == FileOutcome::Kind::Whole || file.kind == FileOutcome::Kind::Damaged;
}

}  // namespace

std::string BatchReport::Text() const {
    std::string text = summary;
    for (const std::string& line : lines) {
        if (!text.empty()) text += '\n';
        text += line;
    }
    return text;
}

BatchReport MakeBatchReport(const std::vector<FileOutcome>& files, const LeftOutOfDrop& leftOut) {
    BatchReport report;
    std::vector<const FileOutcome*> notWhole, noticed;
    bool failed = false;
    size_t converted = 0, skipped = 0;
    for (const FileOutcome& file : files) {
        if (file.kind == FileOutcome::Kind::Skipped) {
            ++skipped;
            continue;
        }
        ++converted;
        if (file.kind != FileOutcome::Kind::Whole) notWhole.push_back(&file);
        if (!file.notice.empty()) noticed.push_back(&file);
        failed = failed || file.kind == FileOutcome::Kind::Failed;
    }
    const std::vector<UnlistedFolder>& folders = leftOut.unlistedFolders;
    const std::vector<MissingPath>& missing = leftOut.missingPaths;
    const std::string skippedLine = SkippedAsConvertedLine(skipped);
    if (files.empty()) {
        report.summary = NoWmaDroppedMessage();
    } else if (notWhole.empty() && folders.empty() && missing.empty() && noticed.empty()) {
        // All went well: nothing to say, but for a drop that only skipped.
        if (converted > 0 || skipped == 0) return report;
        report.icon = BatchReport::Icon::Information;
        report.summary = skippedLine;
        return report;
    } else {
        const auto complete = std::count_if(files.begin(), files.end(), IsComplete);
        report.summary = ConvertedCountLine(converted, static_cast<size_t>(complete));
    }
    const bool unreached = !folders.empty() || !missing.empty();
    report.icon = failed                           ? BatchReport::Icon::Error
                  : !notWhole.empty() || unreached ? BatchReport::Icon::Warning
                                                   : BatchReport::Icon::Information;

    for (const FileOutcome* file : notWhole)
        report.lines.push_back(WideToUtf8(FileNameOf(file->path)) + ": " +
                               AsOneSentence(file->message));
    for (const UnlistedFolder& folder : folders) report.lines.push_back(UnlistedFolderLine(folder));
    for (const MissingPath& path : missing) report.lines.push_back(MissingPathLine(path));
    for (const FileOutcome* file : noticed)
        report.lines.push_back(WideToUtf8(FileNameOf(file->path)) + ": " +
                               AsOneSentence(file->notice));
    if (skipped > 0) report.lines.push_back(skippedLine);
    if (leftOut.otherFiles > 0) report.lines.push_back(OtherFilesLeftOutLine(leftOut.otherFiles));
    report.fitsMessageBox = notWhole.size() <= kMaxMessageBoxFiles &&
                            folders.size() + missing.size() <= kMaxMessageBoxFolders;
    return report;
}
