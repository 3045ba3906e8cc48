// One conversion with the real Windows converter, placed as ffmpeg.exe beside
// this program, of the WMA file named by VELMORA_TEST_WMA (10 seconds long).

#include <gtest/gtest.h>

#include <windows.h>

#include <cstdlib>
#include <string>
#include <vector>

#include "ansi_code_page.h"
#include "conversion_request.h"
#include "converter_runner.h"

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
    const char* input = std::getenv("VELMORA_TEST_WMA");
    ASSERT_NE(input, nullptr) << "VELMORA_TEST_WMA names the file to convert";

    const std::string output = MakeOutputFileName(input, AnsiCodePage());
    BarRecorder bar;
    RunWithProgress(MakeConverterCommand(input, output), bar);

    EXPECT_EQ(bar.maximums, std::vector<int>{10});
    ASSERT_FALSE(bar.positions.empty());
    EXPECT_EQ(bar.positions.back(), 10);
    for (size_t i = 1; i < bar.positions.size(); ++i)
        EXPECT_LE(bar.positions[i - 1], bar.positions[i]);
    EXPECT_EQ(bar.cursors, (std::vector<bool>{true, false}));
    EXPECT_NE(GetFileAttributesA(output.c_str()), INVALID_FILE_ATTRIBUTES) << output;
}

}  // namespace
