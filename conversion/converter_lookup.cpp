/*
 * Gathers the program's folder and PATH from Windows, then returns the first candidate that exists
 * as a file, or throws when none does.
 */
#include "converter_lookup.h"

#include <windows.h>

#include "converter_contract.h"
#include "path_text.h"

namespace {

std::wstring ProgramPath() {
    std::wstring path(MAX_PATH, L'\0');
    for (;;) {
        const DWORD length =
            GetModuleFileNameW(nullptr, path.data(), static_cast<DWORD>(path.size()));
        if (length == 0) return {};
        // A length equal to the buffer size means the path was cut, so the buffer doubles and the
        // call is repeated.
        if (length < path.size()) return path.substr(0, length);
        path.resize(path.size() * 2);
    }
}

std::wstring SearchPathVariable() {
    const DWORD size = GetEnvironmentVariableW(L"PATH", nullptr, 0);
    if (size == 0) return {};
    std::wstring value(size, L'\0');
    const DWORD length = GetEnvironmentVariableW(L"PATH", value.data(), size);
    // If PATH grew between the two calls, the length is no longer below size and the variable
    // counts as empty.
    return length < size ? value.substr(0, length) : std::wstring();
}

bool IsRegularFile(const std::wstring& path) {
    const DWORD attributes = GetFileAttributesW(path.c_str());
    return attributes != INVALID_FILE_ATTRIBUTES && (attributes & FILE_ATTRIBUTE_DIRECTORY) == 0;
}

}  // namespace

std::wstring FindConverter() {
    for (const std::wstring& candidate :
         ConverterCandidates(FolderOf(ProgramPath()), SearchPathVariable())) {
        if (IsRegularFile(candidate)) return candidate;
    }
    throw ConverterNotFoundError();
}
