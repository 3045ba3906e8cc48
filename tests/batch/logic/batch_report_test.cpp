/*
 * Checks the icon, the text and the message box fit that MakeBatchReport works out from the
 * outcomes of a batch. Small helpers build outcomes with full paths, and a table of cases compares
 * the whole text for each mix of outcomes. Two further tests loop over their own tables: one grows
 * the number of lines past what a message box holds, the other passes notices that belong to the
 * batch and not to a file. The tests share only constants and helpers, so they can run in any
 * order.
 */
#include <gtest/gtest.h>

#include <cstdint>
#include <string>

#include "batch_report.h"

namespace {

using Kind = FileOutcome::Kind;
using Icon = BatchReport::Icon;

// The message says why a file is not whole, the notice is something to tell whatever its outcome.
// The report puts them on separate lines, so one file can appear twice.
FileOutcome File(const wchar_t* name, Kind kind, const char* message = "",
                 const char* notice = "") {
    return {std::wstring(L"C:\\음악\\") + name, kind, message, notice};
}

// Sets only the count of files that are not WMA, with no unlisted folder and no missing path. Such
// a count alone brings up no report when the files are whole.
LeftOutOfDrop OtherFiles(int count) { return {count, {}, {}}; }

// The report shows this path in full, unlike that of a file, which is cut to its name. With an
// empty reason the brackets hold the error code alone, as in the case with code 206.
UnlistedFolder Unlisted(const wchar_t* folder, std::uint32_t code, const char* reason) {
    return {std::wstring(L"C:\\음악\\") + folder, code, reason};
}

// Uses another drive than the folders, so the expected text shows which list a path came from. The
// wording differs too: a missing path may have been a file or a folder.
MissingPath Missing(const wchar_t* path, std::uint32_t code, const char* reason) {
    return {std::wstring(L"D:\\") + path, code, reason};
}

struct ReportCase {
    const char* name;
    std::vector<FileOutcome> files;
    LeftOutOfDrop leftOut;
    Icon icon;
    const char* text;
};

// Already ends with a full stop, so the expected lines show that no second one is added.
const char kShort[] =
    "변환이 끝났지만 전체 3:00 중 1:12만 변환되었습니다. 원본 파일이 잘렸거나 손상되었을 수 "
    "있습니다.";

class BatchReports : public testing::TestWithParam<ReportCase> {};

// The batch's own notices and the playlists are left to their defaults here. Each case must also
// fit a message box, so a case with more lines than that holds does not belong in this table.
TEST_P(BatchReports, SayWhatWasNotWholeAndNothingWhenAllWentWell) {
    const ReportCase& c = GetParam();
    const BatchReport report = MakeBatchReport(c.files, c.leftOut);
    EXPECT_EQ(report.icon, c.icon);
    EXPECT_EQ(report.Text(), c.text);
    EXPECT_TRUE(report.fitsMessageBox);
}

// The gravest outcome picks the icon: Error for a failed file, then Warning for a partial or
// damaged file or a path not opened, then Information. A damaged file counts as converted and a
// partial one does not, so one of each gives 1 of 2. A line break inside a message becomes a
// space, and a full stop is added unless the message ends with one or with "!". Lines keep one
// order: summary, files, folders, missing paths, notices, other files.
INSTANTIATE_TEST_SUITE_P(
    Batches, BatchReports,
    testing::Values(
        ReportCase{"all whole",
                   {File(L"1.wma", Kind::Whole), File(L"2.wma", Kind::Whole)},
                   {},
                   Icon::None,
                   ""},
        ReportCase{"all whole, other files beside them",
                   {File(L"1.wma", Kind::Whole)},
                   OtherFiles(12),
                   Icon::None,
                   ""},
        ReportCase{
            "one failed",
            {File(L"1.wma", Kind::Whole),
             File(L"2.wma", Kind::Failed,
                  "변환하지 못했습니다 (종료 코드 1).\nC:\\음악\\2.wma: Invalid data found"),
             File(L"3.wma", Kind::Partial, kShort)},
            {},
            Icon::Error,
            "3개 중 1개를 변환했습니다.\n"
            "2.wma: 변환하지 못했습니다 (종료 코드 1). C:\\음악\\2.wma: Invalid data found.\n"
            "3.wma: 변환이 끝났지만 전체 3:00 중 1:12만 변환되었습니다. 원본 파일이 잘렸거나 "
            "손상되었을 수 있습니다."},
        ReportCase{"only short and damaged",
                   {File(L"노래 1.wma", Kind::Partial, kShort),
                    File(L"노래 2.wma", Kind::Damaged,
                         "변환했지만 원본의 손상된 곳 3군데를 건너뛰었습니다.")},
                   {},
                   Icon::Warning,
                   "2개 중 1개를 변환했습니다.\n"
                   "노래 1.wma: 변환이 끝났지만 전체 3:00 중 1:12만 변환되었습니다. 원본 파일이 "
                   "잘렸거나 손상되었을 수 있습니다.\n"
                   "노래 2.wma: 변환했지만 원본의 손상된 곳 3군데를 건너뛰었습니다."},
        ReportCase{
            "a reason that ends its own sentence",
            {File(L"1.wma", Kind::Failed,
                  "변환하지 못했습니다 (종료 코드 1).\nConversion failed!")},
            {},
            Icon::Error,
            "1개 중 0개를 변환했습니다.\n1.wma: 변환하지 못했습니다 (종료 코드 1). Conversion "
            "failed!"},
        ReportCase{
            "other files are told in a report shown anyway",
            {File(L"1.wma", Kind::Failed, "안 됨")},
            OtherFiles(2),
            Icon::Error,
            "1개 중 0개를 변환했습니다.\n1.wma: 안 됨.\nWMA가 아닌 파일 2개는 건너뛰었습니다."},
        ReportCase{"a drop without a WMA",
                   {},
                   OtherFiles(3),
                   Icon::Information,
                   "끌어다 놓은 파일과 폴더에 WMA 파일이 없습니다.\nWMA가 아닌 파일 3개는 "
                   "건너뛰었습니다."},
        ReportCase{"a drop of nothing at all",
                   {},
                   {},
                   Icon::Information,
                   "끌어다 놓은 파일과 폴더에 WMA 파일이 없습니다."},
        ReportCase{"a folder that could not be listed",
                   {File(L"1.wma", Kind::Whole), File(L"2.wma", Kind::Whole)},
                   {0, {Unlisted(L"비공개", 5, "액세스가 거부되었습니다")}, {}},
                   Icon::Warning,
                   "2개 중 2개를 변환했습니다.\n"
                   "폴더를 열 수 없어 건너뛰었습니다: C:\\음악\\비공개 (액세스가 거부되었습니다, "
                   "오류 코드 5)."},
        ReportCase{"nothing but a folder that could not be listed, the error without a text",
                   {},
                   {0, {Unlisted(L"깊은 폴더", 206, "")}, {}},
                   Icon::Warning,
                   "끌어다 놓은 파일과 폴더에 WMA 파일이 없습니다.\n"
                   "폴더를 열 수 없어 건너뛰었습니다: C:\\음악\\깊은 폴더 (오류 코드 206)."},
        ReportCase{"a given path that could not be reached",
                   {File(L"1.wma", Kind::Whole)},
                   {0, {}, {Missing(L"없는 노래.wma", 2, "지정된 파일을 찾을 수 없습니다")}},
                   Icon::Warning,
                   "1개 중 1개를 변환했습니다.\n"
                   "파일이나 폴더를 열 수 없어 건너뛰었습니다: D:\\없는 노래.wma (지정된 "
                   "파일을 찾을 수 없습니다, 오류 코드 2)."},
        ReportCase{
            "nothing but given paths that could not be reached",
            {},
            {0, {}, {Missing(L"가", 3, ""), Missing(L"나.wma", 21, "장치가 준비되지 않았습니다")}},
            Icon::Warning,
            "끌어다 놓은 파일과 폴더에 WMA 파일이 없습니다.\n"
            "파일이나 폴더를 열 수 없어 건너뛰었습니다: D:\\가 (오류 코드 3).\n"
            "파일이나 폴더를 열 수 없어 건너뛰었습니다: D:\\나.wma (장치가 준비되지 "
            "않았습니다, 오류 코드 21)."},
        ReportCase{
            "a notice alone",
            {File(L"1.wma", Kind::Whole), File(L"2.wma", Kind::Whole, "", "숨김을 풀었습니다")},
            OtherFiles(1),
            Icon::Information,
            "2개 중 2개를 변환했습니다.\n2.wma: 숨김을 풀었습니다.\n"
            "WMA가 아닌 파일 1개는 건너뛰었습니다."},
        ReportCase{"everything that can be left out, after the files",
                   {File(L"1.wma", Kind::Failed, "변환하지 못했습니다 (종료 코드 1).",
                         "숨김을 풀었습니다")},
                   {4,
                    {Unlisted(L"가", 5, "액세스가 거부되었습니다"),
                     Unlisted(L"나", 3, "지정된 경로를 찾을 수 없습니다")},
                    {Missing(L"다.wma", 2, "지정된 파일을 찾을 수 없습니다")}},
                   Icon::Error,
                   "1개 중 0개를 변환했습니다.\n"
                   "1.wma: 변환하지 못했습니다 (종료 코드 1).\n"
                   "폴더를 열 수 없어 건너뛰었습니다: C:\\음악\\가 (액세스가 거부되었습니다, 오류 "
                   "코드 5).\n"
                   "폴더를 열 수 없어 건너뛰었습니다: C:\\음악\\나 (지정된 경로를 찾을 수 "
                   "없습니다, 오류 코드 3).\n"
                   "파일이나 폴더를 열 수 없어 건너뛰었습니다: D:\\다.wma (지정된 파일을 찾을 "
                   "수 없습니다, 오류 코드 2).\n"
                   "1.wma: 숨김을 풀었습니다.\n"
                   "WMA가 아닌 파일 4개는 건너뛰었습니다."}),
    [](const testing::TestParamInfo<ReportCase>& info) {
        // GoogleTest takes only letters, digits and underscores in a parameter name, so "all
        // whole, other files beside them" becomes all_whole__other_files_beside_them. Names must
        // stay unique after this: two that differ only in punctuation would clash.
        std::string name = info.param.name;
        for (char& ch : name) {
            // The cast matters because isalnum is undefined for a negative char, which a byte
            // beyond ASCII can be.
            if (!isalnum(static_cast<unsigned char>(ch))) ch = '_';
        }
        return name;
    });

// Every file is named, however many: a report longer than a message box
// holds goes to a window of its own. Paths that could not be reached count
// with the folders.
TEST(BatchReport, NamesEveryFileAndSaysWhenAMessageBoxCannotHoldThem) {
    // The rows sit on both sides of two separate limits: 20 files fit and 21 do not, 5 paths fit
    // and 6 do not. Folders and missing paths share the second limit, so 2 + 3 fits while 3 + 3
    // does not.
    const struct {
        int failures;
        int folders;
        int missing;
        bool fits;
    } cases[] = {{1, 0, 0, true},  {3, 0, 0, true},   {20, 5, 0, true},
                 {20, 2, 3, true}, {21, 0, 0, false}, {1, 6, 0, false},
                 {1, 3, 3, false}, {1, 0, 6, false},  {100, 0, 0, false}};
    for (const auto& c : cases) {
        std::vector<FileOutcome> files;
        for (int i = 1; i <= c.failures; ++i)
            files.push_back(
                {L"C:\\음악\\" + std::to_wstring(i) + L".wma", Kind::Failed, "안 됨", {}});
        // One whole file adds no line of its own but shows in the summary: 100 failures read as 1
        // of 101.
        files.push_back(File(L"whole.wma", Kind::Whole));
        LeftOutOfDrop leftOut;
        for (int i = 1; i <= c.folders; ++i)
            leftOut.unlistedFolders.push_back(Unlisted(std::to_wstring(i).c_str(), 5, "거부"));
        for (int i = 1; i <= c.missing; ++i)
            leftOut.missingPaths.push_back(Missing(std::to_wstring(i).c_str(), 2, "없음"));
        const BatchReport report = MakeBatchReport(files, leftOut);
        const std::string label = std::to_string(c.failures) + " failures, " +
                                  std::to_string(c.folders) + " folders, " +
                                  std::to_string(c.missing) + " missing";
        // Holds for each row because each has at least one failure, which outranks the Warning of
        // the folders and paths.
        EXPECT_EQ(report.icon, Icon::Error) << label;
        EXPECT_EQ(report.fitsMessageBox, c.fits) << label;
        // Stops the test on a wrong size, since the loop below indexes into lines. The summary is
        // kept apart and not counted here.
        ASSERT_EQ(report.lines.size(), static_cast<size_t>(c.failures + c.folders + c.missing))
            << label;
        EXPECT_EQ(report.summary, std::to_string(c.failures + 1) + "개 중 1개를 변환했습니다.");
        // Failed files come first and in the order given, so file i is at index i - 1, ahead of
        // the folders and paths.
        for (int i = 1; i <= c.failures; ++i)
            EXPECT_EQ(report.lines[static_cast<size_t>(i - 1)], std::to_string(i) + ".wma: 안 됨.");
        EXPECT_EQ(report.Text().find("외 "), std::string::npos) << "nothing is cut: " << label;
    }
}

// The batch's own notices (what the sweep of a drop's folders found) name
// no file of the batch: they are told also where nothing was converted.
TEST(BatchReport, TellsTheBatchsOwnNoticesWhateverTheFilesDid) {
    // Given without a full stop; the line expected below has the one the report adds.
    const std::vector<std::string> notices = {"\"C:\\음악\\~velmora-1.mp3\" 숨김을 풀었습니다"};
    const std::string line = "\"C:\\음악\\~velmora-1.mp3\" 숨김을 풀었습니다.";
    const struct {
        const char* what;
        std::vector<FileOutcome> files;
        std::string text;
    } cases[] = {
        {"no WMA at all", {}, "끌어다 놓은 파일과 폴더에 WMA 파일이 없습니다.\n" + line},
        {"all skipped",
         {File(L"1.wma", Kind::Skipped), File(L"2.wma", Kind::Skipped)},
         "이미 변환된 파일 2개는 건너뛰었습니다.\n" + line},
        {"all whole", {File(L"1.wma", Kind::Whole)}, "1개 중 1개를 변환했습니다.\n" + line},
    };
    for (const auto& c : cases) {
        const BatchReport report = MakeBatchReport(c.files, {}, notices);
        // The all whole case would have no icon and no text without the notice. With it the report
        // appears, summary included.
        EXPECT_EQ(report.icon, Icon::Information) << c.what;
        EXPECT_EQ(report.Text(), c.text) << c.what;
    }
}

}  // namespace
