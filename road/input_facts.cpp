#include "input_facts.h"

#include <windows.h>

#include <algorithm>

#include "asf_header.h"
#include "conversion_request.h"
#include "converter_contract.h"
#include "file_by_handle.h"
#include "file_kind.h"
#include "long_path.h"

namespace {

// Headers carry tags and cover art, rarely more than a few hundred KB.
constexpr std::uint64_t kMaxHeaderRead = 16u << 20;
// Enough for the header objects that come before the tags.
constexpr size_t kDeclaredLengthRead = 64u << 10;
// A thousand hours: more than any recording, and a batch of tens of
// thousands of such files still counts its seconds in an int.
constexpr std::uint64_t kMaxDeclaredSeconds = 1000u * 3600u;

}  // namespace

InputFacts ReadInputFacts(const std::wstring& inputPath) {
    static_assert(kFileKindBytes <= kAsfHeaderStartSize);
    InputFacts facts;
    const ScopedHandle file = OpenToRead(inputPath);
    if (!file && GetLastError() == ERROR_SHARING_VIOLATION)
        throw ConversionRequestError(InputInUseMessage());
    FileFacts read;
    if (!file || ReadFileFacts(file.Get(), read) != 0) return facts;
    facts.size = read.size;
    facts.lastWriteTime = read.lastWriteTime;

    std::string header = ReadAt(file.Get(), 0, kAsfHeaderStartSize);
    const auto headerSize = AsfHeaderSize(header);
    if (!headerSize) {
        // No converter makes an MP3 of a file that is no WMA at all; one that
        // could not be read is left to the converter to say why.
        if (facts.size == 0 ||
            header.size() == std::min<std::uint64_t>(facts.size, kAsfHeaderStartSize))
            throw ConversionRequestError(NotWmaMessage(KindOfNonAsfFile(header, facts.size)));
        return facts;
    }
    header += ReadAt(file.Get(), header.size(),
                     static_cast<size_t>(std::min(*headerSize, kMaxHeaderRead)) - header.size());
    if (const auto asf = ReadAsfHeader(header)) {
        facts.header = asf->properties;
        facts.protection = asf->protection;
    }
    return facts;
}

std::optional<std::uint64_t> ReadDeclaredPlayMs(const std::wstring& inputPath) {
    const ScopedHandle file = OpenToRead(PathForFileCalls(inputPath));
    if (!file) return std::nullopt;
    const auto header = ReadAsfFileProperties(ReadAt(file.Get(), 0, kDeclaredLengthRead));
    return header ? header->PlayMs() : std::nullopt;
}

int ReadDeclaredSeconds(const std::wstring& inputPath) {
    const ScopedHandle file = OpenToRead(PathForFileCalls(inputPath));
    if (!file) return 0;
    return PlaySecondsOf(ReadAsfFileProperties(ReadAt(file.Get(), 0, kDeclaredLengthRead)));
}

int PlaySecondsOf(const std::optional<AsfFileProperties>& header) {
    const auto playMs = header ? header->PlayMs() : std::nullopt;
    // A header may declare any length: the bar counts in int.
    return static_cast<int>(
        std::min<std::uint64_t>((playMs.value_or(0) + 500) / 1000, kMaxDeclaredSeconds));
}
