/*
 * Pins down, as exact strings, which ffmpeg.exe paths are tried and in what order, how a folder is
 * cut from a program path, and what the converter's messages say. The path functions take a code
 * page because a byte equal to a backslash can be the second half of a character. The tests call
 * free functions and share no state.
 */
#include <gtest/gtest.h>

#include "converter_contract.h"
#include "test_code_pages.h"

namespace {

using Paths = std::vector<std::string>;

TEST(ConverterCandidates, ProgramFolderThenAbsoluteSearchPathFolders) {
    const CodePage& page = TestCodePage::Western();
    EXPECT_EQ(ConverterCandidates(R"(C:\Velmora)",
                                  R"(C:\Windows\system32;;D:\Tools\;\\server\share\bin)", page),
              (Paths{R"(C:\Velmora\ffmpeg.exe)", R"(C:\Windows\system32\ffmpeg.exe)",
                     R"(D:\Tools\ffmpeg.exe)", R"(\\server\share\bin\ffmpeg.exe)"}));
    // The current folder, relative and drive-relative folders, and quoted entries
    // are never searched.
    EXPECT_EQ(ConverterCandidates(R"(C:\)", R"(.;bin;..\tools;C:tools;\tools;"C:\Quoted")", page),
              (Paths{R"(C:\ffmpeg.exe)"}));
    // An empty program folder gives no candidate, not a bare ffmpeg.exe.
    EXPECT_EQ(ConverterCandidates("", "", page), Paths{});
}

TEST(ConverterCandidates, JoinsAfterADoubleByteNameEndingInByte5C) {
    // U+30BD is 0x83 0x5C in code page 932: the folder does not end in '\'.
    const std::string folder = TestCodePage::Japanese().FromUtf8(R"(C:\ソ)");
    EXPECT_EQ(ConverterCandidates(folder, "", TestCodePage::Japanese()),
              Paths{folder + R"(\ffmpeg.exe)"});
}

TEST(ConverterCandidates, FolderOfAProgramPath) {
    const TestCodePage& japanese = TestCodePage::Japanese();
    EXPECT_EQ(FolderOf(R"(C:\Program Files\Velmora\Velmora.exe)", japanese),
              R"(C:\Program Files\Velmora)");
    // 表 is 0x95 0x5C in code page 932, so a bytewise search for the last backslash would cut
    // inside that character.
    EXPECT_EQ(FolderOf(japanese.FromUtf8(R"(C:\ソ\表.exe)"), japanese),
              japanese.FromUtf8(R"(C:\ソ)"));
    EXPECT_EQ(FolderOf("Velmora.exe", japanese), "");
}

TEST(ConverterMessages, ExitCodesAndTexts) {
    EXPECT_EQ(FormatExitCode(1), "1");
    // One below 0xC0000000 is still shown in decimal.
    EXPECT_EQ(FormatExitCode(0xBFFFFFFFu), "3221225471");
    EXPECT_EQ(FormatExitCode(0xC0000005u), "0xC0000005");
    EXPECT_EQ(FormatExitCode(0xC0000135u), "0xC0000135");
    EXPECT_EQ(ConverterFailedMessage(1, "C:\\a.wma: No such file or directory"),
              "변환하지 못했습니다 (종료 코드 1)\nC:\\a.wma: No such file or directory");
    // Without a reason the text ends after the code, with no newline.
    EXPECT_EQ(ConverterFailedMessage(0xC0000005u, ""),
              "변환하지 못했습니다 (종료 코드 0xC0000005)");
    EXPECT_EQ(ConverterNotStartedMessage(193), "ffmpeg.exe를 실행할 수 없습니다 (오류 코드 193)");
    EXPECT_EQ(PipeNotCreatedMessage(8),
              "ffmpeg.exe의 출력을 읽을 파이프를 만들 수 없습니다 (오류 코드 8)");
    EXPECT_EQ(ConverterNotFoundMessage(),
              "ffmpeg.exe를 찾을 수 없습니다. 프로그램과 같은 폴더나 PATH에 두십시오");
}

}  // namespace
