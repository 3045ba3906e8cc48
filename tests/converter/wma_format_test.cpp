// One WMA file of a format that Debian's encoder cannot write (WMA Pro,
// Lossless, Voice), taken through one file's road with a real converter build
// placed as ffmpeg.exe beside this program. VELMORA_TEST_WMA names the file;
// VELMORA_TEST_CODEC names its codec as the converter does ("wmalossless"),
// VELMORA_TEST_FORMAT as people do ("Lossless").

#include <gtest/gtest.h>

#include <windows.h>

#include <filesystem>
#include <iostream>
#include <string>

#include "converter_contract.h"
#include "file_conversion.h"
#include "../win32/expected_environment.h"
#include "../win32/test_folders.h"

namespace {

class SilentBar : public ProgressDisplay {
public:
    int maximum = -1, position = -1;

    void SetProgressMax(int value) override { maximum = value; }
    void SetProgressPosition(int value) override { position = value; }
    void ProcessMessages() override {}
    void SetBusyCursor(bool) override {}
};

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
    SilentBar bar;
    const FileResult result = ConvertFile(Input(), bar);
    EXPECT_EQ(result.verdict.kind, RunVerdict::Kind::Whole);
    EXPECT_EQ(result.warning, "");
    EXPECT_EQ(bar.position, bar.maximum) << "the bar ends full";
    EXPECT_TRUE(FileExists(Output()));
}

TEST(WmaFormat, FailsWithoutAnMp3WithABuildThatLacksTheDecoder) {
    ASSERT_FALSE(Input().empty()) << "VELMORA_TEST_WMA names the file to convert";
    const std::string codec = Utf8(ExpectedEnvironment::Variable(L"VELMORA_TEST_CODEC"));
    const std::string format = Utf8(ExpectedEnvironment::Variable(L"VELMORA_TEST_FORMAT"));
    ASSERT_FALSE(codec.empty() || format.empty())
        << "VELMORA_TEST_CODEC and VELMORA_TEST_FORMAT name the input's format";
    SilentBar bar;
    try {
        ConvertFile(Input(), bar);
        ADD_FAILURE() << "the conversion was reported as done";
    } catch (const ConverterRunError& error) {
        const std::string message = error.what();
        std::cout << "Message: " << message << "\n";
        // The user learns which format this converter cannot read: from the
        // converter's own line, or from Velmora's words for it.
        EXPECT_TRUE(message.find(codec) != std::string::npos ||
                    message.find(format) != std::string::npos)
            << "the message names " << codec << " or " << format;
    }
    EXPECT_FALSE(FileExists(Output())) << "no MP3, not even an empty one, is left";
    EXPECT_EQ(OtherFilesBesideTheInput(), L"");
}

}  // namespace
