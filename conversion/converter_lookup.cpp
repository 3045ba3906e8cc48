#include "converter_lookup.h"

#include <windows.h>

#include <vector>

#include "converter_contract.h"

namespace {

std::string ProgramPath() {
    std::vector<char> buffer(MAX_PATH);
    for (;;) {
        const DWORD length =
            GetModuleFileNameA(nullptr, buffer.data(), static_cast<DWORD>(buffer.size()));
        if (length == 0) return {};
        if (length < buffer.size()) return std::string(buffer.data(), length);
        buffer.resize(buffer.size() * 2);
    }
}

std::string SearchPathVariable() {
    const DWORD size = GetEnvironmentVariableA("PATH", nullptr, 0);
    if (size == 0) return {};
    std::vector<char> buffer(size);
    const DWORD length = GetEnvironmentVariableA("PATH", buffer.data(), size);
    return length < size ? std::string(buffer.data(), length) : std::string();
}

bool IsRegularFile(const std::string& path) {
    const DWORD attributes = GetFileAttributesA(path.c_str());
    return attributes != INVALID_FILE_ATTRIBUTES && (attributes & FILE_ATTRIBUTE_DIRECTORY) == 0;
}

}  // namespace

std::string FindConverter(const CodePage& codePage) {
    const std::string programFolder = FolderOf(ProgramPath(), codePage);
    for (const std::string& candidate :
         ConverterCandidates(programFolder, SearchPathVariable(), codePage)) {
        if (IsRegularFile(candidate)) return candidate;
    }
    throw ConverterRunError(ConverterNotFoundMessage());
}
