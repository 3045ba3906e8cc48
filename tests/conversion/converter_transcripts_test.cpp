// The exact text that real Windows converter builds printed for a set of
// inputs (tests/converter-text), read as the runner reads it and judged as the
// program judges a run that ended with exit code 0.

#include <gtest/gtest.h>

#include <algorithm>
#include <filesystem>
#include <fstream>
#include <optional>
#include <set>
#include <sstream>
#include <string>
#include <string_view>

#include "converter_text.h"
#include "reader_outcome.h"
#include "run_verdict.h"
#include "base/logic/test_code_pages.h"
#include "verdict_printing.h"

namespace {

using Kind = RunVerdict::Kind;
constexpr Kind kWhole = Kind::Whole, kDamaged = Kind::Damaged, kShort = Kind::Short,
               kCut = Kind::Cut;
const std::nullopt_t kNone = std::nullopt;

struct Transcript {
    const char* build;
    const char* input;
    int maximum;   // from "Duration: "
    int position;  // where the bar ends
    std::optional<int> lastTime;
    int decodingErrors;
    std::uint64_t durationMs;
    std::optional<std::uint64_t> lastTimeMs;
    int skippedPackets;
    Kind verdict;               // with the input's header
    Kind verdictWithoutHeader;  // for an input whose header could not be read
};

// From the transcripts' own lines: the first "Duration: ", the last progress
// line's time (clamped to the duration), the last time above zero, and the
// decoding errors with their repeats; the same times to the millisecond, and
// the packets skipped as belonging to no stream. The 180 s and 30 s inputs
// cut at 40 % make the converter estimate 77.5 s and 12.94 s, and it converts
// about as much before it stops. None of the whole inputs makes any build
// skip a packet; the noisy one makes each skip 24.
const Transcript kTranscripts[] = {
    {"3.0.1", "plain", 10, 10, 10, 0, 10030, 10030, 0, kWhole, kWhole},
    {"3.0.1", "tagged", 10, 10, 10, 0, 10030, 10030, 0, kWhole, kWhole},
    {"3.0.1", "wmp", 10, 10, 10, 0, 10030, 10030, 0, kWhole, kWhole},
    {"3.0.1", "wmpnopic", 10, 10, 10, 0, 10030, 10030, 0, kWhole, kWhole},
    {"3.0.1", "long", 600, 600, 600, 0, 600000, 600000, 0, kWhole, kWhole},
    {"4.1-N-92722", "plain", 10, 10, 10, 0, 10030, 10030, 0, kWhole, kWhole},
    {"4.1-N-92722", "tagged", 10, 10, 10, 0, 10030, 10030, 0, kWhole, kWhole},
    {"4.1-N-92722", "wmp", 10, 10, 10, 0, 10030, 10030, 0, kWhole, kWhole},
    {"4.1-N-92722", "wmpnopic", 10, 10, 10, 0, 10030, 10030, 0, kWhole, kWhole},
    {"4.1-N-92722", "long", 600, 600, 600, 0, 600000, 600000, 0, kWhole, kWhole},
    {"4.1-N-92722", "longcover", 600, 600, 600, 0, 600000, 600000, 0, kWhole, kWhole},
    {"4.1-N-92722", "cut", 77, 71, 71, 1, 77500, 71990, 0, kCut, kShort},
    {"4.1-N-92722", "cut30", 12, 11, 11, 1, 12940, 11990, 0, kCut, kShort},
    // 4.1 reports no decoding error for the damaged spots, only the decoder's
    // own complaints; the packets it skips tell.
    {"4.1-N-92722", "noisy", 180, 180, 180, 0, 180000, 180020, 24, kDamaged, kDamaged},
    {"4.2.1", "plain", 10, 10, 10, 0, 10030, 10030, 0, kWhole, kWhole},
    {"4.2.1", "tagged", 10, 10, 10, 0, 10030, 10030, 0, kWhole, kWhole},
    {"4.2.1", "wmp", 10, 10, 10, 0, 10030, 10030, 0, kWhole, kWhole},
    {"4.2.1", "wmpnopic", 10, 10, 10, 0, 10030, 10030, 0, kWhole, kWhole},
    {"4.2.1", "long", 600, 600, 600, 0, 600000, 600000, 0, kWhole, kWhole},
    // From 5.1 on the first progress line is at 00:00:00.00 and the last a few
    // hundredths past the duration.
    {"5.1.9", "plain", 10, 10, 10, 0, 10030, 10090, 0, kWhole, kWhole},
    {"5.1.9", "tagged", 10, 10, 10, 0, 10030, 10090, 0, kWhole, kWhole},
    {"5.1.9", "wmp", 10, 10, 10, 0, 10030, 10090, 0, kWhole, kWhole},
    {"5.1.9", "wmpnopic", 10, 10, 10, 0, 10030, 10090, 0, kWhole, kWhole},
    {"5.1.9", "long", 600, 600, 600, 0, 600000, 600070, 0, kWhole, kWhole},
    {"5.1.9", "longcover", 600, 600, 600, 0, 600000, 600070, 0, kWhole, kWhole},
    {"5.1.9", "cut", 77, 72, 72, 1, 77500, 72030, 0, kCut, kShort},
    {"5.1.9", "cut30", 12, 12, 12, 1, 12940, 12030, 0, kCut, kShort},
    {"5.1.9", "noisy", 180, 180, 180, 10, 180000, 180050, 24, kDamaged, kDamaged},
    // With cover art, 7.1 and 8.1 show no time until a last line at zero: no
    // evidence of how much came through, so the run counts as whole.
    {"7.1.5", "plain", 10, 10, 10, 0, 10030, 10070, 0, kWhole, kWhole},
    {"7.1.5", "tagged", 10, 10, 10, 0, 10030, 10070, 0, kWhole, kWhole},
    {"7.1.5", "wmp", 10, 0, kNone, 0, 10030, kNone, 0, kWhole, kWhole},
    {"7.1.5", "wmpnopic", 10, 10, 10, 0, 10030, 10070, 0, kWhole, kWhole},
    {"7.1.5", "long", 600, 600, 600, 0, 600000, 600040, 0, kWhole, kWhole},
    {"7.1.5", "longcover", 600, 0, kNone, 0, 600000, kNone, 0, kWhole, kWhole},
    {"7.1.5", "cut", 77, 72, 72, 1, 77500, 72020, 0, kCut, kShort},
    {"7.1.5", "cut30", 12, 12, 12, 1, 12940, 12020, 0, kCut, kShort},
    {"7.1.5", "noisy", 180, 180, 180, 10, 180000, 180040, 24, kDamaged, kDamaged},
    {"8.1.2", "plain", 10, 10, 10, 0, 10030, 10070, 0, kWhole, kWhole},
    {"8.1.2", "tagged", 10, 10, 10, 0, 10030, 10070, 0, kWhole, kWhole},
    {"8.1.2", "wmp", 10, 0, kNone, 0, 10030, kNone, 0, kWhole, kWhole},
    {"8.1.2", "wmpnopic", 10, 10, 10, 0, 10030, 10070, 0, kWhole, kWhole},
    {"8.1.2", "long", 600, 600, 600, 0, 600000, 600040, 0, kWhole, kWhole},
    {"8.1.2", "longcover", 600, 0, kNone, 0, 600000, kNone, 0, kWhole, kWhole},
    {"8.1.2", "cut", 77, 72, 72, 1, 77500, 72020, 0, kCut, kShort},
    {"8.1.2", "cut30", 12, 12, 12, 1, 12940, 12020, 0, kCut, kShort},
    {"8.1.2", "noisy", 180, 180, 180, 10, 180000, 180040, 24, kDamaged, kDamaged},
    {"9.0.2", "plain", 10, 10, 10, 0, 10030, 10070, 0, kWhole, kWhole},
    {"9.0.2", "tagged", 10, 10, 10, 0, 10030, 10070, 0, kWhole, kWhole},
    {"9.0.2", "wmp", 10, 10, 10, 0, 10030, 10070, 0, kWhole, kWhole},
    {"9.0.2", "wmpnopic", 10, 10, 10, 0, 10030, 10070, 0, kWhole, kWhole},
    {"9.0.2", "long", 600, 600, 600, 0, 600000, 600040, 0, kWhole, kWhole},
    {"9.0.2", "longcover", 600, 600, 600, 0, 600000, 600040, 0, kWhole, kWhole},
    {"9.0.2", "cut", 77, 72, 72, 1, 77500, 72020, 0, kCut, kShort},
    {"9.0.2", "cut30", 12, 12, 12, 1, 12940, 12020, 0, kCut, kShort},
    {"9.0.2", "noisy", 180, 180, 180, 10, 180000, 180040, 24, kDamaged, kDamaged},
};

void PrintTo(const Transcript& t, std::ostream* out) { *out << t.build << " " << t.input; }

// What the converter said last, for a few transcripts.
const struct {
    const char* build;
    const char* input;
    const char* reason;
} kReasons[] = {
    // A whole run leaves no reason: the guess of the channel layout is none.
    {"3.0.1", "plain", ""},
    {"4.1-N-92722", "cut",
     "[asf @ 04ffe400] Estimating duration from bitrate, this may be inaccurate\n"
     "[wmav2 @ 050002c0] Input packet size too small (43 < 743)\n"
     "Error while decoding stream #0:0: Invalid data found when processing input"},
    {"4.1-N-92722", "wmp",
     "[swscaler @ 050eae00] deprecated pixel format used, make sure you did set range correctly\n"
     "[mp3 @ 050622c0] Frame rate very high for a muxer not efficiently supporting it.\n"
     "Please consider specifying a lower framerate, a different muxer or -vsync 2"},
    // The statistics after the error carry a "[out#0/mp3 @ …] " prefix here.
    {"7.1.5", "cut",
     "[asf @ 01ee1580] Estimating duration from bitrate, this may be inaccurate\n"
     "[wmav2 @ 01f1cc80] Input packet size too small (43 < 743)\n"
     "[aist#0:0/wmav2 @ 01ee1d40] [dec:wmav2 @ 01f1c400] Error submitting packet to decoder: "
     "Invalid data found when processing input"},
    {"9.0.2", "noisy",
     "[wmav2 @ 010cd4c0] overflow (1883 > 1864) in spectral RLE, ignoring\n"
     "[aist#0:0/wmav2 @ 01091940] [dec:wmav2 @ 010ccbc0] Error submitting packet to decoder: "
     "Invalid data found when processing input\n"
     "[in#0/asf @ 01091580] ff asf skip 0 (unknown stream)"},
};

std::string TranscriptPath(const char* build, const char* input) {
    return std::string(VELMORA_CONVERTER_TEXT) + "/ffmpeg-" + build + "/" + input + ".txt";
}

std::string ReadTranscript(const char* build, const char* input) {
    std::ifstream file(TranscriptPath(build, input), std::ios::binary);
    std::ostringstream text;
    text << file.rdbuf();
    return text.str();
}

// The ASF header of each input as the test files were made: WMA at 128 kbit/s
// with a preroll of 3.1 s, the 10 s sine lasting 10.03 s. The cut ones keep
// 40 % of their bytes.
AsfFileProperties HeaderOf(std::uint64_t playMs, std::uint64_t fileSize) {
    AsfFileProperties header;
    header.fileSize = fileSize;
    header.prerollMs = 3100;
    header.playDuration = (playMs + 3100) * 10000;
    return header;
}

InputFacts FactsOf(const std::string& input) {
    if (input == "cut") return {3101344 * 4 / 10, HeaderOf(180000, 3101344)};
    if (input == "cut30") return {518956 * 4 / 10, HeaderOf(30000, 518956)};
    const std::uint64_t ms = input == "noisy"              ? 180000
                             : input.rfind("long", 0) == 0 ? 600000
                                                           : 10030;
    const std::uint64_t size = ms * 17;
    return {size, HeaderOf(ms, size)};
}

// Where to cut a transcript in two: at every byte near the fields the reader
// takes in and in the last lines, where the reasons and the final progress
// line are, and at every 37th byte elsewhere (the long runs of the converter's
// notices about cover art would take long to cut at every byte).
std::set<size_t> CutPoints(std::string_view text) {
    constexpr size_t kNear = 64, kStep = 37, kLastBytes = 1024;
    std::set<size_t> cuts;
    for (size_t at = 0; at <= text.size(); at += kStep) cuts.insert(at);
    const auto everyByte = [&](size_t from, size_t to) {
        for (size_t at = from; at <= std::min(to, text.size()); ++at) cuts.insert(at);
    };
    everyByte(text.size() > kLastBytes ? text.size() - kLastBytes : 0, text.size());
    for (const std::string_view field :
         {"Duration: ", "time=", "Error", "Last message repeated", "video:"}) {
        for (size_t at = text.find(field); at != std::string_view::npos;
             at = text.find(field, at + 1)) {
            everyByte(at > kNear ? at - kNear : 0, at + field.size() + kNear);
        }
    }
    return cuts;
}

std::string CaseName(const testing::TestParamInfo<Transcript>& info) {
    std::string name = std::string(info.param.build) + "_" + info.param.input;
    for (char& ch : name) {
        if (!isalnum(static_cast<unsigned char>(ch))) ch = '_';
    }
    return name;
}

class ConverterTranscript : public testing::TestWithParam<Transcript> {
protected:
    void SetUp() override {
        text_ = ReadTranscript(GetParam().build, GetParam().input);
        ASSERT_FALSE(text_.empty()) << TranscriptPath(GetParam().build, GetParam().input);
    }

    ReaderOutcome Expected() const {
        const Transcript& t = GetParam();
        ReaderOutcome outcome;
        outcome.maximum = t.maximum;
        outcome.position = t.position;
        outcome.lastTime = t.lastTime;
        outcome.decodingErrors = t.decodingErrors;
        outcome.durationMs = t.durationMs;
        outcome.lastTimeMs = t.lastTimeMs;
        outcome.skippedPackets = t.skippedPackets;
        // None of these inputs is protected, and every run wrote its output.
        const ReaderOutcome whole = ReadInChunks({text_}, page_);
        EXPECT_EQ(whole.protectionNotice, "");
        EXPECT_FALSE(whole.noSpaceLeft);
        outcome.reasonLines = whole.reasonLines;
        // Where the table names no reason, every way of cutting the text must
        // still give the one that the whole text gives.
        outcome.reason = whole.reason;
        for (const auto& r : kReasons) {
            if (r.build == std::string(t.build) && r.input == std::string(t.input))
                outcome.reason = r.reason;
        }
        return outcome;
    }

    const CodePage& page_ = TestCodePage::Korean();
    std::string text_;
};

TEST_P(ConverterTranscript, GivesTheSameReadingHoweverThePipeCutsIt) {
    const ReaderOutcome expected = Expected();
    EXPECT_EQ(ReadInChunks({text_}, page_), expected) << "whole";
    for (const size_t size : {1, 2, 7, 64, 512, 4096}) {
        EXPECT_EQ(ReadInChunks(InPiecesOf(text_, size), page_), expected)
            << "in pieces of " << size;
    }
    for (const size_t cut : CutPoints(text_)) {
        const ReaderOutcome outcome = ReadInChunks(CutAt(text_, cut), page_);
        if (outcome == expected) continue;
        ADD_FAILURE() << "cut at " << cut << ": " << outcome << "\nexpected " << expected;
        break;
    }
}

// Judged as a road that has not read the MP3 judges a run: by the progress time.
TEST_P(ConverterTranscript, IsJudgedByItsInput) {
    const Transcript& t = GetParam();
    ConverterTextReader reader(page_);
    reader.ReadChunk(text_);
    reader.Finish();
    const RunText run = reader.Summary();

    const InputFacts facts = FactsOf(t.input);
    const RunVerdict verdict = JudgeRun(run, facts);
    EXPECT_EQ(verdict.kind, t.verdict);
    EXPECT_EQ(verdict.damagedSpots, t.decodingErrors + t.skippedPackets);
    if (t.verdict == kCut) {
        EXPECT_EQ(verdict.totalMs, facts.header->PlayMs());
        EXPECT_EQ(verdict.convertedMs, t.lastTimeMs);
    }

    const RunVerdict withoutHeader = JudgeRun(run, InputFacts{facts.size, std::nullopt});
    EXPECT_EQ(withoutHeader.kind, t.verdictWithoutHeader);
    if (t.verdictWithoutHeader == kShort) {
        EXPECT_EQ(withoutHeader.totalMs, t.durationMs);
        EXPECT_EQ(withoutHeader.convertedMs, t.lastTimeMs);
    }
}

// Every build closes a run it carried to its end with its statistics, and a
// converter ended before them (cut off anywhere earlier) has not finished.
TEST_P(ConverterTranscript, TellsWhetherTheConverterGotToTheEnd) {
    const auto finished = [this](std::string_view text) {
        ConverterTextReader reader(page_);
        reader.ReadChunk(text);
        reader.Finish();
        return reader.Summary().finished;
    };
    EXPECT_TRUE(finished(text_));
    const size_t statistics = text_.find("muxing overhead");
    ASSERT_NE(statistics, std::string::npos);
    EXPECT_FALSE(finished(std::string_view(text_).substr(0, text_.rfind('\n', statistics))));
}

INSTANTIATE_TEST_SUITE_P(Builds, ConverterTranscript, testing::ValuesIn(kTranscripts), CaseName);

TEST(ConverterTranscripts, TheTableHoldsEveryTranscript) {
    std::set<std::string> listed;
    for (const Transcript& t : kTranscripts) listed.insert(TranscriptPath(t.build, t.input));
    size_t found = 0;
    for (const auto& entry :
         std::filesystem::recursive_directory_iterator(VELMORA_CONVERTER_TEXT)) {
        if (entry.path().extension() != ".txt") continue;
        ++found;
        EXPECT_TRUE(listed.count(entry.path().string())) << entry.path() << " is not in the table";
    }
    EXPECT_GT(found, 0u);
}

TEST(ConverterTranscripts, ACutFileIsToldWithTheLengthsThatCameThrough) {
    const auto summary = [](const char* input) {
        ConverterTextReader reader(TestCodePage::Korean());
        reader.ReadChunk(ReadTranscript("9.0.2", input));
        reader.Finish();
        return reader.Summary();
    };
    EXPECT_EQ(
        JudgeRun(summary("cut"), FactsOf("cut")).Warning(false),
        "변환이 끝났지만 전체 3:00 중 1:12만 변환되었습니다. 원본 파일이 잘렸거나 손상되었을 수 "
        "있습니다.");
    EXPECT_EQ(JudgeRun(summary("cut30"), FactsOf("cut30")).Warning(false),
              "변환이 끝났지만 전체 0:30 중 0:12만 변환되었습니다. 원본 파일이 잘렸거나 손상되었을 "
              "수 있습니다.");
    EXPECT_EQ(JudgeRun(summary("noisy"), FactsOf("noisy")).Warning(false),
              "변환했지만 원본의 손상된 곳 34군데를 건너뛰었습니다.");
}

}  // namespace
