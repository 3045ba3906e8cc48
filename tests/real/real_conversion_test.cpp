// One conversion with a real Windows converter build, placed as ffmpeg.exe
// beside this program, of the WMA file named by VELMORA_TEST_WMA (10 seconds
// long, in a folder with a Korean name).

#include <gtest/gtest.h>

#include <windows.h>

#include <string>
#include <vector>

#include "file_conversion.h"
#include "../win32/expected_environment.h"
#include "../win32/test_folders.h"

namespace {

class BarRecorder : public ProgressDisplay {
public:
    std::vector<int> maximums, positions;
    std::vector<bool> cursors;

    void SetProgressMax(int maximum) override { maximums.push_back(maximum); }
    void SetProgressPosition(int position) override { positions.push_back(position); }
    void ProcessMessages() override {}
    void SetBusyCursor(bool busy) override { cursors.push_back(busy); }
};

TEST(RealConverter, ConvertsAWmaFileBesideItWithTheBarFollowing) {
    const std::wstring input = ExpectedEnvironment::Variable(L"VELMORA_TEST_WMA");
    ASSERT_FALSE(input.empty()) << "VELMORA_TEST_WMA names the file to convert";

    BarRecorder bar;
    const FileResult result = ConvertFile(input, bar);

    EXPECT_EQ(result.verdict.kind, RunVerdict::Kind::Whole);
    EXPECT_EQ(result.warning, "");
    EXPECT_EQ(bar.maximums, std::vector<int>{10});
    ASSERT_FALSE(bar.positions.empty());
    EXPECT_EQ(bar.positions.back(), 10);
    for (size_t i = 1; i < bar.positions.size(); ++i)
        EXPECT_LE(bar.positions[i - 1], bar.positions[i]);
    EXPECT_EQ(bar.cursors, (std::vector<bool>{true, false}));
    EXPECT_TRUE(FileExists(input.substr(0, input.size() - 4) + L".mp3"));
}

}  // namespace
