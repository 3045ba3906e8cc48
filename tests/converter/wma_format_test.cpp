// One WMA file of a format that Debian's encoder cannot write (WMA Pro,
// Lossless, Voice), taken through one file's road with a real converter build
// placed as ffmpeg.exe beside this program. VELMORA_TEST_WMA names the file;
// VELMORA_TEST_CODEC names its codec as the converter does.

#include <gtest/gtest.h>

#include <windows.h>

#include <filesystem>
#include <iostream>
#include <string>

#include "batch/recording_batch_display.h"
#include "win32/expected_environment.h"
#include "win32/test_folders.h"

namespace {

std::wstring Input() { return ExpectedEnvironment::Variable(L"VELMORA_TEST_WMA"); }

std::wstring Output() {
    const std::wstring input = Input();
    return input.substr(0, input.size() - 4) + L".mp3";
}

// What is in the input's folder besides the input, so that a removed MP3
// cannot hide behind a renamed or hidden one.
std::wstring OtherFilesBesideTheInput() {
    std::wstring others;
    const std::filesystem::path input(Input());
    for (const auto& entry : std::filesystem::directory_iterator(input.parent_path()))
        if (entry.path() != input) others += entry.path().filename().wstring() + L" ";
    return others;
}

TEST(WmaFormat, ConvertsWholeWithABuildThatHasTheDecoder) {
    ASSERT_FALSE(Input().empty()) << "VELMORA_TEST_WMA names the file to convert";
    RecordingBatchDisplay display;
    const FileOutcome outcome = ConvertOne(Input(), display);
    EXPECT_EQ(outcome.kind, FileOutcome::Kind::Whole) << outcome.message;
    EXPECT_EQ(outcome.message, "");
    ASSERT_FALSE(display.Only("max").empty());
    EXPECT_EQ(display.Only("position").back().substr(9), display.Only("max").back().substr(4))
        << "the bar ends full";
    EXPECT_TRUE(FileExists(Output()));
}

TEST(WmaFormat, FailsWithoutAnMp3WithABuildThatLacksTheDecoder) {
    ASSERT_FALSE(Input().empty()) << "VELMORA_TEST_WMA names the file to convert";
    const std::string codec = Utf8(ExpectedEnvironment::Variable(L"VELMORA_TEST_CODEC"));
    ASSERT_FALSE(codec.empty()) << "VELMORA_TEST_CODEC names the input's codec";
    RecordingBatchDisplay display;
    const FileOutcome outcome = ConvertOne(Input(), display);
    std::cout << "Message: " << outcome.message << "\n";
    EXPECT_EQ(outcome.kind, FileOutcome::Kind::Failed) << "the conversion was reported as done";
    // The reason in Korean, then the converter's own line that names the codec.
    EXPECT_EQ(outcome.message.rfind("이 ffmpeg.exe에는 WMA ", 0), 0u) << outcome.message;
    EXPECT_NE(outcome.message.find(codec), std::string::npos) << "the message names " << codec;
    EXPECT_FALSE(FileExists(Output())) << "no MP3, not even an empty one, is left";
    EXPECT_EQ(OtherFilesBesideTheInput(), L"");
}

}  // namespace
