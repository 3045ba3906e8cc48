/*
 * Checks how an input path becomes the path of the MP3 and then the converter's command line,
 * working on strings alone. MakeOutputFileName gets a comparer that tells whether two names mean
 * the same file, and the comparers below let each test choose that answer. MakeConverterCommand
 * sets two finished paths into a fixed row of options. Both refuse by throwing
 * ConversionRequestError, whose Korean text is compared literally, so new wording has to be
 * entered here as well.
 */
#include <gtest/gtest.h>

#include <string>
#include <utility>
#include <vector>

#include "conversion_request.h"

namespace {

// Names as a file system that ignores the case of ASCII letters compares them.
bool SameIgnoringAsciiCase(std::wstring_view a, std::wstring_view b) {
    // Besides deciding early, this keeps b[i] in range in the loop below, which counts by the
    // length of a.
    if (a.size() != b.size()) return false;
    // Only a to z are folded, so L'm' becomes L'M' while Korean letters and accented ones must
    // match exactly.
    const auto upper = [](wchar_t c) { return c >= L'a' && c <= L'z' ? c - L'a' + L'A' : c; };
    for (size_t i = 0; i < a.size(); ++i) {
        if (upper(a[i]) != upper(b[i])) return false;
    }
    return true;
}

bool SameExactly(std::wstring_view a, std::wstring_view b) { return a == b; }

// These two ignore their arguments, so a result that follows them can't come from a text
// comparison inside MakeOutputFileName.
bool NeverSame(std::wstring_view, std::wstring_view) { return false; }
bool AlwaysSame(std::wstring_view, std::wstring_view) { return true; }

// Filled by RecordingComparer and shared by the whole file, so a test has to clear it before
// counting calls. It holds copies, because the views passed in need not outlive the call.
std::vector<std::pair<std::wstring, std::wstring>> comparedNames;
bool RecordingComparer(std::wstring_view a, std::wstring_view b) {
    comparedNames.emplace_back(a, b);
    // "Different files" lets MakeOutputFileName go on and return the name instead of throwing.
    return false;
}

struct OutputNameCase {
    const wchar_t* input;
    const wchar_t* output;
};

class OutputFileName : public testing::TestWithParam<OutputNameCase> {};

TEST_P(OutputFileName, ReplacesOnlyTheFinalExtension) {
    const OutputNameCase& c = GetParam();
    EXPECT_EQ(MakeOutputFileName(c.input, SameIgnoringAsciiCase), c.output);
}

// The extension starts at the last dot behind the last separator, where a backslash, a slash and a
// drive's colon are all covered. In C:\my.music\track the only dot lies before the last backslash,
// so .mp3 is appended. The rows with ソ and 表 matter because the second byte of both in code page
// 932 equals a backslash: a search by bytes would split the name there.
INSTANTIATE_TEST_SUITE_P(
    Paths, OutputFileName,
    testing::Values(OutputNameCase{LR"(C:\Music\song.wma)", LR"(C:\Music\song.mp3)"},
                    OutputNameCase{LR"(C:\Music\SONG.WMA)", LR"(C:\Music\SONG.mp3)"},
                    OutputNameCase{LR"(C:\Music\Song.Wma)", LR"(C:\Music\Song.mp3)"},
                    OutputNameCase{LR"(C:\Music\live.2009.wma)", LR"(C:\Music\live.2009.mp3)"},
                    // The same text in a folder name is left alone.
                    OutputNameCase{LR"(C:\a.wma\b.wma)", LR"(C:\a.wma\b.mp3)"},
                    OutputNameCase{LR"(C:\wma.wma\.wma.wma)", LR"(C:\wma.wma\.wma.mp3)"},
                    OutputNameCase{LR"(C:/a.wma/b.wma)", LR"(C:/a.wma/b.mp3)"},
                    // No extension in the name: a dot in a folder does not count.
                    OutputNameCase{LR"(C:\my.music\track)", LR"(C:\my.music\track.mp3)"},
                    OutputNameCase{LR"(C:\my.music/track)", LR"(C:\my.music/track.mp3)"},
                    OutputNameCase{LR"(C:\Music\track)", LR"(C:\Music\track.mp3)"},
                    OutputNameCase{LR"(C:track.wma)", LR"(C:track.mp3)"},
                    OutputNameCase{LR"(C:\My Music\a song .wma)", LR"(C:\My Music\a song .mp3)"},
                    OutputNameCase{LR"(C:\음악\내 노래.wma)", LR"(C:\음악\내 노래.mp3)"},
                    OutputNameCase{LR"(C:\음악.모음\노래)", LR"(C:\음악.모음\노래.mp3)"},
                    OutputNameCase{LR"(C:\曲\ソ.表)", LR"(C:\曲\ソ.mp3)"},
                    OutputNameCase{LR"(C:\曲.ソ\表)", LR"(C:\曲.ソ\表.mp3)"},
                    // Outside the BMP: a surrogate pair on Windows.
                    OutputNameCase{LR"(C:\음악\🎵.wma)", LR"(C:\음악\🎵.mp3)"},
                    OutputNameCase{LR"(C:\🎵.앨범\노래)", LR"(C:\🎵.앨범\노래.mp3)"}));

TEST(OutputFileName, AsksTheFileSystemsComparerAboutOutputAndInput) {
    comparedNames.clear();
    EXPECT_EQ(MakeOutputFileName(LR"(C:\Music\x.MP3)", RecordingComparer), LR"(C:\Music\x.mp3)");
    // An ASSERT, since reading element 0 of an empty list below would be undefined.
    ASSERT_EQ(comparedNames.size(), 1u);
    // The order is part of the check: output first, input second.
    EXPECT_EQ(comparedNames[0].first, LR"(C:\Music\x.mp3)");
    EXPECT_EQ(comparedNames[0].second, LR"(C:\Music\x.MP3)");

    // The comparer alone decides: a case-sensitive one lets ".MP3" through,
    // and a name it calls the same is refused even where the text differs.
    EXPECT_EQ(MakeOutputFileName(LR"(C:\Music\x.MP3)", SameExactly), LR"(C:\Music\x.mp3)");
    EXPECT_EQ(MakeOutputFileName(LR"(C:\Music\x.mp3)", NeverSame), LR"(C:\Music\x.mp3)");
    EXPECT_THROW(MakeOutputFileName(LR"(C:\Music\x.wma)", AlwaysSame), ConversionRequestError);
}

TEST(OutputFileName, RefusesAnOutputThatIsTheInputFile) {
    for (const wchar_t* input : {LR"(C:\Music\x.mp3)", LR"(C:\Music\x.MP3)", LR"(C:\Music\x.Mp3)",
                                 LR"(C:\음악\노래.MP3)"}) {
        // EXPECT_THROW would check only the type; catching the exception by hand lets the test
        // compare its text too.
        try {
            MakeOutputFileName(input, SameIgnoringAsciiCase);
            ADD_FAILURE() << "accepted";
        } catch (const ConversionRequestError& e) {
            // The file is named by whoever shows the message, once.
            EXPECT_STREQ(e.what(),
                         "이미 MP3 파일이라 변환하지 않았습니다. .wma 파일을 고르십시오.");
        }
    }
}

TEST(ConverterCommand, PutsEachPathInOnePairOfQuotesWithSingleBlanks) {
    // The two blanks inside "a  b" must survive, while options are parted by one. The last row
    // writes to a .tmp name, from which ffmpeg could not tell the format, so -f mp3 has to name
    // it.
    const struct {
        const wchar_t* input;
        const wchar_t* output;
        const wchar_t* command;
    } cases[] = {
        {LR"(C:\a.wma)", LR"(C:\a.mp3)",
         LR"(ffmpeg.exe -i "C:\a.wma" -vn -id3v2_version 0 -threads 1 -ab 128k -y -f mp3 "C:\a.mp3")"},
        {LR"(C:\My Music\a  b.wma)", LR"(C:\My Music\a  b.mp3)",
         LR"(ffmpeg.exe -i "C:\My Music\a  b.wma" -vn -id3v2_version 0 -threads 1 -ab 128k -y -f mp3 )"
         LR"("C:\My Music\a  b.mp3")"},
        {LR"(C:\음악\🎵.wma)", LR"(C:\음악\🎵.mp3)",
         LR"(ffmpeg.exe -i "C:\음악\🎵.wma" -vn -id3v2_version 0 -threads 1 -ab 128k -y -f mp3 )"
         LR"("C:\음악\🎵.mp3")"},
        {LR"(\\?\C:\음악\긴 이름.wma)", LR"(\\?\C:\음악\~velmora-1-0123456789abcdef.tmp)",
         LR"(ffmpeg.exe -i "\\?\C:\음악\긴 이름.wma" -vn -id3v2_version 0 -threads 1 -ab 128k -y -f mp3 )"
         LR"("\\?\C:\음악\~velmora-1-0123456789abcdef.tmp")"},
    };
    for (const auto& c : cases) {
        EXPECT_EQ(MakeConverterCommand(c.input, c.output), c.command);
    }
}

TEST(ConverterCommand, HoldsTwoLongPathsWhole) {
    // Each path has 3 + 250 + 4 = 257 characters, so the line exceeds 514 and would not fit a
    // buffer made for one Windows path of 260.
    const std::wstring input = LR"(C:\)" + std::wstring(250, L'음') + L".wma";
    const std::wstring output = LR"(C:\)" + std::wstring(250, L'음') + L".mp3";
    EXPECT_EQ(MakeConverterCommand(input, output),
              L"ffmpeg.exe -i \"" + input +
                  L"\" -vn -id3v2_version 0 -threads 1 -ab 128k -y -f mp3 \"" + output + L"\"");
}

TEST(ConverterCommand, RefusesALineAboveTheProcessLimitInCharacters) {
    // The line with both paths empty: 70 characters, quotes included. It has to follow any change
    // to the options, or the sums below are off.
    const size_t fixedLength =
        std::wstring(LR"(ffmpeg.exe -i "" -vn -id3v2_version 0 -threads 1 -ab 128k -y -f mp3 "")")
            .size();
    // Korean letters are one character each but three bytes in UTF-8: the limit
    // counts characters.
    const std::wstring input(16000, L'음');
    // Fills exactly what the limit leaves after 70 fixed characters and 16000 of input.
    const std::wstring fits(kMaxCommandLineLength - fixedLength - input.size(), L'o');
    // A line of exactly the maximum length is still accepted; the next call adds one character and
    // must throw.
    EXPECT_EQ(MakeConverterCommand(input, fits).size(), kMaxCommandLineLength);
    try {
        MakeConverterCommand(input, fits + L"o");
        ADD_FAILURE() << "accepted one character over";
    } catch (const ConversionRequestError& e) {
        EXPECT_STREQ(e.what(), "경로가 너무 길어 변환할 수 없습니다.");
    }
}

}  // namespace
