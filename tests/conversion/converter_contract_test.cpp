/*
 * Checks where ffmpeg.exe is looked for and what the user reads when it is missing, can't be
 * started or fails. ConverterCandidates turns the program's folder and a PATH-like string into an
 * ordered list of full paths, and the table compares that list whole, so order counts. The
 * messages are compared literally, exit codes and line breaks included.
 */
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "converter_contract.h"
#include "path_text.h"

namespace {

using Paths = std::vector<std::wstring>;

// One row: the two inputs and the full list expected from them. The name serves only to label the
// test.
struct CandidatesCase {
    const char* name;
    std::wstring programFolder;
    std::wstring searchPath;
    Paths candidates;
};

// GoogleTest finds this through the type's namespace; without it a failing row would be printed as
// raw bytes.
void PrintTo(const CandidatesCase& c, std::ostream* out) { *out << c.name; }

class ConverterCandidatesTable : public testing::TestWithParam<CandidatesCase> {};

TEST_P(ConverterCandidatesTable, ProgramFolderThenAbsoluteSearchPathFolders) {
    const CandidatesCase& c = GetParam();
    EXPECT_EQ(ConverterCandidates(c.programFolder, c.searchPath), c.candidates);
}

const CandidatesCase kCandidatesCases[] = {
    {"in order",
     LR"(C:\Velmora)",
     LR"(C:\Windows\system32;;D:\Tools\;\\server\share\bin)",
     {LR"(C:\Velmora\ffmpeg.exe)", LR"(C:\Windows\system32\ffmpeg.exe)", LR"(D:\Tools\ffmpeg.exe)",
      LR"(\\server\share\bin\ffmpeg.exe)"}},
    // The current folder, relative and drive-relative folders, and quoted
    // entries are never searched.
    {"only absolute folders",
     LR"(C:\)",
     LR"(.;bin;..\tools;C:tools;\tools;"C:\Quoted")",
     {LR"(C:\ffmpeg.exe)"}},
    {"nothing", L"", L"", {}},
    {"relative program folder", L"Velmora", LR"(C:\Tools)", {LR"(C:\Tools\ffmpeg.exe)"}},
    {"forward slashes",
     L"C:/Velmora",
     L"D:/Tools/",
     {L"C:/Velmora\\ffmpeg.exe", L"D:/Tools/ffmpeg.exe"}},
    {"trailing separator", L"", LR"(C:\Tools;)", {LR"(C:\Tools\ffmpeg.exe)"}},
    {"non-ASCII folders",
     LR"(C:\음악 도구\🎵)",
     LR"(D:\ソ;E:\Beyoncé)",
     {LR"(C:\음악 도구\🎵\ffmpeg.exe)", LR"(D:\ソ\ffmpeg.exe)", LR"(E:\Beyoncé\ffmpeg.exe)"}},
    // A program at a drive's root: its folder is "D:\", still a full path.
    {"program at a drive root", FolderOf(LR"(D:\Velmora.exe)"), L"", {LR"(D:\ffmpeg.exe)"}},
    {"program at a drive root with slash", FolderOf(L"D:/Velmora.exe"), L"", {L"D:/ffmpeg.exe"}},
};

// GoogleTest accepts only letters, digits and underscores here and wants unique names: "in order"
// becomes in_order, so two rows must not differ in punctuation alone.
std::string CaseName(const testing::TestParamInfo<CandidatesCase>& info) {
    std::string name = info.param.name;
    for (char& ch : name) {
        // isalnum is undefined for negative values, which a plain char can hold.
        if (!isalnum(static_cast<unsigned char>(ch))) ch = '_';
    }
    return name;
}

INSTANTIATE_TEST_SUITE_P(Folders, ConverterCandidatesTable, testing::ValuesIn(kCandidatesCases),
                         CaseName);

TEST(ConverterMessages, ExitCodesAndTexts) {
    EXPECT_EQ(FormatExitCode(0), "0");
    EXPECT_EQ(FormatExitCode(1), "1");
    // The last code shown in decimal; from 0xC0000000 on, where Windows keeps its error statuses
    // such as access violations, codes appear in hexadecimal.
    EXPECT_EQ(FormatExitCode(0xBFFFFFFFu), "3221225471");
    EXPECT_EQ(FormatExitCode(0xC0000000u), "0xC0000000");
    EXPECT_EQ(FormatExitCode(0xC0000005u), "0xC0000005");
    EXPECT_EQ(FormatExitCode(0xC0000135u), "0xC0000135");
    EXPECT_EQ(FormatExitCode(0xFFFFFFFFu), "0xFFFFFFFF");
    EXPECT_EQ(ConverterFailedMessage(1, "C:\\a.wma: No such file or directory"),
              "변환하지 못했습니다 (종료 코드 1).\nC:\\a.wma: No such file or directory");
    EXPECT_EQ(ConverterFailedMessage(1, "first\nsecond"),
              "변환하지 못했습니다 (종료 코드 1).\nfirst\nsecond");
    // With no converter text the message ends after the period, without a trailing line break.
    EXPECT_EQ(ConverterFailedMessage(0xC0000005u, ""),
              "변환하지 못했습니다 (종료 코드 0xC0000005).");
    EXPECT_EQ(ConverterNotStartedMessage(193), "ffmpeg.exe를 실행할 수 없습니다 (오류 코드 193).");
    EXPECT_EQ(PipeNotCreatedMessage(8),
              "ffmpeg.exe의 출력을 읽을 파이프를 만들 수 없습니다 (오류 코드 8).");
    EXPECT_EQ(ConverterNotFoundMessage(),
              "ffmpeg.exe를 찾을 수 없습니다. Velmora.exe와 같은 폴더나 PATH에 있는 폴더에 "
              "두십시오.");
}

TEST(ConverterMessages, NotFoundIsARunErrorWithItsMessage) {
    try {
        // Caught below by its base class, as a caller that handles run errors in general would do.
        throw ConverterNotFoundError();
    } catch (const ConverterRunError& e) {
        EXPECT_EQ(e.what(), ConverterNotFoundMessage());
    }
}

}  // namespace
