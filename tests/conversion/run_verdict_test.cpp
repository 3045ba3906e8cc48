/*
 * Checks how a finished conversion is judged and how the outcome is put into words. Small builders
 * make the converter's text and the input's facts. Two tables feed them to JudgeRun, one with the
 * MP3's length and one without it, and compare the verdict's kind and, for partial results, its
 * two lengths. Runs that must raise an error instead of giving a verdict have a test of their own.
 * The remaining tests fill in a RunVerdict by hand or call the formatting functions directly, so
 * they do not depend on JudgeRun.
 */
#include <gtest/gtest.h>

#include <limits>
#include <optional>
#include <string>

#include "converter_contract.h"
#include "run_verdict.h"
#include "verdict_printing.h"

namespace {

using Kind = RunVerdict::Kind;
// Stands for a missing progress time and for a missing MP3 length. As JudgeRun's third argument it
// means that there is no MP3, which fails the run; leaving the argument out means that the MP3 was
// not read.
const std::optional<std::uint64_t> kNone;

// What the converter's text showed: its duration and last progress time in
// milliseconds, and the spots it could not decode or skipped.
RunText Text(std::uint64_t durationMs, std::optional<std::uint64_t> lastTimeMs,
             int decodingErrors = 0, int skippedPackets = 0) {
    RunText run;
    run.durationMs = durationMs;
    run.lastTimeMs = lastTimeMs;
    run.decodingErrors = decodingErrors;
    run.skippedPackets = skippedPackets;
    run.finished = true;  // carried to the end, as every run here unless it says otherwise
    return run;
}

// The header of a WMA of `fileSize` bytes that plays `playMs` after a preroll
// of 3.1 s.
AsfFileProperties Header(std::uint64_t playMs, std::uint64_t fileSize) {
    AsfFileProperties header;
    header.fileSize = fileSize;
    // An ASF play duration counts units of 100 ns and includes the preroll, so 180000 ms become
    // (180000 + 3100) * 10000 = 1831000000. The preroll must be taken off again to get back to
    // 180000.
    header.playDuration = (playMs + 3100) * 10000;
    header.prerollMs = 3100;
    return header;
}

// With no header there is no declared size or play time, so the converter's own duration is the
// total to measure against.
const InputFacts kNoHeader{3101344, std::nullopt};
const InputFacts kWholeFile{3101344, Header(180000, 3101344)};
// Multiplied before dividing, as 4 / 10 alone would be 0 in integers. 1240537 of the 3101344
// declared bytes are there, about 40 %, which would play some 72000 of the 180000 ms; the cut rows
// use times close to that.
const InputFacts kCutFile{3101344 * 4 / 10, Header(180000, 3101344)};
const InputFacts kOneByteShort{3101344 - 1, Header(180000, 3101344)};
// Real files of the shapes the converter meets, with the length of their MP3
// in the table below as the converter wrote it (frames * samples / rate).
const InputFacts kTwoSeconds{35744, Header(2042, 35744)};
const InputFacts kVoice{9659, Header(1019, 9659)};
const InputFacts kPro48k{14387, Header(1054, 14387)};

// Works on a copy, so the shared constants keep their flag. The facts passed in must have a
// header, since the optional is dereferenced unchecked. With the flag set the rows expect the
// header's play time and size to be left aside: 30066 ms is whole against the converter's 30000,
// though the header says 180000, and a short run is Short, not Cut.
InputFacts Broadcast(InputFacts facts) {
    facts.header->broadcast = true;
    return facts;
}

// One row of either table. The two lengths at the end are compared only for Short and Cut, so the
// zeros in other rows claim nothing. The text-only table's test does not read mp3Ms.
struct VerdictCase {
    const char* name;
    RunText run;
    InputFacts input;
    std::optional<std::uint64_t> mp3Ms;
    Kind kind;
    std::uint64_t totalMs;
    std::uint64_t convertedMs;
};

// The rows near the limit follow ShortRunToleranceMs: for 180000 ms it allows 1950, so 178100
// (1900 missing) is whole and 178000 (2000 missing) is short. For 1700 ms it allows 167, so 1300
// is short.
const VerdictCase kVerdictCases[] = {
    // A whole run's MP3 is a frame or two longer than the input (the
    // encoder's delay) or, resampled, a little shorter.
    {"as long as the input", Text(180000, 180040), kWholeFile, 180062, Kind::Whole, 0, 0},
    {"a frame short", Text(180000, 180040), kWholeFile, 179974, Kind::Whole, 0, 0},
    {"1.9 s short of 3 minutes", Text(180000, 180040), kWholeFile, 178100, Kind::Whole, 0, 0},
    {"2 s short of 3 minutes", Text(180000, 180040), kWholeFile, 178000, Kind::Short, 180000,
     178000},
    {"far short", Text(600000, 1000), kNoHeader, 1045, Kind::Short, 600000, 1045},
    {"WMA Voice at 22 kHz", Text(1019, 1080), kVoice, 1097, Kind::Whole, 0, 0},
    {"WMA Pro at 48 kHz, resampled", Text(1050, 1080), kPro48k, 1044, Kind::Whole, 0, 0},
    // Short files: a fixed 2 s would call these whole.
    {"1.7 s out 1.3 s", Text(1700, 1700), kNoHeader, 1300, Kind::Short, 1700, 1300},
    {"2 s file with a damaged spot, progress to the end", Text(2040, 2080, 0, 1), kTwoSeconds, 1802,
     Kind::Short, 2042, 1802},
    {"2 s file 150 ms short", Text(2040, 2080), kTwoSeconds, 1892, Kind::Whole, 0, 0},
    // The MP3's own length decides over the progress time.
    {"a last time early in the run", Text(600000, 68900), kNoHeader, 600062, Kind::Whole, 0, 0},
    {"no progress time", Text(600000, kNone), kNoHeader, 600062, Kind::Whole, 0, 0},
    {"unknown duration", Text(0, kNone), kNoHeader, 1000, Kind::Whole, 0, 0},
    // The header's play time is the input's, whatever the converter estimated.
    {"header over the estimate", Text(77500, 72020), kWholeFile, 77500, Kind::Short, 180000, 77500},
    {"broadcast: the converter's duration", Text(30000, 30040), Broadcast(kCutFile), 30066,
     Kind::Whole, 0, 0},
    {"broadcast, short", Text(30000, 12000), Broadcast(kCutFile), 12000, Kind::Short, 30000, 12000},
    // Damage in a run that came through whole.
    {"decoding errors", Text(180000, 180040, 10), kWholeFile, 180062, Kind::Damaged, 0, 0},
    {"skipped packets", Text(180000, 180040, 0, 3), kWholeFile, 180062, Kind::Damaged, 0, 0},
    {"short before damaged", Text(180000, 150000, 4, 2), kWholeFile, 150000, Kind::Short, 180000,
     150000},
    // A file shorter than its header declares only explains a short result.
    {"one byte short, converted whole", Text(180000, 180040), kOneByteShort, 180062, Kind::Whole, 0,
     0},
    {"cut, whole as far as it goes", Text(77500, 72020, 1), kCutFile, 72046, Kind::Cut, 180000,
     72046},
    {"cut, the MP3 whole", Text(180000, 180000), kCutFile, 180062, Kind::Whole, 0, 0},
    {"bigger than declared",
     Text(180000, 180040),
     {3101344 + 1, Header(180000, 3101344)},
     180062,
     Kind::Whole,
     0,
     0},
};

// GoogleTest finds this by argument-dependent lookup, so it must stay in the namespace of
// VerdictCase. Without it a failing row would be printed as raw bytes.
void PrintTo(const VerdictCase& c, std::ostream* out) { *out << c.name; }

// GoogleTest takes only letters, digits and underscores in these names, and no two alike within a
// suite. "1.7 s out 1.3 s" becomes "1_7_s_out_1_3_s", so two rows must differ in more than
// punctuation.
std::string CaseName(const testing::TestParamInfo<VerdictCase>& info) {
    std::string name = info.param.name;
    for (char& ch : name) {
        // isalnum is undefined for negative values other than EOF, which a plain char may hold;
        // hence the cast.
        if (!isalnum(static_cast<unsigned char>(ch))) ch = '_';
    }
    return name;
}

class RunVerdictTable : public testing::TestWithParam<VerdictCase> {};

TEST_P(RunVerdictTable, JudgesTheRunByItsMp3) {
    const VerdictCase& c = GetParam();
    const RunVerdict verdict = JudgeRun(c.run, c.input, c.mp3Ms);
    EXPECT_EQ(verdict.kind, c.kind);
    // The spots are counted whatever the kind: "short before damaged" is Short and still carries 4
    // + 2 = 6.
    EXPECT_EQ(verdict.damagedSpots, c.run.decodingErrors + c.run.skippedPackets);
    EXPECT_EQ(verdict.IsComplete(), c.kind == Kind::Whole || c.kind == Kind::Damaged);
    if (c.kind == Kind::Short || c.kind == Kind::Cut) {
        EXPECT_EQ(verdict.totalMs, c.totalMs);
        EXPECT_EQ(verdict.convertedMs, c.convertedMs);
    }
}

INSTANTIATE_TEST_SUITE_P(Runs, RunVerdictTable, testing::ValuesIn(kVerdictCases), CaseName);

// Where the MP3 was not read, the progress time is all there is.
const VerdictCase kTextOnlyCases[] = {
    {"ends at the duration", Text(180000, 180040), kNoHeader, kNone, Kind::Whole, 0, 0},
    {"3 s before the duration", Text(180000, 177000), kNoHeader, kNone, Kind::Short, 180000,
     177000},
    {"no last time", Text(180000, kNone), kNoHeader, kNone, Kind::Whole, 0, 0},
    {"a last time of 0 is none", Text(180000, kNone), kWholeFile, kNone, Kind::Whole, 0, 0},
    {"cut", Text(77500, 72020, 1), kCutFile, kNone, Kind::Cut, 180000, 72020},
    {"cut without a time: the estimate", Text(77500, kNone), kCutFile, kNone, Kind::Cut, 180000,
     77500},
    {"cut without a time or duration", Text(0, kNone), kCutFile, kNone, Kind::Whole, 0, 0},
    {"cut with an estimate of the whole", Text(200000, kNone), kCutFile, kNone, Kind::Whole, 0, 0},
    {"one byte short", Text(180000, 180050), kOneByteShort, kNone, Kind::Whole, 0, 0},
    {"damaged without a time", Text(180000, kNone, 1), kWholeFile, kNone, Kind::Damaged, 0, 0},
};

// A fixture of its own, because a parameterised test runs for every row given to its suite, and
// these rows need the call without an MP3 length.
class TextOnlyVerdictTable : public testing::TestWithParam<VerdictCase> {};

TEST_P(TextOnlyVerdictTable, JudgesTheRunByItsProgressTime) {
    const VerdictCase& c = GetParam();
    // No third argument: passing the row's kNone would fail the run for want of an MP3. The last
    // progress time takes the place of the MP3's length, and a run without one is not called short
    // for that.
    const RunVerdict verdict = JudgeRun(c.run, c.input);
    EXPECT_EQ(verdict.kind, c.kind);
    if (c.kind == Kind::Short || c.kind == Kind::Cut) {
        EXPECT_EQ(verdict.totalMs, c.totalMs);
        EXPECT_EQ(verdict.convertedMs, c.convertedMs);
    }
}

INSTANTIATE_TEST_SUITE_P(Runs, TextOnlyVerdictTable, testing::ValuesIn(kTextOnlyCases), CaseName);

// The message JudgeRun raises, or "" when it gives a verdict.
std::string FailureOf(const RunText& run, const InputFacts& input,
                      std::optional<std::uint64_t> mp3Ms) {
    // Only ConverterRunError is turned into text; an exception of another type escapes and fails
    // the test.
    try {
        JudgeRun(run, input, mp3Ms);
    } catch (const ConverterRunError& e) {
        return e.what();
    }
    return "";
}

// Several causes can hold at once, and the rows fix which one is told: protection or a full disk
// before a missing MP3, a full disk before an early end, and an early end before the plain lack of
// output. A length of 0 counts as no audio, just like no MP3.
TEST(RunVerdict, ARunThatWroteNoAudioOrMetAProtectedInputFails) {
    RunText drm = Text(10030, 10070);
    drm.protectionDetected = true;
    RunText diskFull = Text(10030, 10030);
    diskFull.noSpaceLeft = true;
    RunText unfinished = Text(180000, 60000);
    unfinished.finished = false;
    // Copied after finished was cleared, so this run has both faults.
    RunText unfinishedDiskFull = unfinished;
    unfinishedDiskFull.noSpaceLeft = true;
    InputFacts protectedInput = kWholeFile;
    protectedInput.protection = AsfProtection::ExtendedContentEncryption;
    const struct {
        const char* name;
        RunText run;
        InputFacts input;
        std::optional<std::uint64_t> mp3Ms;
        std::string message;
    } cases[] = {
        {"no MP3", Text(180000, 180040), kWholeFile, kNone, NoOutputMessage()},
        {"no audio in it", Text(180000, 180040), kWholeFile, 0, NoOutputMessage()},
        {"the converter's notice", drm, kWholeFile, 10031, ProtectedInputMessage()},
        {"the converter's notice, no MP3", drm, kWholeFile, kNone, ProtectedInputMessage()},
        {"the header's protection", Text(180000, 180040), protectedInput, 180062,
         ProtectedInputMessage()},
        {"a full disk", diskFull, kWholeFile, 10031, DiskFullMessage()},
        {"a full disk, no MP3", diskFull, kWholeFile, kNone, DiskFullMessage()},
        {"a whole run", Text(180000, 180040), kWholeFile, 180062, ""},
        {"no MP3, the converter ended early", unfinished, kWholeFile, kNone,
         UnfinishedRunMessage()},
        {"no audio, the converter ended early", unfinished, kWholeFile, 0, UnfinishedRunMessage()},
        {"ended early, a full disk", unfinishedDiskFull, kWholeFile, kNone, DiskFullMessage()},
    };
    for (const auto& c : cases) EXPECT_EQ(FailureOf(c.run, c.input, c.mp3Ms), c.message) << c.name;

    // Without the MP3's length, the converter's notice still fails the run.
    EXPECT_THROW(JudgeRun(drm, kWholeFile), ConverterRunError);
    // The same run and input with kNone as third argument fail in the table above.
    EXPECT_EQ(JudgeRun(Text(180000, 180040), kWholeFile).kind, Kind::Whole) << "no MP3 read";
}

// The expected values fit 150 ms plus a hundredth of the length, capped at 2000: 1700 gives 150 +
// 17 = 167, and 600000 would give 6150 but stops at the cap.
TEST(RunVerdict, ToleranceGrowsWithTheLengthUpToTwoSeconds) {
    EXPECT_EQ(ShortRunToleranceMs(0), 150u);
    EXPECT_EQ(ShortRunToleranceMs(1700), 167u);
    EXPECT_EQ(ShortRunToleranceMs(10000), 250u);
    EXPECT_EQ(ShortRunToleranceMs(180000), 1950u);
    EXPECT_EQ(ShortRunToleranceMs(600000), 2000u);
    EXPECT_EQ(ShortRunToleranceMs(std::numeric_limits<std::uint64_t>::max()), 2000u);
}

RunVerdict Verdict(Kind kind, std::uint64_t totalMs, std::uint64_t convertedMs, int spots) {
    RunVerdict verdict;
    verdict.kind = kind;
    verdict.totalMs = totalMs;
    verdict.convertedMs = convertedMs;
    verdict.damagedSpots = spots;
    return verdict;
}

// The flag tells whether an older MP3 was kept. It adds a second line to Short and Cut only.
TEST(RunVerdict, WarningsTellWhatCameThrough) {
    const std::string partly =
        "변환이 끝났지만 전체 3:00 중 1:12만 변환되었습니다. 원본 파일이 잘렸거나 손상되었을 수 "
        "있습니다.";
    EXPECT_EQ(Verdict(Kind::Cut, 180000, 72020, 1).Warning(false), partly);
    EXPECT_EQ(Verdict(Kind::Cut, 180000, 72020, 1).Warning(true),
              partly + "\n기존 MP3는 그대로 두었습니다.");
    // 71990 ms rounds up to 1:12, so it reads the same as 72020.
    EXPECT_EQ(Verdict(Kind::Short, 180000, 71990, 0).Warning(false), partly);
    EXPECT_EQ(
        Verdict(Kind::Short, 3725000, 61000, 0).Warning(true),
        "변환이 끝났지만 전체 1:02:05 중 1:01만 변환되었습니다. 원본 파일이 잘렸거나 손상되었을 "
        "수 있습니다.\n기존 MP3는 그대로 두었습니다.");
    EXPECT_EQ(Verdict(Kind::Short, 1700, 1300, 0).Warning(false),
              "변환이 끝났지만 전체 1.7초 중 1.3초만 변환되었습니다. 원본 파일이 잘렸거나 "
              "손상되었을 수 있습니다.");
    // A damaged run is complete: it replaces an old file, so nothing is kept.
    EXPECT_EQ(Verdict(Kind::Damaged, 0, 0, 10).Warning(false),
              "변환했지만 원본의 손상된 곳 10군데를 건너뛰었습니다.");
    EXPECT_EQ(Verdict(Kind::Damaged, 0, 0, 1).Warning(true),
              "변환했지만 원본의 손상된 곳 1군데를 건너뛰었습니다.");
    EXPECT_EQ(Verdict(Kind::Whole, 180000, 180000, 0).Warning(false), "");
    EXPECT_EQ(Verdict(Kind::Whole, 180000, 180000, 0).Warning(true), "");
}

// Where no MP3 stood a partial result is kept, unless it holds less than a
// second: that is no part of a song.
TEST(RunVerdict, APartialResultUnderASecondIsNotWorthKeeping) {
    // The limit is exactly 1000 ms, and it applies to partial results only: the Whole and Damaged
    // verdicts below have 0 and are still kept.
    EXPECT_FALSE(Verdict(Kind::Cut, 180000, 999, 0).IsWorthKeeping());
    EXPECT_FALSE(Verdict(Kind::Short, 180000, 0, 0).IsWorthKeeping());
    EXPECT_TRUE(Verdict(Kind::Cut, 180000, 1000, 0).IsWorthKeeping());
    EXPECT_TRUE(Verdict(Kind::Whole, 0, 0, 0).IsWorthKeeping()) << "a whole run is, however short";
    EXPECT_TRUE(Verdict(Kind::Damaged, 0, 0, 3).IsWorthKeeping());
    EXPECT_EQ(
        Verdict(Kind::Cut, 180000, 496, 0).TooShortWarning(),
        "변환이 끝났지만 전체 3:00 중 0.5초만 변환되었습니다. 원본 파일이 잘렸거나 손상되었을 "
        "수 있습니다.\n변환된 부분이 1초도 되지 않아 MP3를 남기지 않았습니다.");
}

// Halves round up, and the rounding comes before the split into hours and minutes, so 3599500 ms
// carries over to 1:00:00. The last row guards against overflow: adding 500 to the largest value
// before dividing would wrap round and give 0:00.
TEST(RunVerdict, LengthsAreRoundedToTheNearestSecond) {
    const struct {
        std::uint64_t ms;
        const char* text;
    } cases[] = {
        {0, "0:00"},
        {499, "0:00"},
        {500, "0:01"},
        {5000, "0:05"},
        {59499, "0:59"},
        {59900, "1:00"},
        {72020, "1:12"},
        {599499, "9:59"},
        {3599499, "59:59"},
        {3599500, "1:00:00"},
        {3661000, "1:01:01"},
        {36000000, "10:00:00"},
        {std::numeric_limits<std::uint64_t>::max(), "5124095576030:25:52"},
    };
    for (const auto& c : cases) EXPECT_EQ(FormatLength(c.ms), c.text) << c.ms;
}

// The total picks the form for both lengths: from a minute up 59600 ms reads 0:59.6, while beside
// a total of 30450 the seconds stand alone. That pair needs tenths because both round to 30 s.
TEST(RunVerdict, TwoLengthsThatWouldReadTheSameShowTenths) {
    const struct {
        std::uint64_t totalMs, convertedMs;
        const char* total;
        const char* converted;
    } cases[] = {
        {180000, 72020, "3:00", "1:12"},
        {61000, 59000, "1:01", "0:59"},
        {10000, 9000, "0:10", "0:09"},
        // Under ten seconds whole seconds say too little.
        {1700, 1300, "1.7초", "1.3초"},
        {9949, 5000, "9.9초", "5.0초"},
        {2042, 1802, "2.0초", "1.8초"},
        // Equal to the second: tenths, in the form of the whole.
        {60400, 59600, "1:00.4", "0:59.6"},
        {3600400, 3599600, "1:00:00.4", "59:59.6"},
        {30450, 29600, "30.5초", "29.6초"},
    };
    for (const auto& c : cases) {
        const auto [total, converted] = FormatLengths(c.totalMs, c.convertedMs);
        EXPECT_EQ(total, c.total) << c.totalMs << " / " << c.convertedMs;
        EXPECT_EQ(converted, c.converted) << c.totalMs << " / " << c.convertedMs;
    }
    EXPECT_EQ(FormatLengthInTenths(1749), "1.7초");
    // Rounding to 600 tenths comes before the choice of form, so just under a minute already reads
    // as one.
    EXPECT_EQ(FormatLengthInTenths(59960), "1:00.0");
}

}  // namespace
