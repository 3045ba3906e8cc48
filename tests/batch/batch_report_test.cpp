/*
 * Checks the icon and the Korean text that MakeBatchReport makes from the outcomes of a batch and
 * from what was left out of a drop. A table of cases compares whole texts, which pins the order of
 * the parts: the count of converted files, the files with something to tell, the folders that
 * could not be listed, then the number of other files. Separate tests cover notices and the limits
 * on how many files and folders are named.
 */
#include <gtest/gtest.h>

#include <cstdint>
#include <string>

#include "batch_report.h"

namespace {

using Kind = FileOutcome::Kind;
using Icon = BatchReport::Icon;

// Puts the name in a fixed folder. The report names files without that folder, so the expected
// lines begin with "2.wma" and the like.
FileOutcome File(const wchar_t* name, Kind kind, const char* message = "",
                 const char* notice = "") {
    return {std::wstring(L"C:\\음악\\") + name, kind, message, notice};
}

LeftOutOfDrop OtherFiles(int count) { return {count, {}}; }

// Unlike a file, a folder is reported with its full path, so this prefix does appear in the
// expected texts.
UnlistedFolder Unlisted(const wchar_t* folder, std::uint32_t code, const char* reason) {
    return {std::wstring(L"C:\\음악\\") + folder, code, reason};
}

// One row of the table. `name` also becomes part of the test's name, so it must stay unique once
// its spaces and punctuation are replaced.
struct ReportCase {
    const char* name;
    std::vector<FileOutcome> files;
    LeftOutOfDrop leftOut;
    Icon icon;
    const char* text;
};

// Has no full stop at its end: the report adds one, as the expected texts show.
const char kShort[] =
    "변환이 끝났지만 전체 3:00 중 1:12만 변환되었습니다. 원본 파일이 잘렸거나 손상되었을 수 "
    "있습니다";

class BatchReports : public testing::TestWithParam<ReportCase> {};

// A Damaged file counts as converted and a Partial one does not, so one of each gives 1 of 2. One
// Failed file makes the icon Error whatever else happened. Line breaks inside a message become
// spaces, and a full stop is added unless the message ends its own sentence, as "failed!" does.
TEST_P(BatchReports, SayWhatWasNotWhole) {
    const ReportCase& c = GetParam();
    const BatchReport report = MakeBatchReport(c.files, c.leftOut);
    EXPECT_EQ(report.icon, c.icon);
    EXPECT_EQ(report.text, c.text);
}

INSTANTIATE_TEST_SUITE_P(
    Batches, BatchReports,
    testing::Values(
        ReportCase{"all whole",
                   {File(L"1.wma", Kind::Whole), File(L"2.wma", Kind::Whole)},
                   {},
                   Icon::None,
                   ""},
        ReportCase{
            "one failed",
            {File(L"1.wma", Kind::Whole),
             File(L"2.wma", Kind::Failed,
                  "변환하지 못했습니다 (종료 코드 1)\nC:\\음악\\2.wma: Invalid data found"),
             File(L"3.wma", Kind::Partial, kShort)},
            {},
            Icon::Error,
            "3개 중 1개를 변환했습니다.\n"
            "2.wma: 변환하지 못했습니다 (종료 코드 1) C:\\음악\\2.wma: Invalid data found.\n"
            "3.wma: 변환이 끝났지만 전체 3:00 중 1:12만 변환되었습니다. 원본 파일이 잘렸거나 "
            "손상되었을 수 있습니다."},
        ReportCase{"only short and damaged",
                   {File(L"노래 1.wma", Kind::Partial, kShort),
                    File(L"노래 2.wma", Kind::Damaged,
                         "변환했지만 원본의 손상된 곳 3군데를 건너뛰었습니다")},
                   {},
                   Icon::Warning,
                   "2개 중 1개를 변환했습니다.\n"
                   "노래 1.wma: 변환이 끝났지만 전체 3:00 중 1:12만 변환되었습니다. 원본 파일이 "
                   "잘렸거나 손상되었을 수 있습니다.\n"
                   "노래 2.wma: 변환했지만 원본의 손상된 곳 3군데를 건너뛰었습니다."},
        ReportCase{
            "a reason that ends its own sentence",
            {File(L"1.wma", Kind::Failed, "변환하지 못했습니다 (종료 코드 1)\nConversion failed!")},
            {},
            Icon::Error,
            "1개 중 0개를 변환했습니다.\n1.wma: 변환하지 못했습니다 (종료 코드 1) Conversion "
            "failed!"},
        ReportCase{"files left out of a drop",
                   {File(L"1.wma", Kind::Whole)},
                   OtherFiles(2),
                   Icon::Warning,
                   "1개 중 1개를 변환했습니다.\nWMA가 아닌 파일 2개는 건너뛰었습니다"},
        ReportCase{"nothing but other files",
                   {},
                   OtherFiles(3),
                   Icon::Warning,
                   "WMA가 아닌 파일 3개는 건너뛰었습니다"},
        ReportCase{"a folder that could not be listed",
                   {File(L"1.wma", Kind::Whole), File(L"2.wma", Kind::Whole)},
                   {0, {Unlisted(L"비공개", 5, "액세스가 거부되었습니다")}},
                   Icon::Warning,
                   "2개 중 2개를 변환했습니다.\n"
                   "폴더를 열 수 없어 건너뛰었습니다: C:\\음악\\비공개 (액세스가 거부되었습니다, "
                   "오류 코드 5)"},
        ReportCase{"nothing but a folder that could not be listed, the error without a text",
                   {},
                   {0, {Unlisted(L"깊은 폴더", 206, "")}},
                   Icon::Warning,
                   "폴더를 열 수 없어 건너뛰었습니다: C:\\음악\\깊은 폴더 (오류 코드 206)"},
        ReportCase{"everything that can be left out, after the files",
                   {File(L"1.wma", Kind::Failed, "변환하지 못했습니다 (종료 코드 1)")},
                   {4,
                    {Unlisted(L"가", 5, "액세스가 거부되었습니다"),
                     Unlisted(L"나", 3, "지정된 경로를 찾을 수 없습니다")}},
                   Icon::Error,
                   "1개 중 0개를 변환했습니다.\n"
                   "1.wma: 변환하지 못했습니다 (종료 코드 1).\n"
                   "폴더를 열 수 없어 건너뛰었습니다: C:\\음악\\가 (액세스가 거부되었습니다, 오류 "
                   "코드 5)\n"
                   "폴더를 열 수 없어 건너뛰었습니다: C:\\음악\\나 (지정된 경로를 찾을 수 "
                   "없습니다, 오류 코드 3)\n"
                   "WMA가 아닌 파일 4개는 건너뛰었습니다"}),
    [](const testing::TestParamInfo<ReportCase>& info) {
        // GoogleTest takes only letters, digits and underscores in these names, so "one failed"
        // becomes "one_failed".
        std::string name = info.param.name;
        for (char& ch : name) {
            // The cast matters because isalnum is undefined for negative values, which a plain
            // char can hold.
            if (!isalnum(static_cast<unsigned char>(ch))) ch = '_';
        }
        return name;
    });

TEST(BatchReport, ListsTwentyFilesAndCountsTheRest) {
    std::vector<FileOutcome> files;
    // 23 failures against a limit of 20 leave 3 for the closing line.
    for (int i = 1; i <= 23; ++i) {
        files.push_back({L"C:\\음악\\" + std::to_wstring(i) + L".wma",
                         Kind::Failed,
                         "변환하지 못했습니다 (종료 코드 1)",
                         {}});
    }
    // A whole file raises the total to 24 but is not listed, so it must not be counted among the
    // rest: the end says 3, not 4.
    files.push_back(File(L"24.wma", Kind::Whole));
    const BatchReport report = MakeBatchReport(files, {});
    EXPECT_EQ(report.text.rfind("24개 중 1개를 변환했습니다.\n1.wma: ", 0), 0u);
    // The line break before the name ties the match to the start of a line.
    EXPECT_NE(report.text.find("\n20.wma: "), std::string::npos);
    EXPECT_EQ(report.text.find("21.wma"), std::string::npos);
    const std::string end = "\n외 3개";
    EXPECT_EQ(report.text.substr(report.text.size() - end.size()), end);
}

// A notice is separate from the outcome's message and gets its own line, with the file's name in
// front and a full stop added.
TEST(BatchReport, ANoticeIsToldOnceEvenWhenEveryFileCameThroughWhole) {
    const BatchReport whole = MakeBatchReport(
        {File(L"1.wma", Kind::Whole), File(L"2.wma", Kind::Whole, "", "숨김을 풀어 두었습니다")},
        {});
    // Without the notice this batch would give no icon and no text. The notice alone brings up the
    // report, with the count line first.
    EXPECT_EQ(whole.icon, Icon::Information);
    EXPECT_EQ(whole.text, "2개 중 2개를 변환했습니다.\n2.wma: 숨김을 풀어 두었습니다.");
    const BatchReport failed =
        MakeBatchReport({File(L"1.wma", Kind::Failed, "안 됨", "숨김을 풀어 두었습니다")}, {});
    // The notice neither softens the icon nor replaces the reason: the failure comes first, then
    // the notice, each on its own line.
    EXPECT_EQ(failed.icon, Icon::Error);
    EXPECT_EQ(failed.text,
              "1개 중 0개를 변환했습니다.\n1.wma: 안 됨.\n1.wma: 숨김을 풀어 두었습니다.");
}

TEST(BatchReport, ListsFiveUnlistedFoldersAndCountsTheRest) {
    LeftOutOfDrop leftOut;
    // Seven folders with the same code and reason, so only their names tell which were listed.
    for (int i = 1; i <= 7; ++i)
        leftOut.unlistedFolders.push_back(Unlisted(std::to_wstring(i).c_str(), 5, "거부"));
    const BatchReport report = MakeBatchReport({File(L"1.wma", Kind::Whole)}, leftOut);
    EXPECT_EQ(report.icon, Icon::Warning);
    // The match runs from the fifth folder across the line break, so the count of the remaining 7
    // - 5 = 2 must follow it directly. Folders have this limit of their own, apart from the one
    // for files.
    EXPECT_NE(report.text.find("C:\\음악\\5 (거부, 오류 코드 5)\n외 폴더 2개"), std::string::npos)
        << report.text;
    EXPECT_EQ(report.text.find("C:\\음악\\6"), std::string::npos);
}

}  // namespace
