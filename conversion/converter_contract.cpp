/*
 * Lists the places to look for the converter without touching the disk, and formats its exit
 * codes.
 */
#include "converter_contract.h"

#include <cstdio>

#include "path_text.h"

namespace {

// "C:tools" is refused: without a slash after the colon it depends on the drive's current folder.
bool IsAbsoluteFolder(std::wstring_view folder) {
    const bool driveRooted =
        folder.size() >= 3 && folder[1] == L':' && (folder[2] == L'\\' || folder[2] == L'/');
    const bool unc = folder.size() >= 2 && folder[0] == L'\\' && folder[1] == L'\\';
    return driveRooted || unc;
}

}  // namespace

ConverterNotFoundError::ConverterNotFoundError() : ConverterRunError(ConverterNotFoundMessage()) {}

std::vector<std::wstring> ConverterCandidates(std::wstring_view programFolder,
                                              std::wstring_view searchPath) {
    std::vector<std::wstring> candidates;
    const auto consider = [&](std::wstring_view folder) {
        if (IsAbsoluteFolder(folder)) candidates.push_back(JoinPath(folder, kConverterName));
    };
    consider(programFolder);
    size_t start = 0;
    // The end position itself is allowed, so an empty last entry is visited once and then dropped
    // by consider; start then passes the size and the loop ends.
    while (start <= searchPath.size()) {
        size_t end = searchPath.find(L';', start);
        if (end == std::wstring_view::npos) end = searchPath.size();
        consider(searchPath.substr(start, end - start));
        start = end + 1;
    }
    return candidates;
}

std::string FormatExitCode(std::uint32_t exitCode) {
    char text[16];
    // 0xC0000005 prints as "0xC0000005", while 1 prints as "1".
    std::snprintf(text, sizeof text, exitCode >= 0xC0000000u ? "0x%08X" : "%u",
                  static_cast<unsigned>(exitCode));
    return text;
}
