#include <gtest/gtest.h>

#include <limits>
#include <optional>
#include <string>

#include "run_verdict.h"
#include "verdict_printing.h"

namespace {

using Kind = RunVerdict::Kind;
const std::optional<int> kNone;

// The header of a 180 s WMA of 3,101,344 bytes with a preroll of 3.1 s.
AsfFileProperties Header180() {
    AsfFileProperties header;
    header.fileSize = 3101344;
    header.playDuration = 1831000000;
    header.prerollMs = 3100;
    return header;
}

const InputFacts kNoHeader{3101344, std::nullopt};
const InputFacts kWholeFile{3101344, Header180()};
const InputFacts kCutFile{3101344 * 4 / 10, Header180()};

InputFacts CutFileWithPlayDuration(std::uint64_t playDuration) {
    InputFacts facts = kCutFile;
    facts.header->playDuration = playDuration;
    return facts;
}

InputFacts BroadcastCutFile() {
    InputFacts facts = kCutFile;
    facts.header->broadcast = true;
    return facts;
}

struct VerdictCase {
    const char* name;
    RunText run;
    InputFacts input;
    Kind kind;
    int totalSeconds;
    int convertedSeconds;
};

const VerdictCase kVerdictCases[] = {
    // A whole run ends within a fraction of a second of the duration; the
    // converter's estimate may run a little past its own last time.
    {"ends at the duration", {180, 180, 0}, kNoHeader, Kind::Whole, 0, 0},
    {"2 s before the duration", {180, 178, 0}, kNoHeader, Kind::Whole, 0, 0},
    {"3 s before the duration", {180, 177, 0}, kNoHeader, Kind::Short, 180, 177},
    {"far before the duration", {600, 1, 0}, kNoHeader, Kind::Short, 600, 1},
    {"past the duration", {10, 12, 0}, kNoHeader, Kind::Whole, 0, 0},
    {"no last time", {180, kNone, 0}, kNoHeader, Kind::Whole, 0, 0},
    {"a last time of 0 is none", {180, 0, 0}, kNoHeader, Kind::Whole, 0, 0},
    {"unknown duration", {0, 72, 0}, kNoHeader, Kind::Whole, 0, 0},
    {"short with a header that is whole", {180, 72, 0}, kWholeFile, Kind::Short, 180, 72},
    {"short before damaged", {180, 150, 4}, kNoHeader, Kind::Short, 180, 150},
    {"damaged", {180, 180, 4}, kNoHeader, Kind::Damaged, 0, 0},
    {"damaged without a time", {180, kNone, 1}, kWholeFile, Kind::Damaged, 0, 0},
    {"whole file", {180, 180, 0}, kWholeFile, Kind::Whole, 0, 0},
    // A file bigger than its header declares is not cut.
    {"file bigger than declared", {180, 180, 0}, {3101344 + 1, Header180()}, Kind::Whole, 0, 0},
    {"file one byte short", {180, 180, 0}, {3101344 - 1, Header180()}, Kind::Cut, 180, 180},

    // Cut: the header's play time is the whole, the last time what came through.
    {"cut", {77, 72, 1}, kCutFile, Kind::Cut, 180, 72},
    {"cut, whatever the converter estimated", {180, 180, 0}, kCutFile, Kind::Cut, 180, 180},
    {"cut without a time: the estimate", {77, kNone, 0}, kCutFile, Kind::Cut, 180, 77},
    {"cut with a last time of 0: the estimate", {77, 0, 0}, kCutFile, Kind::Cut, 180, 77},
    {"cut without a time or duration", {0, kNone, 0}, kCutFile, Kind::Cut, 180, 0},
    {"cut with an estimate of the whole", {200, kNone, 0}, kCutFile, Kind::Cut, 180, 0},
    // A play time that is no more than the preroll is unknown.
    {"cut without a play time", {77, 72, 0}, CutFileWithPlayDuration(31000000), Kind::Cut, 77, 72},
    // A broadcast file's header declares no size.
    {"broadcast", {77, 72, 0}, BroadcastCutFile(), Kind::Short, 77, 72},
    {"broadcast whole", {180, 180, 0}, BroadcastCutFile(), Kind::Whole, 0, 0},
};

void PrintTo(const VerdictCase& c, std::ostream* out) { *out << c.name; }

class RunVerdictTable : public testing::TestWithParam<VerdictCase> {};

TEST_P(RunVerdictTable, JudgesTheRun) {
    const VerdictCase& c = GetParam();
    const RunVerdict verdict = JudgeRun(c.run, c.input);
    EXPECT_EQ(verdict.kind, c.kind);
    EXPECT_EQ(verdict.damagedSpots, c.run.decodingErrors);
    EXPECT_EQ(verdict.IsComplete(), c.kind == Kind::Whole || c.kind == Kind::Damaged);
    if (c.kind == Kind::Short || c.kind == Kind::Cut) {
        EXPECT_EQ(verdict.totalSeconds, c.totalSeconds);
        EXPECT_EQ(verdict.convertedSeconds, c.convertedSeconds);
    }
}

std::string CaseName(const testing::TestParamInfo<VerdictCase>& info) {
    std::string name = info.param.name;
    for (char& ch : name) {
        if (!isalnum(static_cast<unsigned char>(ch))) ch = '_';
    }
    return name;
}

INSTANTIATE_TEST_SUITE_P(Runs, RunVerdictTable, testing::ValuesIn(kVerdictCases), CaseName);

RunVerdict Verdict(Kind kind, int total, int converted, int spots) {
    RunVerdict verdict;
    verdict.kind = kind;
    verdict.totalSeconds = total;
    verdict.convertedSeconds = converted;
    verdict.damagedSpots = spots;
    return verdict;
}

TEST(RunVerdict, WarningsTellWhatCameThrough) {
    const std::string partly =
        "변환이 끝났지만 전체 3:00 중 1:12만 변환되었습니다. 원본 파일이 잘렸거나 손상되었을 수 "
        "있습니다";
    EXPECT_EQ(Verdict(Kind::Cut, 180, 72, 1).Warning(false), partly);
    EXPECT_EQ(Verdict(Kind::Cut, 180, 72, 1).Warning(true),
              partly + ".\n기존 파일은 그대로 두었습니다");
    EXPECT_EQ(Verdict(Kind::Short, 180, 72, 0).Warning(false), partly);
    EXPECT_EQ(
        Verdict(Kind::Short, 3725, 61, 0).Warning(true),
        "변환이 끝났지만 전체 1:02:05 중 1:01만 변환되었습니다. 원본 파일이 잘렸거나 손상되었을 "
        "수 있습니다.\n기존 파일은 그대로 두었습니다");
    // A damaged run is complete: it replaces an old file, so nothing is kept.
    EXPECT_EQ(Verdict(Kind::Damaged, 0, 0, 10).Warning(false),
              "변환했지만 원본의 손상된 곳 10군데를 건너뛰었습니다");
    EXPECT_EQ(Verdict(Kind::Damaged, 0, 0, 1).Warning(true),
              "변환했지만 원본의 손상된 곳 1군데를 건너뛰었습니다");
    EXPECT_EQ(Verdict(Kind::Whole, 180, 180, 0).Warning(false), "");
    EXPECT_EQ(Verdict(Kind::Whole, 180, 180, 0).Warning(true), "");
}

TEST(RunVerdict, FormatLength) {
    const struct {
        int seconds;
        const char* text;
    } cases[] = {
        {0, "0:00"},         {5, "0:05"},       {59, "0:59"},
        {60, "1:00"},        {72, "1:12"},      {599, "9:59"},
        {3599, "59:59"},     {3600, "1:00:00"}, {3661, "1:01:01"},
        {36000, "10:00:00"}, {-5, "0:00"},      {std::numeric_limits<int>::max(), "596523:14:07"},
    };
    for (const auto& c : cases) {
        EXPECT_EQ(FormatLength(c.seconds), c.text) << c.seconds;
    }
}

}  // namespace
