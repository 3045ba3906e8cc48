/*
 * Goes through the paths in the order ConverterCandidates gives them and returns the first that is
 * a regular file, looking afresh at each call.
 */
#include "converter_lookup.h"

#include <windows.h>

#include "converter_contract.h"
#include "module_path.h"
#include "path_text.h"

namespace {

std::wstring SearchPathVariable() {
    const DWORD size = GetEnvironmentVariableW(L"PATH", nullptr, 0);
    if (size == 0) return {};
    std::wstring value(size, L'\0');
    const DWORD length = GetEnvironmentVariableW(L"PATH", value.data(), size);
    // Success gives the length without the terminating zero: 10 for a size of 11. A value that
    // grew between the calls gives the larger size needed and counts as empty.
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
