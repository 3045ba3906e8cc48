/*
 * Turns the outcomes of a batch, and what a drop left out, into one message text and an icon. A
 * single pass picks out the files that are not whole and those with a notice, and a file may be
 * among both. The icon is settled next, then the lines are gathered in a list and joined with line
 * breaks. When there is nothing to tell, the report goes back empty before any line is built.
 */
#include "batch_report.h"

#include <algorithm>

#include "path_text.h"
#include "text_encoding.h"

namespace {

// One line: the message's own lines joined, ending a sentence.
std::string AsOneSentence(std::string text) {
    std::replace(text.begin(), text.end(), '\n', ' ');
    // The test for empty text comes first because back() needs at least one character. Empty text
    // becomes ".", "a\nb" becomes "a b.", and "Done!" stays as it is.
    if (text.empty() || std::string_view(".!?").find(text.back()) == std::string_view::npos)
        text += '.';
    return text;
}

// "폴더를 열 수 없어 건너뛰었습니다: C:\음악\비공개 (액세스가 거부되었습니다, 오류 코드 5)"
std::string UnlistedFolderLine(const UnlistedFolder& folder) {
    std::string why = "오류 코드 " + std::to_string(folder.errorCode);
    if (!folder.reason.empty()) why = folder.reason + ", " + why;
    return "폴더를 열 수 없어 건너뛰었습니다: " + WideToUtf8(folder.path) + " (" + why + ")";
}

// A damaged file counts as converted although it also gets a line of its own: one whole, one
// damaged and one failed file give 2 of 3.
bool IsComplete(const FileOutcome& file) {
    return file.kind == FileOutcome::Kind::Whole || file.kind == FileOutcome::Kind::Damaged;
}

}  // namespace

BatchReport MakeBatchReport(const std::vector<FileOutcome>& files, const LeftOutOfDrop& leftOut) {
    BatchReport report;
    std::vector<const FileOutcome*> notWhole, noticed;
    for (const FileOutcome& file : files) {
        if (file.kind != FileOutcome::Kind::Whole) notWhole.push_back(&file);
        if (!file.notice.empty()) noticed.push_back(&file);
        // One failure settles the icon, since the choice below is made only while it is still
        // None.
        if (file.kind == FileOutcome::Kind::Failed) report.icon = BatchReport::Icon::Error;
    }
    if (notWhole.empty() && leftOut.Nothing() && noticed.empty()) return report;
    if (report.icon == BatchReport::Icon::None)
        report.icon = notWhole.empty() && leftOut.Nothing() ? BatchReport::Icon::Information
                                                            : BatchReport::Icon::Warning;

    std::vector<std::string> lines;
    if (!files.empty()) {
        const auto complete = std::count_if(files.begin(), files.end(), IsComplete);
        lines.push_back(std::to_string(files.size()) + "개 중 " + std::to_string(complete) +
                        "개를 변환했습니다.");
    }
    for (size_t i = 0; i < notWhole.size() && i < kMaxReportedFiles; ++i) {
        lines.push_back(WideToUtf8(FileNameOf(notWhole[i]->path)) + ": " +
                        AsOneSentence(notWhole[i]->message));
    }
    // With 23 such files, 20 get a line and this one counts the other 3.
    if (notWhole.size() > kMaxReportedFiles)
        lines.push_back("외 " + std::to_string(notWhole.size() - kMaxReportedFiles) + "개");
    for (const FileOutcome* file : noticed)
        lines.push_back(WideToUtf8(FileNameOf(file->path)) + ": " + AsOneSentence(file->notice));
    const std::vector<UnlistedFolder>& folders = leftOut.unlistedFolders;
    for (size_t i = 0; i < folders.size() && i < kMaxReportedFolders; ++i)
        lines.push_back(UnlistedFolderLine(folders[i]));
    if (folders.size() > kMaxReportedFolders)
        lines.push_back("외 폴더 " + std::to_string(folders.size() - kMaxReportedFolders) + "개");
    if (leftOut.otherFiles > 0)
        lines.push_back("WMA가 아닌 파일 " + std::to_string(leftOut.otherFiles) +
                        "개는 건너뛰었습니다");
    for (const std::string& line : lines) {
        if (!report.text.empty()) report.text += '\n';
        report.text += line;
    }
    return report;
}
