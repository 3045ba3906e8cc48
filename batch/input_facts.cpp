/*
 * Reads what is needed from the front of an input: its size and ASF header, or just its declared
 * length. ReadInputFacts first reads the fixed start that tells the header's size, then the rest
 * up to a limit. What cannot be read is left at its default, but an input another program holds
 * locked raises ConversionRequestError.
 */
#include "input_facts.h"

#include <windows.h>

#include <algorithm>

#include "asf_header.h"
#include "conversion_request.h"
#include "converter_contract.h"
#include "scoped_handle.h"

namespace {

// Headers carry tags and cover art, rarely more than a few hundred KB.
constexpr std::uint64_t kMaxHeaderRead = 16u << 20;
// Enough for the header objects that come before the tags.
constexpr std::uint64_t kDeclaredLengthRead = 64u << 10;

// Shares reading, writing and deleting, so that a program already writing the file is in the way
// only if it denies reading itself.
ScopedHandle OpenInput(const std::wstring& inputPath) {
    return ScopedHandle(CreateFileW(inputPath.c_str(), GENERIC_READ,
                                    FILE_SHARE_READ | FILE_SHARE_WRITE | FILE_SHARE_DELETE, nullptr,
                                    OPEN_EXISTING, FILE_ATTRIBUTE_NORMAL, nullptr));
}

// Appends up to count bytes read from the file's current position.
void ReadMore(HANDLE file, std::uint64_t count, std::string& bytes) {
    const size_t start = bytes.size();
    bytes.resize(start + static_cast<size_t>(count));
    DWORD read = 0;
    // After a failed or short read the string shrinks to what really came, so no filler zeros
    // reach the parsers.
    if (!ReadFile(file, bytes.data() + start, static_cast<DWORD>(count), &read, nullptr)) read = 0;
    bytes.resize(start + read);
}

}  // namespace

InputFacts ReadInputFacts(const std::wstring& inputPath) {
    InputFacts facts;
    const ScopedHandle file = OpenInput(inputPath);
    if (!file && GetLastError() == ERROR_SHARING_VIOLATION)
        throw ConversionRequestError(InputInUseMessage());
    LARGE_INTEGER size = {};
    if (!file || !GetFileSizeEx(file.Get(), &size)) return facts;
    facts.size = static_cast<std::uint64_t>(size.QuadPart);

    std::string header;
    ReadMore(file.Get(), kAsfHeaderStartSize, header);
    const auto headerSize = AsfHeaderSize(header);
    // The size is already filled in, so a file without an ASF header still reports it.
    if (!headerSize) return facts;
    ReadMore(file.Get(), std::min(*headerSize, kMaxHeaderRead) - header.size(), header);
    if (const auto read = ReadAsfHeader(header)) {
        facts.header = read->properties;
        facts.year = read->year;
        facts.protection = read->protection;
    }
    return facts;
}

int ReadDeclaredSeconds(const std::wstring& inputPath) {
    const ScopedHandle file = OpenInput(inputPath);
    if (!file) return 0;
    std::string start;
    ReadMore(file.Get(), kDeclaredLengthRead, start);
    const auto properties = ReadAsfFileProperties(start);
    const auto playMs = properties ? properties->PlayMs() : std::nullopt;
    // Rounds to the nearest second: 2499 ms gives 2 and 2500 ms gives 3. An unknown length counts
    // as 0 ms and gives 0.
    return static_cast<int>((playMs.value_or(0) + 500) / 1000);
}
