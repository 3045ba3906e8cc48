// Feeds arbitrary converter text, cut into arbitrary chunks, to the reader, and
// arbitrary fields to the integer conversion.

#include <cstdint>
#include <cstdlib>
#include <string>
#include <string_view>

#include "converter_text.h"
#include "integer_field.h"

namespace {

// Korean lead bytes; text passes through unchanged.
class FuzzCodePage : public CodePage {
public:
    bool IsLeadByte(unsigned char byte) const override { return byte >= 0x81 && byte <= 0xFE; }
    std::string ToUtf8(std::string_view text) const override { return std::string(text); }
};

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
    reader.LastLine();
    return 0;
}
