// Feeds arbitrary converter text, cut into arbitrary chunks, to the reader,
// arbitrary fields to the integer conversion, and the same bytes as the start
// of an input file to the ASF header reader and as an MP3 to the reader of
// its length; then tells why such a run failed, and judges it from what all
// of them gave.

#include <cstdint>
#include <cstdlib>
#include <cstring>
#include <optional>
#include <string>
#include <string_view>

#include "asf_header.h"
#include "conversion_request.h"
#include "converter_contract.h"
#include "converter_text.h"
#include "failure_reasons.h"
#include "integer_field.h"
#include "mp3_length.h"
#include "run_verdict.h"

namespace {

// Text passes through unchanged.
class FuzzCodePage : public CodePage {
public:
    std::string ToUtf8(std::string_view text) const override { return std::string(text); }
};

// 75B22630-668E-11CF-A6D9-00AA0062CE6C as it lies in the file.
constexpr unsigned char kHeaderGuid[16] = {0x30, 0x26, 0xB2, 0x75, 0x8E, 0x66, 0xCF, 0x11,
                                           0xA6, 0xD9, 0x00, 0xAA, 0x00, 0x62, 0xCE, 0x6C};

void Check(bool condition) {
    if (!condition) std::abort();
}

void CheckInteger(std::string_view field) {
    const auto value = TryStrToInt(field);
    // Plain decimal fields must agree with the C library.
    const bool plainDecimal = !field.empty() && field.size() < 18 &&
                              field.find_first_not_of("0123456789") == std::string_view::npos;
    if (plainDecimal) {
        const long long expected = std::strtoll(std::string(field).c_str(), nullptr, 10);
        Check(value.has_value() == (expected <= 2147483647LL));
        if (value) Check(*value == expected);
    }
}

// At most `most` lines, none empty, none indented.
void CheckLines(const std::string& text, size_t most) {
    size_t lines = 0;
    for (size_t start = 0; !text.empty() && start <= text.size(); ++lines) {
        size_t end = text.find('\n', start);
        if (end == std::string::npos) end = text.size();
        Check(end > start && text[start] != ' ' && text[start] != '\t');
        start = end + 1;
    }
    Check(lines <= most);
}

void CheckReader(const ConverterTextReader& reader) {
    if (const auto lastTime = reader.LastTimeSeconds()) Check(*lastTime > 0);
    if (const auto lastTimeMs = reader.LastTimeMs()) Check(*lastTimeMs > 0);
    Check(reader.DecodingErrors() >= 0 && reader.SkippedPackets() >= 0);
    CheckLines(reader.FailureReason(), 3);
    const auto lines = reader.ReasonLines();
    Check(lines.size() <= ConverterTextReader::kKeptReasonLines);
    Check(reader.ProtectionDetected() == !reader.ProtectionNotice().empty());

    // Every failure has a message, whose reason comes first.
    const ConverterPaths paths{"C:\\a.wma", "C:\\a.mp3"};
    const std::string message = FailedRunMessage(1, reader, paths);
    Check(!message.empty() && message[0] != '\n');
    // The protected input's reason, the converter's words before its last period.
    const std::string protectedReason = ProtectedInputMessage();
    if (reader.ProtectionDetected())
        Check(message.rfind(protectedReason.substr(0, protectedReason.size() - 1), 0) == 0);
}

std::optional<AsfHeader> CheckAsfHeader(std::string_view file) {
    const bool startsWithGuid =
        file.size() >= sizeof kHeaderGuid && std::memcmp(file.data(), kHeaderGuid, 16) == 0;
    const auto headerSize = AsfHeaderSize(file);
    Check(!headerSize || (startsWithGuid && file.size() >= kAsfHeaderStartSize &&
                          *headerSize >= kAsfHeaderStartSize));
    const auto header = ReadAsfHeader(file);
    Check(header.has_value() == headerSize.has_value());
    if (!header) return header;
    // Properties come only from a header object that holds them whole.
    const auto& properties = header->properties;
    Check(!properties ||
          (file.size() >= kAsfHeaderStartSize + 104 && *headerSize >= kAsfHeaderStartSize + 104));
    if (properties) {
        if (const auto ms = properties->PlayMs()) {
            Check(!properties->broadcast && *ms > 0);
            Check(properties->prerollMs < properties->playDuration / 10000);
        }
    }
    return header;
}

void CheckMp3(std::string_view file) {
    if (const auto ms = Mp3FileLengthMs(file)) Check(*ms > 0);
    // The same bytes as the audio behind a tag, with more audio than was read
    // or less.
    for (const std::uint64_t audioBytes :
         {std::uint64_t{file.size()}, std::uint64_t{file.size()} / 2,
          std::uint64_t{file.size()} * 1000 + 7, ~std::uint64_t{0}}) {
        Mp3LengthMs(file.substr(0, kMp3HeadSize), audioBytes);
    }
    Id3v2TagSize(file.substr(0, kId3v2HeaderSize));
}

void CheckVerdict(const RunText& run, const InputFacts& input, std::optional<std::uint64_t> mp3Ms) {
    RunVerdict verdict;
    try {
        verdict = JudgeRun(run, input, mp3Ms);
    } catch (const ConverterRunError& e) {
        // Only a run without audio, a protected input or a full disk fails.
        Check(!mp3Ms || *mp3Ms == 0 || run.protectionDetected ||
              input.protection != AsfProtection::None || run.noSpaceLeft);
        Check(std::strlen(e.what()) > 0);
        return;
    }
    Check(mp3Ms && *mp3Ms > 0 && !run.protectionDetected && !run.noSpaceLeft);
    Check(verdict.IsComplete() ==
          (verdict.kind == RunVerdict::Kind::Whole || verdict.kind == RunVerdict::Kind::Damaged));
    if (!verdict.IsComplete()) {
        Check(verdict.convertedMs == *mp3Ms);
        Check(verdict.convertedMs + ShortRunToleranceMs(verdict.totalMs) < verdict.totalMs);
        Check((verdict.kind == RunVerdict::Kind::Cut) == input.IsCut());
        // The two lengths of the warning never read the same.
        const auto [total, converted] = FormatLengths(verdict.totalMs, verdict.convertedMs);
        Check(total != converted);
    }
    if (verdict.kind == RunVerdict::Kind::Damaged)
        Check(run.decodingErrors > 0 || run.skippedPackets > 0);
    Check(verdict.Warning(false).empty() == (verdict.kind == RunVerdict::Kind::Whole));
    Check(verdict.Warning(true).size() >= verdict.Warning(false).size());
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, size_t size) {
    if (size < 1) return 0;
    const std::string_view input(reinterpret_cast<const char*>(data + 1), size - 1);
    CheckInteger(input);

    const FuzzCodePage codePage;
    ConverterTextReader reader(codePage);
    const size_t chunkSize = 1 + data[0] % 64;
    try {
        for (size_t at = 0; at <= input.size(); at += chunkSize) {
            const ProgressUpdate update =
                at < input.size() ? reader.ReadChunk(input.substr(at, chunkSize)) : reader.Finish();
            if (update.position) {
                Check(*update.position >= 0);
                if (reader.TotalSeconds() > 0) Check(*update.position <= reader.TotalSeconds());
            }
        }
    } catch (const InvalidIntegerError&) {
    }
    CheckReader(reader);

    // The whole input as the start of a file, the first byte included, so that
    // a header or MP3 fixture is read as it is.
    const std::string_view file(reinterpret_cast<const char*>(data), size);
    const auto header = CheckAsfHeader(file);
    CheckMp3(file);
    const RunText run = reader.Summary();
    InputFacts facts{size, header ? header->properties : std::nullopt};
    if (header) facts.protection = header->protection;
    // The MP3 as long as the converter got, or as long as the bytes say.
    for (const auto mp3Ms :
         {run.lastTimeMs, Mp3FileLengthMs(file), std::optional<std::uint64_t>(run.durationMs)}) {
        CheckVerdict(run, facts, mp3Ms);
        // The same run for a file that a header declares bigger, and one without.
        if (facts.header) CheckVerdict(run, {facts.header->fileSize / 2, facts.header}, mp3Ms);
        CheckVerdict(run, InputFacts{size, std::nullopt}, mp3Ms);
    }
    try {
        JudgeRun(run, facts);
    } catch (const ConverterRunError&) {
        Check(run.protectionDetected || facts.protection != AsfProtection::None || run.noSpaceLeft);
    }
    return 0;
}
