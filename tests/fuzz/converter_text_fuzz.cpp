// Feeds arbitrary converter text, cut into arbitrary chunks, to the reader,
// arbitrary fields to the integer conversion, and the same bytes as the start
// of an input file to the ASF header reader; then judges the run from what
// both gave.

#include <cstdint>
#include <cstdlib>
#include <cstring>
#include <optional>
#include <string>
#include <string_view>

#include "asf_header.h"
#include "converter_text.h"
#include "integer_field.h"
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

void CheckReader(const ConverterTextReader& reader) {
    if (const auto lastTime = reader.LastTimeSeconds()) Check(*lastTime > 0);
    Check(reader.DecodingErrors() >= 0);
    // At most three lines, none empty, none indented.
    const std::string reason = reader.FailureReason();
    size_t lines = 0;
    for (size_t start = 0; !reason.empty() && start <= reason.size(); ++lines) {
        size_t end = reason.find('\n', start);
        if (end == std::string::npos) end = reason.size();
        Check(end > start && reason[start] != ' ' && reason[start] != '\t');
        start = end + 1;
    }
    Check(lines <= 3);
}

std::optional<AsfFileProperties> CheckAsfHeader(std::string_view file) {
    const bool startsWithGuid =
        file.size() >= sizeof kHeaderGuid && std::memcmp(file.data(), kHeaderGuid, 16) == 0;
    const auto headerSize = AsfHeaderSize(file);
    Check(!headerSize || (startsWithGuid && file.size() >= kAsfHeaderStartSize &&
                          *headerSize >= kAsfHeaderStartSize));
    const auto properties = ReadAsfFileProperties(file);
    // Properties come only from a header object that holds them whole.
    Check(!properties || (headerSize && file.size() >= kAsfHeaderStartSize + 104 &&
                          *headerSize >= kAsfHeaderStartSize + 104));
    if (properties) {
        if (const auto seconds = properties->PlaySeconds()) {
            Check(!properties->broadcast && *seconds > 0);
            const std::uint64_t played = static_cast<std::uint64_t>(*seconds) * 10000000;
            Check(played <= properties->playDuration &&
                  properties->prerollMs <= (properties->playDuration - played) / 10000);
        }
    }
    return properties;
}

void CheckVerdict(const RunText& run, const InputFacts& input) {
    const RunVerdict verdict = JudgeRun(run, input);
    const bool cut =
        input.header && !input.header->broadcast && input.header->fileSize > input.size;
    Check((verdict.kind == RunVerdict::Kind::Cut) == cut);
    Check(verdict.damagedSpots == run.decodingErrors);
    Check(verdict.IsComplete() ==
          (verdict.kind == RunVerdict::Kind::Whole || verdict.kind == RunVerdict::Kind::Damaged));
    if (verdict.kind == RunVerdict::Kind::Short) {
        Check(run.lastTimeSeconds && verdict.convertedSeconds == *run.lastTimeSeconds);
        Check(verdict.totalSeconds - verdict.convertedSeconds > kShortRunToleranceSeconds);
    }
    if (verdict.kind == RunVerdict::Kind::Damaged) Check(run.decodingErrors > 0);
    Check(verdict.Warning(false).empty() == (verdict.kind == RunVerdict::Kind::Whole));
    Check(verdict.Warning(true).size() >= verdict.Warning(false).size());
    FormatLength(verdict.totalSeconds);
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
    // a header fixture is read as it is.
    const std::string_view file(reinterpret_cast<const char*>(data), size);
    const auto header = CheckAsfHeader(file);
    const RunText run{reader.TotalSeconds(), reader.LastTimeSeconds(), reader.DecodingErrors()};
    CheckVerdict(run, InputFacts{size, header});
    // The same run for a file that a header declares bigger, and one without.
    if (header) CheckVerdict(run, InputFacts{header->fileSize / 2, header});
    CheckVerdict(run, InputFacts{size, std::nullopt});
    return 0;
}
