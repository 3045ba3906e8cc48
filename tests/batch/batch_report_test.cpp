#include <gtest/gtest.h>

#include "batch_report.h"

namespace {

using Kind = FileOutcome::Kind;
using Icon = BatchReport::Icon;

FileOutcome File(const wchar_t* name, Kind kind, const char* message = "") {
    return {std::wstring(L"C:\\음악\\") + name, kind, message};
}

struct ReportCase {
    const char* name;
    std::vector<FileOutcome> files;
    int leftOut;
    Icon icon;
    const char* text;
};

const char kShort[] =
    "변환이 끝났지만 전체 3:00 중 1:12만 변환되었습니다. 원본 파일이 잘렸거나 손상되었을 수 "
    "있습니다";

class BatchReports : public testing::TestWithParam<ReportCase> {};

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
                   0,
                   Icon::None,
                   ""},
        ReportCase{
            "one failed",
            {File(L"1.wma", Kind::Whole),
             File(L"2.wma", Kind::Failed,
                  "변환하지 못했습니다 (종료 코드 1)\nC:\\음악\\2.wma: Invalid data found"),
             File(L"3.wma", Kind::Partial, kShort)},
            0,
            Icon::Error,
            "3개 중 1개를 변환했습니다.\n"
            "2.wma: 변환하지 못했습니다 (종료 코드 1) C:\\음악\\2.wma: Invalid data found.\n"
            "3.wma: 변환이 끝났지만 전체 3:00 중 1:12만 변환되었습니다. 원본 파일이 잘렸거나 "
            "손상되었을 수 있습니다."},
        ReportCase{"only short and damaged",
                   {File(L"노래 1.wma", Kind::Partial, kShort),
                    File(L"노래 2.wma", Kind::Damaged,
                         "변환했지만 원본의 손상된 곳 3군데를 건너뛰었습니다")},
                   0,
                   Icon::Warning,
                   "2개 중 1개를 변환했습니다.\n"
                   "노래 1.wma: 변환이 끝났지만 전체 3:00 중 1:12만 변환되었습니다. 원본 파일이 "
                   "잘렸거나 손상되었을 수 있습니다.\n"
                   "노래 2.wma: 변환했지만 원본의 손상된 곳 3군데를 건너뛰었습니다."},
        ReportCase{
            "a reason that ends its own sentence",
            {File(L"1.wma", Kind::Failed, "변환하지 못했습니다 (종료 코드 1)\nConversion failed!")},
            0,
            Icon::Error,
            "1개 중 0개를 변환했습니다.\n1.wma: 변환하지 못했습니다 (종료 코드 1) Conversion "
            "failed!"},
        ReportCase{"files left out of a drop",
                   {File(L"1.wma", Kind::Whole)},
                   2,
                   Icon::Warning,
                   "1개 중 1개를 변환했습니다.\nWMA가 아닌 파일 2개는 건너뛰었습니다"},
        ReportCase{"nothing but other files",
                   {},
                   3,
                   Icon::Warning,
                   "WMA가 아닌 파일 3개는 건너뛰었습니다"}),
    [](const testing::TestParamInfo<ReportCase>& info) {
        std::string name = info.param.name;
        for (char& ch : name) {
            if (!isalnum(static_cast<unsigned char>(ch))) ch = '_';
        }
        return name;
    });

TEST(BatchReport, ListsTwentyFilesAndCountsTheRest) {
    std::vector<FileOutcome> files;
    for (int i = 1; i <= 23; ++i) {
        files.push_back({L"C:\\음악\\" + std::to_wstring(i) + L".wma", Kind::Failed,
                         "변환하지 못했습니다 (종료 코드 1)"});
    }
    files.push_back(File(L"24.wma", Kind::Whole));
    const BatchReport report = MakeBatchReport(files, 0);
    EXPECT_EQ(report.text.rfind("24개 중 1개를 변환했습니다.\n1.wma: ", 0), 0u);
    EXPECT_NE(report.text.find("\n20.wma: "), std::string::npos);
    EXPECT_EQ(report.text.find("21.wma"), std::string::npos);
    const std::string end = "\n외 3개";
    EXPECT_EQ(report.text.substr(report.text.size() - end.size()), end);
}

}  // namespace
