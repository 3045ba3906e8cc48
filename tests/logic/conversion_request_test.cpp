/*
 * Checks the two steps that prepare a conversion: MakeOutputFileName derives the .mp3 path from an
 * input path, and MakeConverterCommand puts both paths into one ffmpeg command line. Paths are
 * byte strings in a code page, while the refusals, thrown as ConversionRequestError, carry UTF-8
 * text. The name tests therefore convert their UTF-8 literals first, and the command tests work on
 * plain bytes.
 */
#include <gtest/gtest.h>

#include "conversion_request.h"
#include "test_code_pages.h"

namespace {

struct OutputNameCase {
    const char* input;  // UTF-8, written in the case's code page for the test
    const char* output;
    const TestCodePage* codePage;
};

const TestCodePage* const kKorean = &TestCodePage::Korean();
const TestCodePage* const kJapanese = &TestCodePage::Japanese();
const TestCodePage* const kWestern = &TestCodePage::Western();

// The instantiation prefix makes the parameterized suite "Paths/OutputFileName", so the plain
// TESTs below can use the same name without mixing fixtures in one suite.
class OutputFileName : public testing::TestWithParam<OutputNameCase> {};

TEST_P(OutputFileName, ReplacesOnlyTheFinalExtension) {
    const OutputNameCase& c = GetParam();
    const std::string input = c.codePage->FromUtf8(c.input);
    EXPECT_EQ(MakeOutputFileName(input, *c.codePage), c.codePage->FromUtf8(c.output)) << c.input;
}

// The Japanese rows fail if separators are sought byte by byte. In "ソ.表" the last byte is 0x5C, so
// the dot would seem to lie in a folder name and ".mp3" would be appended instead of replacing the
// extension.
INSTANTIATE_TEST_SUITE_P(
    Paths, OutputFileName,
    testing::Values(
        OutputNameCase{R"(C:\Music\song.wma)", R"(C:\Music\song.mp3)", kWestern},
        OutputNameCase{R"(C:\Music\SONG.WMA)", R"(C:\Music\SONG.mp3)", kWestern},
        OutputNameCase{R"(C:\Music\Song.Wma)", R"(C:\Music\Song.mp3)", kWestern},
        OutputNameCase{R"(C:\Music\live.2009.wma)", R"(C:\Music\live.2009.mp3)", kWestern},
        // The same text in a folder name is left alone.
        OutputNameCase{R"(C:\a.wma\b.wma)", R"(C:\a.wma\b.mp3)", kWestern},
        OutputNameCase{R"(C:\wma.wma\.wma.wma)", R"(C:\wma.wma\.wma.mp3)", kWestern},
        // No extension in the name: a dot in a folder does not count.
        OutputNameCase{R"(C:\my.music\track)", R"(C:\my.music\track.mp3)", kWestern},
        OutputNameCase{R"(C:\Music\track)", R"(C:\Music\track.mp3)", kWestern},
        OutputNameCase{R"(C:track.wma)", R"(C:track.mp3)", kWestern},
        OutputNameCase{R"(C:\My Music\a song .wma)", R"(C:\My Music\a song .mp3)", kWestern},
        OutputNameCase{R"(C:\음악\내 노래.wma)", R"(C:\음악\내 노래.mp3)", kKorean},
        OutputNameCase{R"(C:\음악.모음\노래)", R"(C:\음악.모음\노래.mp3)", kKorean},
        // U+30BD and U+8868 end in byte 0x5C ('\') in code page 932.
        OutputNameCase{R"(C:\曲\ソ.表)", R"(C:\曲\ソ.mp3)", kJapanese},
        OutputNameCase{R"(C:\曲.ソ\表)", R"(C:\曲.ソ\表.mp3)", kJapanese},
        OutputNameCase{R"(C:\ソ\表.wma)", R"(C:\ソ\表.mp3)", kJapanese}));

// The new extension is lower case, so "x.MP3" gives "x.mp3": different bytes, but the same file
// where names ignore case. The check must ignore case too, and the message shows the output's
// spelling for all three inputs.
TEST(OutputFileName, RefusesAnOutputThatIsTheInputFile) {
    for (const char* input : {R"(C:\Music\x.mp3)", R"(C:\Music\x.MP3)", R"(C:\Music\x.Mp3)"}) {
        try {
            MakeOutputFileName(input, TestCodePage::Western());
            ADD_FAILURE() << input << " was accepted";
        } catch (const ConversionRequestError& e) {
            EXPECT_STREQ(e.what(), R"(C:\Music\x.mp3: 출력 파일이 입력 파일과 같습니다)");
        }
    }
}

// The path goes in as Korean code page bytes but must come out of what() as UTF-8, so the refusal
// has to convert it before adding its own text.
TEST(OutputFileName, NamesAKoreanInputInTheRefusalAsUtf8) {
    const std::string input = TestCodePage::Korean().FromUtf8(R"(C:\음악\노래.MP3)");
    try {
        MakeOutputFileName(input, TestCodePage::Korean());
        FAIL();
    } catch (const ConversionRequestError& e) {
        EXPECT_STREQ(e.what(), R"(C:\음악\노래.mp3: 출력 파일이 입력 파일과 같습니다)");
    }
}

struct CommandCase {
    const char* input;
    const char* output;
    const char* command;
};

// No code page is passed here, so path bytes must be copied as they are, including the double
// blank inside a file name.
TEST(ConverterCommand, PutsEachPathInOnePairOfQuotesWithSingleBlanks) {
    const CommandCase cases[] = {
        {R"(C:\a.wma)", R"(C:\a.mp3)", R"(ffmpeg.exe -i "C:\a.wma" -ab 128k -y -f mp3 "C:\a.mp3")"},
        {R"(C:\My Music\a  b.wma)", R"(C:\My Music\a  b.mp3)",
         R"(ffmpeg.exe -i "C:\My Music\a  b.wma" -ab 128k -y -f mp3 "C:\My Music\a  b.mp3")"},
        {"C:\\\xC0\xBD\xBE\xC7\\\xB3\xEB\xB7\xA1.wma", "C:\\\xC0\xBD\xBE\xC7\\\xB3\xEB\xB7\xA1.mp3",
         "ffmpeg.exe -i \"C:\\\xC0\xBD\xBE\xC7\\\xB3\xEB\xB7\xA1.wma\" -ab 128k -y -f mp3 "
         "\"C:\\\xC0\xBD\xBE\xC7\\\xB3\xEB\xB7\xA1.mp3\""},
        // A trail byte 0x5C before the closing quote passes unchanged.
        {"C:\\\x83\x5C", "C:\\\x83\x5C.mp3",
         "ffmpeg.exe -i \"C:\\\x83\x5C\" -ab 128k -y -f mp3 \"C:\\\x83\x5C.mp3\""},
    };
    for (const CommandCase& c : cases) {
        EXPECT_EQ(MakeConverterCommand(c.input, c.output), c.command);
    }
}

// Each path has 3 + 250 + 4 = 257 characters; with 38 fixed ones the line has 552, so a 512-byte
// buffer would cut it.
TEST(ConverterCommand, HoldsTwoLongPathsWhole) {
    const std::string input = R"(C:\)" + std::string(250, 'i') + ".wma";
    const std::string output = R"(C:\)" + std::string(250, 'i') + ".mp3";
    const std::string command = MakeConverterCommand(input, output);
    EXPECT_GT(command.size(), 512u);
    EXPECT_EQ(command, "ffmpeg.exe -i \"" + input + "\" -ab 128k -y -f mp3 \"" + output + "\"");
}

TEST(ConverterCommand, RefusesALineAboveTheProcessLimit) {
    const size_t fixedLength = std::string(R"(ffmpeg.exe -i "" -ab 128k -y -f mp3 "")").size();
    const std::string input(16000, 'i');
    // Fills the line to exactly the limit, which is still accepted; one more character must throw.
    // The subtraction is unsigned, so the limit must be at least 16038 (38 fixed and 16000 input
    // characters).
    const std::string fits(kMaxCommandLineLength - fixedLength - input.size(), 'o');
    EXPECT_EQ(MakeConverterCommand(input, fits).size(), kMaxCommandLineLength);
    try {
        MakeConverterCommand(input, fits + "o");
        FAIL();
    } catch (const ConversionRequestError& e) {
        EXPECT_STREQ(e.what(), "경로가 너무 길어 변환할 수 없습니다");
    }
}

}  // namespace
