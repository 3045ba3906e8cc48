// One file's road with the fake converter: an existing MP3 is kept until the
// new one is whole, and a short result never replaces it.

#include <gtest/gtest.h>

#include <windows.h>

#include <algorithm>
#include <string>
#include <thread>

#include "conversion_request.h"
#include "converter_contract.h"
#include "file_conversion.h"
#include "integer_field.h"
#include "kept_output.h"
#include "../conversion/runner_fixture.h"

namespace {

constexpr char kOldMp3[] = "the user's old MP3";

class FileSafety : public Runner {
protected:
    // An input holding the script, with an old MP3 of its name beside it.
    std::wstring InputWithOldMp3(const std::string& script) {
        const std::wstring input = Input(script);
        WriteTextFile(Output(), kOldMp3);
        return input;
    }

    std::vector<std::wstring> FolderNames() const {
        std::vector<std::wstring> names = scratch_.Names();
        std::sort(names.begin(), names.end());
        return names;
    }

    std::vector<std::wstring> InputAndOutputOnly() const {
        std::vector<std::wstring> names{L"input" + std::to_wstring(runs_) + L".mp3",
                                        L"input" + std::to_wstring(runs_) + L".wma"};
        return names;
    }
};

TEST_F(FileSafety, OldMp3SurvivesEveryWayAConversionCanFail) {
    const char* const scripts[] = {
        // The converter writes part of the output, then fails.
        "touch\nappend partial\nerr Error writing trailer: No space left on device\\r\\n\nexit 1\n",
        "touch\nappend partial\ncrash\n",
        // The conversion error: an unreadable progress field.
        "out   Duration: 00:00:20.00, start\\r\\n\ntouch\nsleep 700\n"
        "out size= 1kB time=1x2.50 bitrate\\r\nsleep 30000\n",
    };
    for (const char* script : scripts) {
        const std::wstring input = InputWithOldMp3(script);
        EXPECT_ANY_THROW(ConvertFile(input, display_)) << script;
        EXPECT_EQ(ReadTextFile(Output()), kOldMp3) << script;
        EXPECT_EQ(FolderNames(), InputAndOutputOnly()) << "nothing else is left: " << script;
        std::filesystem::remove(input);
        std::filesystem::remove(Output());
    }
}

TEST_F(FileSafety, ConverterThatCannotStartLeavesTheOldMp3) {
    InstallConverter(ProgramFolder() + L"\\needs_absent_library.exe");
    const std::wstring input = InputWithOldMp3("touch\n");
    EXPECT_THROW(ConvertFile(input, display_), ConverterRunError);
    EXPECT_EQ(ReadTextFile(Output()), kOldMp3);
    EXPECT_EQ(FolderNames(), InputAndOutputOnly());
}

TEST_F(FileSafety, FailedConversionWithoutAnOldFileLeavesNoBrokenOutput) {
    const std::wstring input = Input("touch\nappend partial\nexit 1\n");
    EXPECT_THROW(ConvertFile(input, display_), ConverterRunError);
    EXPECT_FALSE(FileExists(Output()));
}

TEST_F(FileSafety, WholeConversionReplacesTheOldMp3AndLeavesNothingAside) {
    const std::wstring input = InputWithOldMp3(
        "out   Duration: 00:00:10.00, start: 0\\r\\n\ntouch\nappend , new\n"
        "out size= 9kB time=00:00:10.01 bitrate\\r\\n\n");
    const FileResult result = ConvertFile(input, display_);
    EXPECT_EQ(result.verdict.kind, RunVerdict::Kind::Whole);
    EXPECT_EQ(result.warning, "");
    EXPECT_EQ(ReadTextFile(Output()), "fake mp3, new");
    EXPECT_EQ(FolderNames(), InputAndOutputOnly());
}

TEST_F(FileSafety, OldMp3IsAsideAndHiddenWhileTheConverterWrites) {
    // The test looks into the folder while the fake converter sleeps.
    const std::wstring input = InputWithOldMp3("touch\nsleep 1500\n");
    DWORD asideAttributes = 0;
    std::string asideContent;
    std::thread watcher([&] {
        Sleep(700);
        for (const std::wstring& name : scratch_.Names()) {
            if (name.rfind(kAsideNamePrefix, 0) == 0) {
                asideAttributes = GetFileAttributesW((scratch_ / name).c_str());
                asideContent = ReadTextFile(scratch_ / name);
            }
        }
    });
    ConvertFile(input, display_);
    watcher.join();
    EXPECT_TRUE(asideAttributes & FILE_ATTRIBUTE_HIDDEN);
    EXPECT_EQ(asideContent, kOldMp3);
    EXPECT_EQ(ReadTextFile(Output()), "fake mp3");
}

TEST_F(FileSafety, ReadOnlyMp3IsRefusedBeforeAnythingStarts) {
    const std::wstring pidFile = scratch_ / L"pid";
    const std::wstring input = InputWithOldMp3("pidfile " + Utf8(pidFile) + "\ntouch\n");
    ASSERT_TRUE(SetFileAttributesW(Output().c_str(), FILE_ATTRIBUTE_READONLY));
    try {
        ConvertFile(input, display_);
        ADD_FAILURE() << "a read-only MP3 was replaced";
    } catch (const ConversionRequestError& e) {
        EXPECT_EQ(e.what(), Utf8(Output()) + ": 읽기 전용 파일이라 바꿀 수 없습니다");
    }
    EXPECT_FALSE(FileExists(pidFile)) << "the converter was started";
    EXPECT_TRUE(GetFileAttributesW(Output().c_str()) & FILE_ATTRIBUTE_READONLY);
    EXPECT_EQ(ReadTextFile(Output()), kOldMp3);
    SetFileAttributesW(Output().c_str(), FILE_ATTRIBUTE_NORMAL);
}

TEST_F(FileSafety, Mp3HeldOpenByAPlayerIsRefused) {
    const std::wstring pidFile = scratch_ / L"pid";
    const std::wstring input = InputWithOldMp3("pidfile " + Utf8(pidFile) + "\ntouch\n");
    // A player reading the file, not letting it be renamed or deleted.
    const HANDLE player = CreateFileW(Output().c_str(), GENERIC_READ, FILE_SHARE_READ, nullptr,
                                      OPEN_EXISTING, 0, nullptr);
    ASSERT_NE(player, INVALID_HANDLE_VALUE);
    try {
        ConvertFile(input, display_);
        ADD_FAILURE() << "an MP3 in use was replaced";
    } catch (const ConversionRequestError& e) {
        EXPECT_EQ(e.what(), Utf8(Output()) + ": 기존 파일을 바꿀 수 없습니다 (오류 코드 " +
                                std::to_string(ERROR_SHARING_VIOLATION) + ")");
    }
    CloseHandle(player);
    EXPECT_FALSE(FileExists(pidFile)) << "the converter was started";
    EXPECT_EQ(ReadTextFile(Output()), kOldMp3);
    EXPECT_EQ(FolderNames(), InputAndOutputOnly());
}

constexpr char kShortRun[] =
    "out   Duration: 00:03:00.00, start: 0.000000, bitrate: 128 kb/s\\r\\n\ntouch\n"
    "out size=  1125kB time=00:01:12.02 bitrate= 127.9kbits/s speed=49x\\r\\n\n";

TEST_F(FileSafety, ShortResultNeverReplacesAnOldMp3) {
    const std::wstring input = InputWithOldMp3(kShortRun);
    const FileResult result = ConvertFile(input, display_);
    EXPECT_EQ(result.verdict.kind, RunVerdict::Kind::Short);
    EXPECT_EQ(result.warning,
              "변환이 끝났지만 전체 3:00 중 1:12만 변환되었습니다. 원본 파일이 잘렸거나 손상되었을 "
              "수 있습니다.\n기존 파일은 그대로 두었습니다");
    EXPECT_EQ(ReadTextFile(Output()), kOldMp3);
    EXPECT_EQ(FolderNames(), InputAndOutputOnly());
}

TEST_F(FileSafety, ShortResultWithoutAnOldMp3IsKept) {
    const std::wstring input = Input(kShortRun);
    const FileResult result = ConvertFile(input, display_);
    EXPECT_EQ(result.warning,
              "변환이 끝났지만 전체 3:00 중 1:12만 변환되었습니다. 원본 파일이 잘렸거나 손상되었을 "
              "수 있습니다");
    EXPECT_EQ(ReadTextFile(Output()), "fake mp3") << "it holds all that could be read";
    EXPECT_EQ(display_.events.back(), "normal") << "a short run does not fill the bar";
}

TEST_F(FileSafety, DamagedSpotsAloneReplaceTheOldMp3WithAWarning) {
    const std::wstring input = InputWithOldMp3(
        "out   Duration: 00:00:10.00, start: 0\\r\\n\ntouch\n"
        "err [aist#0:0/wmav2 @ 01ee1d40] [dec:wmav2 @ 01f1c440] Error submitting packet to "
        "decoder: Operation not permitted\\r\\n\n"
        "out size= 9kB time=00:00:10.00 bitrate\\r\\n\n");
    const FileResult result = ConvertFile(input, display_);
    EXPECT_EQ(result.verdict.kind, RunVerdict::Kind::Damaged);
    EXPECT_EQ(result.warning, "변환했지만 원본의 손상된 곳 1군데를 건너뛰었습니다");
    EXPECT_EQ(ReadTextFile(Output()), "fake mp3");
}

TEST_F(FileSafety, WholeRunFillsTheBarWithoutAUsableTime) {
    // Some builds give no progress time for a file with cover art.
    const std::wstring input = Input(
        "out   Duration: 00:00:10.03, start: 0\\r\\n\ntouch\n"
        "out frame=    0 fps=0.0 q=0.0 size=       0KiB time=N/A bitrate=N/A speed=N/A\\r\n"
        "out frame=    1 fps=0.1 q=-0.0 Lsize=     167KiB time=00:00:00.00 "
        "bitrate=1.5kbits/s\\r\\n\n");
    const FileResult result = ConvertFile(input, display_);
    EXPECT_EQ(result.verdict.kind, RunVerdict::Kind::Whole);
    EXPECT_EQ(display_.events.back(), "position 10");
}

}  // namespace
