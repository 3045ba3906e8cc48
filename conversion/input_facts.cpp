#include "input_facts.h"

#include <algorithm>

#include "conversion_request.h"
#include "converter_contract.h"
#include "file_kind.h"

namespace {

// Headers carry tags and cover art, rarely more than a few hundred KB.
constexpr std::uint64_t kMaxHeaderRead = 16u << 20;
// Enough for the header objects that come before the tags.
constexpr size_t kDeclaredLengthRead = 64u << 10;
// A thousand hours: more than any recording, and a batch of tens of
// thousands of such files still counts its seconds in an int.
constexpr std::uint64_t kMaxDeclaredSeconds = 1000u * 3600u;

}  // namespace

std::uint64_t InputFacts::DurationMs(const RunText& run) const {
    if (header) {
        if (const auto playMs = header->PlayMs()) return *playMs;
    }
    return run.durationMs;
}

bool InputFacts::IsCut() const { return header && !header->broadcast && header->fileSize > size; }

InputFacts ReadInputFacts(const ByteSource& file) {
    static_assert(kFileKindBytes <= kAsfHeaderStartSize);
    InputFacts facts;
    facts.size = file.Size();
    std::string header = file.ReadAt(0, kAsfHeaderStartSize);
    const auto headerSize = AsfHeaderSize(header);
    if (!headerSize) {
        // No converter makes an MP3 of a file that is no WMA at all; one that
        // could not be read is left to the converter to say why.
        if (facts.size == 0 ||
            header.size() == std::min<std::uint64_t>(facts.size, kAsfHeaderStartSize))
            throw ConversionRequestError(NotWmaMessage(KindOfNonAsfFile(header, facts.size)));
        return facts;
    }
    header += file.ReadAt(
        header.size(), static_cast<size_t>(std::min(*headerSize, kMaxHeaderRead)) - header.size());
    if (const auto asf = ReadAsfHeader(header)) {
        facts.header = asf->properties;
        facts.protection = asf->protection;
    }
    facts.audio = ReadAsfAudio(file);
    return facts;
}

std::optional<AsfFileProperties> ReadDeclaredProperties(const ByteSource& file) {
    return ReadAsfFileProperties(file.ReadAt(0, kDeclaredLengthRead));
}

int PlaySecondsOf(const std::optional<AsfFileProperties>& header) {
    const auto playMs = header ? header->PlayMs() : std::nullopt;
    // A header may declare any length: the bar counts in int.
    return static_cast<int>(
        std::min<std::uint64_t>((playMs.value_or(0) + 500) / 1000, kMaxDeclaredSeconds));
}
