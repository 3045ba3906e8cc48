// Runs of real Windows converter builds on inputs that go wrong in every way
// a user meets (tests/conversion/fixtures/converter-runs): what the reader
// gathers from their text, the Korean reason of the ones that failed, and the
// verdict on the ones that ended with exit code 0, with the length of the MP3
// each build wrote.

#include <gtest/gtest.h>

#include <cstdint>
#include <filesystem>
#include <fstream>
#include <optional>
#include <set>
#include <sstream>
#include <string>

#include "base/logic/test_code_pages.h"
#include "converter_contract.h"
#include "converter_text.h"
#include "failure_reasons.h"
#include "reader_outcome.h"
#include "run_verdict.h"
#include "verdict_printing.h"

namespace {

constexpr const char* kBuilds[] = {"4.1-N-92722", "5.1.9", "7.1.5", "8.1.2", "9.0.2"};

std::string RunPath(const std::string& build, const std::string& input) {
    return std::string(VELMORA_LOGIC_FIXTURES) + "/converter-runs/ffmpeg-" + build + "/" + input +
           ".txt";
}

std::string ReadRun(const std::string& build, const std::string& input) {
    std::ifstream file(RunPath(build, input), std::ios::binary);
    std::ostringstream text;
    text << file.rdbuf();
    return text.str();
}

// The paths each run was given (most inputs lie in C:\음악).
ConverterPaths PathsOf(const std::string& input) {
    if (input == "missing-ascii") return {"C:\\missing.wma", "C:\\missing.mp3"};
    if (input == "held-ascii") return {"C:\\held.wma", "C:\\held.mp3"};
    const std::string wma = "C:\\음악\\" + input + ".wma";
    if (input == "outdir") return {wma, "C:\\음악\\폴더.mp3"};
    if (input == "nospace") return {wma, "Z:\\dev\\full"};
    return {wma, "C:\\음악\\" + input + ".mp3"};
}

const std::string kNotWma = "WMA 파일이 아니거나 손상된 파일입니다.";
const std::string kInputDenied =
    "원본 파일을 읽을 수 없습니다. 읽을 권한이 없거나 다른 프로그램이 파일을 사용하고 있습니다.";
const std::string kOutputDenied =
    "MP3 파일을 저장할 수 없습니다. 그 폴더에 쓰기 권한이 없거나 다른 프로그램이 파일을 사용하고 "
    "있습니다.";

std::string NoDecoder(const std::string& format) {
    return "이 ffmpeg.exe에는 " + format +
           " 디코더가 없습니다. 이 형식을 변환할 수 있는 ffmpeg.exe를 Velmora.exe와 같은 폴더에 "
           "두십시오.";
}

struct FailedRun {
    const char* build;
    const char* input;
    std::uint32_t exitCode;
    std::string message;
};

void PrintTo(const FailedRun& r, std::ostream* out) { *out << r.build << " " << r.input; }

// The Korean reason with the converter's words at the end of its last
// sentence, before the period.
std::string Known(const std::string& korean, const std::string& quote) {
    return korean.substr(0, korean.size() - 1) + "\n(ffmpeg.exe: " + quote + ").";
}

// Up to 5.1 a build says why after the path; from 7.1 on, after what it was
// doing, and then once more in general words.
const std::string kOpenInput = "Error opening input: ";
const std::string kOpenOutputs = "Error opening output files: ";
const std::string kNewNoDecoder = "Decoding requested, but no decoder found for: ";

const FailedRun kFailedRuns[] = {
    // A text file named .wma.
    {"4.1-N-92722", "notwma", 1, Known(kNotWma, "Invalid data found when processing input")},
    {"5.1.9", "notwma", 1, Known(kNotWma, "Invalid data found when processing input")},
    {"7.1.5", "notwma", 183,
     Known(kNotWma, kOpenInput + "Invalid data found when processing input")},
    {"8.1.2", "notwma", 183,
     Known(kNotWma, kOpenInput + "Invalid data found when processing input")},
    {"9.0.2", "notwma", 183,
     Known(kNotWma, kOpenInput + "Invalid data found when processing input")},
    // No such file.
    {"4.1-N-92722", "missing-ascii", 1,
     Known("원본 파일을 찾을 수 없습니다.", "No such file or directory")},
    {"5.1.9", "missing-ascii", 1,
     Known("원본 파일을 찾을 수 없습니다.", "No such file or directory")},
    {"7.1.5", "missing-ascii", 254,
     Known("원본 파일을 찾을 수 없습니다.", kOpenInput + "No such file or directory")},
    {"8.1.2", "missing-ascii", 254,
     Known("원본 파일을 찾을 수 없습니다.", kOpenInput + "No such file or directory")},
    {"9.0.2", "missing-ascii", 254,
     Known("원본 파일을 찾을 수 없습니다.", kOpenInput + "No such file or directory")},
    // Under Wine a missing file in a Korean folder gives "Invalid argument":
    // a reason the table does not know, told as the converter said it.
    {"4.1-N-92722", "missing", 1, "변환하지 못했습니다 (종료 코드 1).\nInvalid argument"},
    {"5.1.9", "missing", 1, "변환하지 못했습니다 (종료 코드 1).\nInvalid argument"},
    {"7.1.5", "missing", 234,
     "변환하지 못했습니다 (종료 코드 234).\n[in#0 @ 020a1580] Error opening input: Invalid "
     "argument\nError opening input files: Invalid argument"},
    {"8.1.2", "missing", 234,
     "변환하지 못했습니다 (종료 코드 234).\n[in#0 @ 01241580] Error opening input: Invalid "
     "argument\nError opening input files: Invalid argument"},
    {"9.0.2", "missing", 234,
     "변환하지 못했습니다 (종료 코드 234).\n[in#0 @ 01251580] Error opening input: Invalid "
     "argument\nError opening input files: Invalid argument"},
    // The input held open by another program without sharing.
    {"4.1-N-92722", "held-ascii", 1, Known(kInputDenied, "Permission denied")},
    {"5.1.9", "held-ascii", 1, Known(kInputDenied, "Permission denied")},
    {"7.1.5", "held-ascii", 243, Known(kInputDenied, kOpenInput + "Permission denied")},
    {"8.1.2", "held-ascii", 243, Known(kInputDenied, kOpenInput + "Permission denied")},
    {"9.0.2", "held-ascii", 243, Known(kInputDenied, kOpenInput + "Permission denied")},
    // The output held open, and a folder where the output should go.
    {"4.1-N-92722", "outheld", 1, Known(kOutputDenied, "Permission denied")},
    {"5.1.9", "outheld", 1, Known(kOutputDenied, "Permission denied")},
    {"7.1.5", "outheld", 243, Known(kOutputDenied, kOpenOutputs + "Permission denied")},
    {"8.1.2", "outheld", 243, Known(kOutputDenied, kOpenOutputs + "Permission denied")},
    {"9.0.2", "outheld", 243, Known(kOutputDenied, kOpenOutputs + "Permission denied")},
    {"4.1-N-92722", "outdir", 1, Known(kOutputDenied, "Permission denied")},
    {"5.1.9", "outdir", 1, Known(kOutputDenied, "Permission denied")},
    {"7.1.5", "outdir", 243, Known(kOutputDenied, kOpenOutputs + "Permission denied")},
    {"8.1.2", "outdir", 243, Known(kOutputDenied, kOpenOutputs + "Permission denied")},
    {"9.0.2", "outdir", 243, Known(kOutputDenied, kOpenOutputs + "Permission denied")},
    // A full disk: 4.1 and 5.1 end with 0 (below).
    {"7.1.5", "nospace", 228,
     Known(DiskFullMessage(), "Error writing trailer: No space left on device")},
    {"8.1.2", "nospace", 228,
     Known(DiskFullMessage(), "Error writing trailer: No space left on device")},
    {"9.0.2", "nospace", 228,
     Known(DiskFullMessage(), "Error writing trailer: No space left on device")},
    // The test builds lack two decoders; 4.1 has them (below).
    {"5.1.9", "wma92-lossless", 1,
     Known(NoDecoder("WMA Lossless"),
           "Decoder (codec wmalossless) not found for input stream #0:0")},
    {"7.1.5", "wma92-lossless", 234,
     Known(NoDecoder("WMA Lossless"), kNewNoDecoder + "wmalossless")},
    {"8.1.2", "wma92-lossless", 234,
     Known(NoDecoder("WMA Lossless"), kNewNoDecoder + "wmalossless")},
    {"9.0.2", "wma92-lossless", 234,
     Known(NoDecoder("WMA Lossless"), kNewNoDecoder + "wmalossless")},
    {"5.1.9", "wma92-voice", 1,
     Known(NoDecoder("WMA Voice"), "Decoder (codec wmavoice) not found for input stream #0:0")},
    {"7.1.5", "wma92-voice", 234, Known(NoDecoder("WMA Voice"), kNewNoDecoder + "wmavoice")},
    {"8.1.2", "wma92-voice", 234, Known(NoDecoder("WMA Voice"), kNewNoDecoder + "wmavoice")},
    {"9.0.2", "wma92-voice", 234, Known(NoDecoder("WMA Voice"), kNewNoDecoder + "wmavoice")},
};

std::string CaseName(const std::string& build, const std::string& input) {
    std::string name = build + "_" + input;
    for (char& ch : name) {
        if (!isalnum(static_cast<unsigned char>(ch))) ch = '_';
    }
    return name;
}

class FailedConverterRun : public testing::TestWithParam<FailedRun> {};

TEST_P(FailedConverterRun, IsToldInKoreanWithoutTheFilesName) {
    const FailedRun& r = GetParam();
    const std::string text = ReadRun(r.build, r.input);
    ASSERT_FALSE(text.empty()) << RunPath(r.build, r.input);
    // However the pipe cuts the text.
    for (const size_t size : {1, 7, 64, 4096}) {
        ConverterTextReader reader(TestCodePage::Korean());
        for (size_t at = 0; at < text.size(); at += size) reader.ReadChunk(text.substr(at, size));
        reader.Finish();
        const std::string message = FailedRunMessage(r.exitCode, reader, PathsOf(r.input));
        EXPECT_EQ(message, r.message) << "in pieces of " << size;
        EXPECT_EQ(message.find(PathsOf(r.input).input), std::string::npos);
    }
}

INSTANTIATE_TEST_SUITE_P(Builds, FailedConverterRun, testing::ValuesIn(kFailedRuns),
                         [](const testing::TestParamInfo<FailedRun>& info) {
                             return CaseName(info.param.build, info.param.input);
                         });

using Kind = RunVerdict::Kind;

// The inputs of the runs that ended with 0: their size, what their header
// declares (size, play time without the preroll), and the protection the
// header reader finds in them.
struct Input {
    const char* name;
    std::uint64_t size;
    std::uint64_t declaredSize;
    std::uint64_t playMs;
    AsfProtection protection;
};

const Input kInputs[] = {
    // Whole inputs of every shape: two audio streams, a video stream, a cover,
    // one written by Windows' own encoder (WMA 2 VBR, 3.065 s preroll).
    {"twoaudio", 346314, 346314, 10030, AsfProtection::None},
    {"video", 618555, 618555, 10046, AsfProtection::None},
    {"cover", 180288, 180288, 10030, AsfProtection::None},
    {"wma92-vbr", 14477, 14477, 1021, AsfProtection::None},
    {"wma92-48k-pro", 14387, 14387, 1054, AsfProtection::None},
    {"wma92-lossless", 85783, 85783, 1019, AsfProtection::None},
    {"wma92-voice", 9659, 9659, 1019, AsfProtection::None},
    // A 3 s sine at 8 kHz: MP3 frames of 576 samples at 64 kbit/s.
    {"eightk", 16544, 16544, 3008, AsfProtection::None},
    // A 2 s file with 2,000 bytes zeroed; one byte cut off a 10 s one.
    {"damaged2s", 35744, 35744, 2042, AsfProtection::None},
    {"onebyteshort", 173343, 173344, 10030, AsfProtection::None},
    // The 10 s file with each protection object spliced in; the scrambled
    // one has its packets' bytes scrambled too.
    {"drm-ceo", 173437, 173437, 10030, AsfProtection::ContentEncryption},
    {"drm-eceo", 173454, 173454, 10030, AsfProtection::ExtendedContentEncryption},
    {"drm-aceo", 173370, 173370, 10030, AsfProtection::AdvancedContentEncryption},
    {"drm-scrambled", 173437, 173437, 10030, AsfProtection::ContentEncryption},
    {"nospace", 173344, 173344, 10030, AsfProtection::None},
};

InputFacts FactsOf(const std::string& name, bool withProtection) {
    for (const Input& input : kInputs) {
        if (name != input.name) continue;
        AsfFileProperties header;
        header.fileSize = input.declaredSize;
        header.prerollMs = 3100;
        header.playDuration = (input.playMs + header.prerollMs) * 10000;
        InputFacts facts{input.size, header};
        if (withProtection) facts.protection = input.protection;
        return facts;
    }
    ADD_FAILURE() << "no input " << name;
    return {};
}

struct WholeRun {
    const char* build;
    const char* input;
    std::uint64_t durationMs;
    std::optional<std::uint64_t> lastTimeMs;
    int damagedSpots;
    bool protectionNotice;
    std::optional<std::uint64_t> mp3Ms;  // frames * samples / rate of the MP3 it wrote
    Kind kind;                           // or the failure below
    std::string failure;                 // with the header's protection left unread
};

void PrintTo(const WholeRun& r, std::ostream* out) { *out << r.build << " " << r.input; }

const std::nullopt_t kNone = std::nullopt;
const std::string kProtected = ProtectedInputMessage();

// 4.1 writes one more MP3 frame (26 ms) than the later builds.
const WholeRun kWholeRuns[] = {
    {"4.1-N-92722", "twoaudio", 10030, 10030, 0, false, 10057, Kind::Whole, ""},
    {"5.1.9", "twoaudio", 10030, 10090, 0, false, 10031, Kind::Whole, ""},
    {"9.0.2", "twoaudio", 10030, 10070, 0, false, 10031, Kind::Whole, ""},
    // The converter's duration counts the video stream too.
    {"4.1-N-92722", "video", 10090, 10030, 0, false, 10057, Kind::Whole, ""},
    {"7.1.5", "video", 10090, 10070, 0, false, 10031, Kind::Whole, ""},
    {"9.0.2", "video", 10090, 10070, 0, false, 10031, Kind::Whole, ""},
    // With a cover, 7.1 and 8.1 give no progress time: the MP3 tells.
    {"4.1-N-92722", "cover", 10030, 10030, 0, false, 10057, Kind::Whole, ""},
    {"7.1.5", "cover", 10030, kNone, 0, false, 10031, Kind::Whole, ""},
    {"8.1.2", "cover", 10030, kNone, 0, false, 10031, Kind::Whole, ""},
    {"9.0.2", "cover", 10030, 10070, 0, false, 10031, Kind::Whole, ""},
    {"4.1-N-92722", "wma92-vbr", 1020, 1020, 0, false, 1097, Kind::Whole, ""},
    {"7.1.5", "wma92-vbr", 1020, kNone, 0, false, 1071, Kind::Whole, ""},
    {"9.0.2", "wma92-vbr", 1020, 1060, 0, false, 1071, Kind::Whole, ""},
    // Resampled from 48 kHz, the MP3 comes out 10 ms shorter than the input.
    {"4.1-N-92722", "wma92-48k-pro", 1050, 1120, 0, false, 1071, Kind::Whole, ""},
    {"5.1.9", "wma92-48k-pro", 1050, 1100, 0, false, 1044, Kind::Whole, ""},
    {"9.0.2", "wma92-48k-pro", 1050, 1080, 0, false, 1044, Kind::Whole, ""},
    {"4.1-N-92722", "wma92-lossless", 1020, 1270, 0, false, 1071, Kind::Whole, ""},
    {"4.1-N-92722", "wma92-voice", 1020, 1070, 0, false, 1097, Kind::Whole, ""},
    {"4.1-N-92722", "eightk", 3010, 3020, 0, false, 3168, Kind::Whole, ""},
    {"9.0.2", "eightk", 3010, 3070, 0, false, 3096, Kind::Whole, ""},
    // The progress time reaches the end, the MP3 does not: 240 ms of 2 s
    // are missing behind a skipped packet.
    {"4.1-N-92722", "damaged2s", 2040, 2060, 1, false, 1854, Kind::Short, ""},
    {"5.1.9", "damaged2s", 2040, 2100, 1, false, 1802, Kind::Short, ""},
    {"7.1.5", "damaged2s", 2040, 2080, 1, false, 1802, Kind::Short, ""},
    {"9.0.2", "damaged2s", 2040, 2080, 1, false, 1802, Kind::Short, ""},
    // Shorter than declared, converted whole.
    {"4.1-N-92722", "onebyteshort", 10030, 10030, 0, false, 10057, Kind::Whole, ""},
    {"9.0.2", "onebyteshort", 10030, 10070, 0, false, 10031, Kind::Whole, ""},
    // Every build notices two of the protection objects, none the advanced one.
    {"4.1-N-92722", "drm-ceo", 10030, 10030, 0, true, 10057, Kind::Whole, kProtected},
    {"5.1.9", "drm-eceo", 10030, 10090, 0, true, 10031, Kind::Whole, kProtected},
    {"8.1.2", "drm-ceo", 10030, 10070, 0, true, 10031, Kind::Whole, kProtected},
    {"9.0.2", "drm-eceo", 10030, 10070, 0, true, 10031, Kind::Whole, kProtected},
    {"4.1-N-92722", "drm-aceo", 10030, 10030, 0, false, 10057, Kind::Whole, ""},
    {"9.0.2", "drm-aceo", 10030, 10070, 0, false, 10031, Kind::Whole, ""},
    {"4.1-N-92722", "drm-scrambled", 10030, 9700, 0, true, 1280, Kind::Short, kProtected},
    {"9.0.2", "drm-scrambled", 10030, 9750, 0, true, 1253, Kind::Short, kProtected},
    // A full disk, and exit code 0 from the two older builds.
    {"4.1-N-92722", "nospace", 10030, 10030, 0, false, kNone, Kind::Whole, DiskFullMessage()},
    {"5.1.9", "nospace", 10030, 10090, 0, false, kNone, Kind::Whole, DiskFullMessage()},
};

class WholeConverterRun : public testing::TestWithParam<WholeRun> {};

TEST_P(WholeConverterRun, IsJudgedByTheMp3ItWrote) {
    const WholeRun& r = GetParam();
    const std::string text = ReadRun(r.build, r.input);
    ASSERT_FALSE(text.empty()) << RunPath(r.build, r.input);
    const ReaderOutcome outcome = ReadInChunks({text}, TestCodePage::Korean());
    EXPECT_EQ(outcome.error, "");
    EXPECT_EQ(outcome.durationMs, r.durationMs);
    EXPECT_EQ(outcome.lastTimeMs, r.lastTimeMs);
    EXPECT_EQ(outcome.decodingErrors + outcome.skippedPackets, r.damagedSpots);
    EXPECT_EQ(!outcome.protectionNotice.empty(), r.protectionNotice);
    for (const size_t size : {1, 64, 512}) {
        EXPECT_EQ(ReadInChunks(InPiecesOf(text, size), TestCodePage::Korean()), outcome)
            << "in pieces of " << size;
    }

    ConverterTextReader reader(TestCodePage::Korean());
    reader.ReadChunk(text);
    reader.Finish();
    const RunText run = reader.Summary();
    // The converter's own notice alone, as if the header had not been read.
    try {
        const RunVerdict verdict = JudgeRun(run, FactsOf(r.input, false), r.mp3Ms);
        EXPECT_EQ(r.failure, "") << "judged " << testing::PrintToString(verdict.kind);
        EXPECT_EQ(verdict.kind, r.kind);
        EXPECT_EQ(verdict.damagedSpots, r.damagedSpots);
    } catch (const ConverterRunError& e) {
        EXPECT_EQ(e.what(), r.failure);
    }
    // With the header's protection, every protected input fails.
    const InputFacts facts = FactsOf(r.input, true);
    if (facts.protection != AsfProtection::None)
        EXPECT_THROW(JudgeRun(run, facts, r.mp3Ms), ConverterRunError);
}

INSTANTIATE_TEST_SUITE_P(Builds, WholeConverterRun, testing::ValuesIn(kWholeRuns),
                         [](const testing::TestParamInfo<WholeRun>& info) {
                             return CaseName(info.param.build, info.param.input);
                         });

TEST(ConverterRuns, NoWholeInputMakesABuildSkipAPacket) {
    for (const char* build : kBuilds) {
        for (const char* input : {"twoaudio", "video", "cover", "wma92-vbr", "wma92-48k-pro",
                                  "eightk", "onebyteshort", "drm-ceo"}) {
            const ReaderOutcome outcome =
                ReadInChunks({ReadRun(build, input)}, TestCodePage::Korean());
            EXPECT_EQ(outcome.skippedPackets, 0) << build << " " << input;
            EXPECT_EQ(outcome.decodingErrors, 0) << build << " " << input;
        }
    }
}

TEST(ConverterRuns, TheTablesHoldEveryRecordedRun) {
    std::set<std::string> listed;
    for (const FailedRun& r : kFailedRuns) listed.insert(RunPath(r.build, r.input));
    for (const WholeRun& r : kWholeRuns) listed.insert(RunPath(r.build, r.input));
    // Read above for every build, or judged through a few: the rest of the
    // runs of an input listed for one build stand for themselves there.
    std::set<std::string> inputs;
    for (const auto& entry : std::filesystem::recursive_directory_iterator(
             std::string(VELMORA_LOGIC_FIXTURES) + "/converter-runs")) {
        if (entry.path().extension() == ".txt") inputs.insert(entry.path().stem().string());
    }
    for (const std::string& input : inputs) {
        bool found = false;
        for (const std::string& path : listed)
            found = found || path.find("/" + input + ".txt") != std::string::npos;
        EXPECT_TRUE(found) << input << " is in no table";
    }
}

}  // namespace
