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

BatchReport MakeBatchReport(const std::vector<FileOutcome>& files, const LeftOutOfDrop& leftOut,
                            const std::vector<std::string>& notices) {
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
    const std::string skippedLine = SkippedAsConvertedLine(skipped);
    if (files.empty()) {
        report.summary = NoWmaDroppedMessage();
    } else if (notWhole.empty() && folders.empty() && noticed.empty() && notices.empty()) {
        // All went well: nothing to say, but for a drop that only skipped.
        if (converted > 0 || skipped == 0) return report;
        report.icon = BatchReport::Icon::Information;
        report.summary = skippedLine;
        return report;
    } else if (converted == 0) {
        // Nothing converted, all skipped: that is the first line.
        report.summary = skippedLine;
    } else {
        const auto complete = std::count_if(files.begin(), files.end(), IsComplete);
        report.summary = ConvertedCountLine(converted, static_cast<size_t>(complete));
    }
    report.icon = failed                                  ? BatchReport::Icon::Error
                  : !notWhole.empty() || !folders.empty() ? BatchReport::Icon::Warning
                                                          : BatchReport::Icon::Information;

    for (const FileOutcome* file : notWhole)
        report.lines.push_back(WideToUtf8(FileNameOf(file->path)) + ": " +
                               AsOneSentence(file->message));
    for (const UnlistedFolder& folder : folders) report.lines.push_back(UnlistedFolderLine(folder));
    for (const FileOutcome* file : noticed)
        report.lines.push_back(WideToUtf8(FileNameOf(file->path)) + ": " +
                               AsOneSentence(file->notice));
    for (const std::string& notice : notices) report.lines.push_back(AsOneSentence(notice));
    if (skipped > 0 && converted > 0) report.lines.push_back(skippedLine);
    if (leftOut.otherFiles > 0) report.lines.push_back(OtherFilesLeftOutLine(leftOut.otherFiles));
    report.fitsMessageBox =
        notWhole.size() <= kMaxMessageBoxFiles && folders.size() <= kMaxMessageBoxFolders;
    return report;
}
