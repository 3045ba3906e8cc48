/*
 * Pins the exact Korean text that FailedRunMessage builds from a failed converter run: its exit
 * code, the output lines that are left, a protection line noticed earlier, and the input and
 * output paths. A table of single lines drives a parameterised test, and two later tests walk the
 * same table to check what its expected messages have in common. The tests between them pass
 * several lines, or none, to settle which reason wins, which line is quoted and what remains when
 * no reason is known. Known and NoDecoder assemble the expected texts, so a change in how a quote
 * is attached is made in one place.
 */
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "conversion_messages.h"
#include "converter_contract.h"
#include "failure_reasons.h"

namespace {

// The two paths differ only in their extension, so a line such as "<path>: Permission denied" must
// be matched against the whole path to tell input from output. The space and the Korean letters
// make sure that a path is not cut at the first blank or non-ASCII byte.
const ConverterPaths kPaths{"C:\\음악 도구\\곡\\깨진.wma", "C:\\음악 도구\\곡\\깨진.mp3"};

// The expected sentences are written out here, so a change of wording shows up as a failing test.
// They must stay defined above kLineCases, whose initialiser reads them: objects of one source
// file are initialised in the order of their definitions. Each ends in a single period, which
// Known takes off.
const std::string kNotWma = "WMA 파일이 아니거나 손상된 파일입니다.";
const std::string kInputNotFound = "원본 파일을 찾을 수 없습니다.";
// The same "No such file or directory" means something else for the .mp3 path: the output is yet
// to be created, so what is missing is its folder.
const std::string kFolderNotFound = "MP3를 저장할 폴더를 찾을 수 없습니다.";
const std::string kInputDenied =
    "원본 파일을 읽을 수 없습니다. 읽을 권한이 없거나 다른 프로그램이 파일을 사용하고 있습니다.";
// Adjacent literals are joined without anything between them, so the blank at the end of the first
// one is part of the sentence.
const std::string kOutputDenied =
    "MP3 파일을 저장할 수 없습니다. 그 폴더에 쓰기 권한이 없거나 다른 프로그램이 파일을 사용하고 "
    "있습니다.";
const std::string kTooDamaged = "원본 파일이 너무 많이 손상되어 변환할 수 없습니다.";

// Takes the name as the user is to see it. The table expects "WMA Lossless" for the codec
// wmalossless, but a codec without such a name, like mp3float, as the converter spells it. A name
// that is no plain word does not go through here; its row spells out a sentence without a name.
std::string NoDecoder(const std::string& format) {
    return "이 ffmpeg.exe에는 " + format +
           " 디코더가 없습니다. 이 형식을 변환할 수 있는 ffmpeg.exe를 Velmora.exe와 같은 폴더에 "
           "두십시오.";
}

// The Korean reason with the converter's words at the end of its last
// sentence, before the period.
std::string Known(const std::string& korean, const std::string& quote) {
    // Drops exactly one byte, so the sentence has to end in an ASCII period; any other ending
    // would lose part of a UTF-8 character. With kInputNotFound and "No such file or directory"
    // the result ends "없습니다\n(ffmpeg.exe: No such file or directory).", the period now standing
    // behind the bracket.
    return korean.substr(0, korean.size() - 1) + "\n(ffmpeg.exe: " + quote + ").";
}

struct LineCase {
    // Shown when a case fails and turned into the test's name by CaseName, so two rows must still
    // differ once their punctuation has become underscores.
    const char* name;
    std::string line;  // the converter's, as the reader gives it
    // The whole message, compared byte for byte, with the exit code 1 written into it where the
    // reason is unknown.
    std::string message;
};

// GoogleTest finds this overload through the namespace of LineCase. Without it a failing case
// would be printed as the raw bytes of the struct.
void PrintTo(const LineCase& c, std::ostream* out) { *out << c.name; }

// Lines of real builds (tests/converter-text, tests/conversion/fixtures/
// converter-runs), with this test's paths.
const LineCase kLineCases[] = {
    {"not a WMA, up to 5.1",
     "C:\\음악 도구\\곡\\깨진.wma: Invalid data found when processing input",
     Known(kNotWma, "Invalid data found when processing input")},
    {"not a WMA, from 7.1",
     "[in#0 @ 020a1580] Error opening input: Invalid data found when processing input",
     Known(kNotWma, "Error opening input: Invalid data found when processing input")},
    {"damaged packet",
     "[aist#0:0/wmav2 @ 01ee1d40] [dec:wmav2 @ 01f1c400] Error submitting packet to decoder: "
     "Invalid data found when processing input",
     Known(kNotWma,
           "Error submitting packet to decoder: Invalid data found when processing "
           "input")},
    {"too damaged", "[aist#0:0/wmav2 @ 01ee1d40] Decode error rate 1 exceeds maximum 0.666667",
     Known(kTooDamaged, "Decode error rate 1 exceeds maximum 0.666667")},
    {"disk full, old build", "av_interleaved_write_frame(): No space left on device",
     Known(DiskFullMessage(), "av_interleaved_write_frame(): No space left on device")},
    {"disk full, current build",
     "[out#0/mp3 @ 020a2ac0] Error writing trailer: No space left on device",
     Known(DiskFullMessage(), "Error writing trailer: No space left on device")},
    {"input missing, up to 5.1", "C:\\음악 도구\\곡\\깨진.wma: No such file or directory",
     Known(kInputNotFound, "No such file or directory")},
    {"input missing, from 7.1", "[in#0 @ 01251540] Error opening input: No such file or directory",
     Known(kInputNotFound, "Error opening input: No such file or directory")},
    {"output folder missing", "C:\\음악 도구\\곡\\깨진.mp3: No such file or directory",
     Known(kFolderNotFound, "No such file or directory")},
    {"input held", "C:\\음악 도구\\곡\\깨진.wma: Permission denied",
     Known(kInputDenied, "Permission denied")},
    {"input held, from 7.1", "[in#0 @ 01251580] Error opening input: Permission denied",
     Known(kInputDenied, "Error opening input: Permission denied")},
    {"output held", "C:\\음악 도구\\곡\\깨진.mp3: Permission denied",
     Known(kOutputDenied, "Permission denied")},
    // The path inside the line, not in front: quoted as it is, where no
    // other line says it without.
    {"output held, from 7.1",
     "[out#0/mp3 @ 01252bc0] Error opening output C:\\음악 도구\\곡\\깨진.mp3: Permission denied",
     Known(kOutputDenied, "Error opening output C:\\음악 도구\\곡\\깨진.mp3: Permission denied")},
    {"access denied to what", "av_interleaved_write_frame(): Permission denied",
     Known("파일에 접근할 수 없습니다. 권한이 없거나 다른 프로그램이 파일을 사용하고 있습니다.",
           "av_interleaved_write_frame(): Permission denied")},
    {"WMA Lossless missing, 5.1", "Decoder (codec wmalossless) not found for input stream #0:0",
     Known(NoDecoder("WMA Lossless"),
           "Decoder (codec wmalossless) not found for input stream #0:0")},
    {"WMA Lossless missing, from 7.1",
     "[aist#0:0/wmalossless @ 020a2380] Decoding requested, but no decoder found for: wmalossless",
     Known(NoDecoder("WMA Lossless"), "Decoding requested, but no decoder found for: wmalossless")},
    {"WMA Voice missing",
     "[aist#0:0/wmavoice @ 01252740] Decoding requested, but no decoder found for: wmavoice",
     Known(NoDecoder("WMA Voice"), "Decoding requested, but no decoder found for: wmavoice")},
    {"WMA Pro missing", "Decoder (codec wmapro) not found for input stream #0:0",
     Known(NoDecoder("WMA Pro"), "Decoder (codec wmapro) not found for input stream #0:0")},
    {"another decoder missing", "Decoding requested, but no decoder found for: mp3float",
     Known(NoDecoder("mp3float"), "Decoding requested, but no decoder found for: mp3float")},
    {"a decoder name that is no word",
     "Decoding requested, but no decoder found for: <a href=\"x\">",
     Known("이 ffmpeg.exe에는 이 파일 형식의 디코더가 없습니다. 이 형식을 변환할 수 있는 "
           "ffmpeg.exe를 Velmora.exe와 같은 폴더에 두십시오.",
           "Decoding requested, but no decoder found for: <a href=\"x\">")},
    {"protected", "[in#0 @ 01241840] DRM protected stream detected, decoding will likely fail!",
     Known(ProtectedInputMessage(), "DRM protected stream detected, decoding will likely fail!")},
    // A reason the table does not know keeps the converter's words.
    {"unknown", "C:\\음악 도구\\곡\\깨진.wma: Invalid argument",
     "변환하지 못했습니다 (종료 코드 1).\nInvalid argument"},
    {"unknown with a log prefix", "[in#0 @ 020a1580] C:\\음악 도구\\곡\\깨진.wma: Invalid argument",
     "변환하지 못했습니다 (종료 코드 1).\n[in#0 @ 020a1580] Invalid argument"},
    {"an error text inside a name is none", "Error opening input file C:\\Permission denied.wma.",
     "변환하지 못했습니다 (종료 코드 1).\nError opening input file C:\\Permission denied.wma."},
};

class FailureReasonOfALine : public testing::TestWithParam<LineCase> {};

TEST_P(FailureReasonOfALine, IsToldInKoreanWithTheConvertersLine) {
    // One line alone has to be enough for the reason. The empty third argument means that no
    // protection line was noticed earlier, so the protected row is recognised from the line
    // itself.
    EXPECT_EQ(FailedRunMessage(1, {GetParam().line}, "", kPaths), GetParam().message);
}

// GoogleTest accepts only letters, digits and underscores in a parameterised test's name and
// refuses duplicates. "not a WMA, up to 5.1" becomes "not_a_WMA__up_to_5_1".
std::string CaseName(const testing::TestParamInfo<LineCase>& info) {
    std::string name = info.param.name;
    for (char& ch : name) {
        // isalnum is undefined for negative values, which a plain char can hold for bytes above
        // 0x7F, hence the cast.
        if (!isalnum(static_cast<unsigned char>(ch))) ch = '_';
    }
    return name;
}

INSTANTIATE_TEST_SUITE_P(Lines, FailureReasonOfALine, testing::ValuesIn(kLineCases), CaseName);

// Each run holds more than one candidate, and the expected message shows which one is told. The
// exit code, 1 or 234, appears in none of them, because a known reason replaces it.
TEST(FailureReasons, TheStrongestReasonOfARunWins) {
    // A full disk ends a run whose decoder complained before.
    EXPECT_EQ(FailedRunMessage(1,
                               {"Error while decoding stream #0:0: Invalid data found when "
                                "processing input",
                                "av_interleaved_write_frame(): No space left on device",
                                "Error writing trailer of C:\\음악 도구\\곡\\깨진.mp3: No space "
                                "left on device",
                                "Conversion failed!"},
                               "", kPaths),
              Known(DiskFullMessage(), "av_interleaved_write_frame(): No space left on device"));
    // The decoder's absence, not the output it then could not open.
    EXPECT_EQ(FailedRunMessage(234,
                               {"[aist#0:0/wmalossless @ 020a2380] Decoding requested, but no "
                                "decoder found for: wmalossless",
                                "Error opening output file C:\\음악 도구\\곡\\깨진.mp3.",
                                "Error opening output files: Invalid argument"},
                               "", kPaths),
              Known(NoDecoder("WMA Lossless"),
                    "Decoding requested, but no decoder found for: wmalossless"));
    // A protected input, noticed long before the lines that are left.
    EXPECT_EQ(FailedRunMessage(
                  1, {"[aist#0:0/wmav2 @ 01ee1d40] Decode error rate 1 exceeds maximum 0.666667"},
                  "DRM protected stream detected, decoding will likely fail!", kPaths),
              Known(ProtectedInputMessage(),
                    "DRM protected stream detected, decoding will likely fail!"));
}

TEST(FailureReasons, AQuoteNamesNoFileWhereALineWithoutOneSaysTheSame) {
    // The first and the last line both say "Permission denied". The last is quoted although it
    // comes later, since it carries no path, while the reason still has to speak of the output and
    // not the input. The middle line gives no cause at all.
    EXPECT_EQ(FailedRunMessage(243,
                               {"[out#0/mp3 @ 01252bc0] Error opening output C:\\음악 "
                                "도구\\곡\\깨진.mp3: Permission denied",
                                "Error opening output file C:\\음악 도구\\곡\\깨진.mp3.",
                                "Error opening output files: Permission denied"},
                               "", kPaths),
              Known(kOutputDenied, "Error opening output files: Permission denied"));
}

// Unlike the quote of a known reason, these lines keep their log prefix, such as "[in#0 @
// 020a1580]". In "the last three", six lines lose the closing "Conversion failed!" and then the
// two oldest, which leaves three, four and five. The closing words are kept only when nothing else
// was said.
TEST(FailureReasons, UnknownReasonsKeepTheLastLinesThatSayWhy) {
    const struct {
        const char* name;
        std::vector<std::string> lines;
        std::string message;
    } cases[] = {
        {"closing words left out",
         {"[in#0 @ 020a1580] Error opening input: Invalid argument",
          "Error opening input file C:\\음악 도구\\곡\\깨진.wma.",
          "Error opening input files: Invalid argument", "Conversion failed!"},
         "변환하지 못했습니다 (종료 코드 234).\n[in#0 @ 020a1580] Error opening input: Invalid "
         "argument\nError opening input files: Invalid argument"},
        {"the last three",
         {"one", "two", "three", "four", "five", "Conversion failed!"},
         "변환하지 못했습니다 (종료 코드 234).\nthree\nfour\nfive"},
        {"closing words alone",
         {"Conversion failed!"},
         "변환하지 못했습니다 (종료 코드 234).\nConversion failed!"},
        {"nothing said", {}, "변환하지 못했습니다 (종료 코드 234)."},
    };
    for (const auto& c : cases)
        EXPECT_EQ(FailedRunMessage(234, c.lines, "", kPaths), c.message) << c.name;
    // A code like this one is shown in hexadecimal, the form in which Windows status codes are
    // known, while 234 above stays decimal.
    EXPECT_EQ(FailedRunMessage(0xC0000005u, {}, "", kPaths),
              "변환하지 못했습니다 (종료 코드 0xC0000005).");
    // Ended from outside, as Task Manager ends a program, before it said why.
    EXPECT_EQ(FailedRunMessage(1, {}, "", kPaths),
              "ffmpeg.exe가 MP3를 다 만들기 전에 종료되었습니다. 다른 프로그램이 ffmpeg.exe를 "
              "종료했을 수 있습니다. 다시 변환하십시오 (종료 코드 1).");
    // The wording for a converter ended from outside needs both the exit code 1 and no output. A
    // single line, even the closing words, brings back the general message.
    EXPECT_EQ(FailedRunMessage(1, {"Conversion failed!"}, "", kPaths),
              "변환하지 못했습니다 (종료 코드 1).\nConversion failed!");
}

// An illegal instruction: the converter was built for a newer processor
// than this PC's. Its reason stands alone, whatever the converter printed
// before it stopped, and the user is told what to do, not a code.
TEST(FailureReasons, AConverterTheProcessorCannotRunIsToldWhatToDoInsteadOfACode) {
    // The third entry would give the reason kNotWma under another exit code, so it shows that the
    // code is judged before the lines are.
    const std::vector<std::vector<std::string>> printed = {
        {},
        {"ffmpeg version 9.0.2 Copyright (c) 2000-2026 the FFmpeg developers"},
        {"[in#0 @ 020a1580] Error opening input: Invalid data found when processing input"},
    };
    for (const auto& lines : printed) {
        const std::string message = FailedRunMessage(0xC000001Du, lines, "", kPaths);
        EXPECT_EQ(message, UnsupportedProcessorMessage());
    }
    // The earlier protection line outranks the printed lines in TheStrongestReasonOfARunWins, but
    // it too gives way to this exit code.
    EXPECT_EQ(FailedRunMessage(0xC000001Du, {}, "WMDRM protected stream detected", kPaths),
              UnsupportedProcessorMessage());
    // The comparisons above hold for whatever text the function returns, so the text itself is
    // examined here: how it begins, that it names SSE2, and that no exit code is in it.
    const std::string message = UnsupportedProcessorMessage();
    // rfind with position 0 can match only at the start, so this tests for a prefix without
    // searching the rest.
    EXPECT_EQ(message.rfind("이 PC의 프로세서에서는 ffmpeg.exe를 실행할 수 없습니다", 0), 0u);
    EXPECT_NE(message.find("SSE2"), std::string::npos);
    EXPECT_EQ(message.find("0xC000001D"), std::string::npos);
    EXPECT_EQ(message.find("종료 코드"), std::string::npos);
}

// With both paths empty there is nothing to recognise in front of the reason, so "C:\\a.wma: "
// stays in the quote. The reason is still found, as it depends on the converter's words and not on
// the path.
TEST(FailureReasons, WithoutPathsLinesAreQuotedAsTheyAre) {
    EXPECT_EQ(FailedRunMessage(1, {"C:\\a.wma: Invalid data found when processing input"}, "", {}),
              Known(kNotWma, "C:\\a.wma: Invalid data found when processing input"));
    EXPECT_EQ(FailedRunMessage(1, {"C:\\a.wma: Invalid argument"}, "", {}),
              "변환하지 못했습니다 (종료 코드 1).\nC:\\a.wma: Invalid argument");
}

TEST(FailureReasons, NoMessageNamesTheFile) {
    // Reads the expected messages of the table; FailureReasonOfALine is what ties them to the real
    // ones.
    for (const LineCase& c : kLineCases) {
        // The one row whose path stands inside the line and is quoted with it.
        if (c.message.find("Error opening output C:") != std::string::npos) continue;
        // The word is in the names of both the input and the output, so one search covers the two.
        EXPECT_EQ(c.message.find("깨진"), std::string::npos) << c.name;
    }
}

// Each message ends its last sentence as it ends the others, so that it reads
// right alone in a box, with a notice after it, and as one line of a report.
TEST(FailureReasons, EveryMessageEndsItsLastSentenceWithAPeriod) {
    for (const LineCase& c : kLineCases) {
        if (c.message.rfind("변환하지 못했습니다", 0) == 0) continue;  // the converter's words last
        EXPECT_EQ(c.message.back(), '.') << c.name;
    }
    // The braced list takes its element type from its entries, so each must be a std::string.
    // Functions with a choice to make appear once for several outcomes, such as
    // ExitCodeUnreadableMessage with and without the system's own text.
    for (const std::string& message : {ProtectedInputMessage(),
                                       NoOutputMessage(),
                                       DiskFullMessage(),
                                       OutputIsFolderMessage(),
                                       InputInUseMessage(),
                                       UnsupportedProcessorMessage(),
                                       UnfinishedRunMessage(),
                                       ConverterNotFoundMessage(),
                                       AlreadyMp3Message(),
                                       PathTooLongMessage(),
                                       NotWmaMessage(FileKind::Empty),
                                       NotWmaMessage(FileKind::Mp3),
                                       NotWmaMessage(FileKind::Other),
                                       ConverterNotStartedMessage(2),
                                       PipeNotCreatedMessage(8),
                                       ExitCodeUnreadableMessage("", 6),
                                       ExitCodeUnreadableMessage("핸들이 잘못되었습니다", 6),
                                       ConverterFailedMessage(1, ""),
                                       DamagedWarning(2),
                                       ShortWarning(180000, 72000, true),
                                       TooShortToKeepWarning(5000, 400)}) {
        // Must come first and must be an ASSERT: the checks below read the last two bytes, and an
        // EXPECT would go on to index a shorter string out of range.
        ASSERT_GE(message.size(), 2u);
        EXPECT_EQ(message.back(), '.') << message;
        EXPECT_NE(message[message.size() - 2], '.') << message;
        EXPECT_EQ(message.find(".."), std::string::npos) << message;
        // A sentence before a line break has its period too.
        for (size_t at = message.find('\n'); at != std::string::npos;
             at = message.find('\n', at + 1))
            EXPECT_EQ(message[at - 1], '.') << message;
    }
}

}  // namespace
