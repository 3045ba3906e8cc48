#include "batch_report.h"

#include <algorithm>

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

BatchReport MakeBatchReport(const std::vector<FileOutcome>& files, int leftOut) {
    BatchReport report;
    std::vector<const FileOutcome*> notWhole;
    for (const FileOutcome& file : files) {
        if (file.kind != FileOutcome::Kind::Whole) notWhole.push_back(&file);
        if (file.kind == FileOutcome::Kind::Failed) report.icon = BatchReport::Icon::Error;
    }
    if (notWhole.empty() && leftOut == 0) return report;
    if (report.icon == BatchReport::Icon::None) report.icon = BatchReport::Icon::Warning;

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
    if (notWhole.size() > kMaxReportedFiles)
        lines.push_back("외 " + std::to_string(notWhole.size() - kMaxReportedFiles) + "개");
    if (leftOut > 0)
        lines.push_back("WMA가 아닌 파일 " + std::to_string(leftOut) + "개는 건너뛰었습니다");
    for (const std::string& line : lines) {
        if (!report.text.empty()) report.text += '\n';
        report.text += line;
    }
    return report;
}
