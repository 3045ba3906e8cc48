/*
 * Takes paths apart and joins them as plain text, without touching the file system. Both '\' and
 * '/' count as separators, and where a file name or an extension is sought, ':' ends the search as
 * well.
 */
#include "path_text.h"

namespace {

constexpr std::wstring_view kSeparators = L"\\/";

}  // namespace

size_t ExtensionStart(std::wstring_view path) {
    const size_t last = path.find_last_of(L".\\/:");
    return last != std::wstring_view::npos && path[last] == L'.' ? last : std::wstring_view::npos;
}

std::wstring FolderOf(std::wstring_view filePath) {
    const size_t separator = filePath.find_last_of(kSeparators);
    // A bare name such as "a.mp3" has no folder part, so the result is empty.
    if (separator == std::wstring_view::npos) return {};
    const bool driveRoot = separator == 2 && filePath[1] == L':';
    return std::wstring(filePath.substr(0, driveRoot ? separator + 1 : separator));
}

std::wstring FileNameOf(std::wstring_view path) {
    // The ':' covers a drive-relative path: "C:a.mp3" gives "a.mp3".
    const size_t last = path.find_last_of(L"\\/:");
    return std::wstring(last == std::wstring_view::npos ? path : path.substr(last + 1));
}

bool HasExtension(std::wstring_view path, std::wstring_view extension) {
    // Without this check the subtraction below would wrap around.
    if (path.size() < extension.size()) return false;
    const std::wstring_view end = path.substr(path.size() - extension.size());
    for (size_t i = 0; i < end.size(); ++i) {
        const auto lower = [](wchar_t c) { return c >= L'A' && c <= L'Z' ? c - L'A' + L'a' : c; };
        if (lower(end[i]) != lower(extension[i])) return false;
    }
    return true;
}

std::wstring JoinPath(std::wstring_view folder, std::wstring_view name) {
    std::wstring joined(folder);
    // "C:\" and "a" give "C:\a", not a doubled separator.
    if (joined.empty() || kSeparators.find(joined.back()) == std::wstring_view::npos)
        joined += L'\\';
    joined += name;
    return joined;
}
