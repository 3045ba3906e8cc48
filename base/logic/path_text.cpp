/*
 * Splits, joins and converts Windows paths purely as text, without asking the file system whether
 * anything exists. The splitting functions search from the end for the last separator. The two
 * conversions at the end add and remove the extended-length prefix, and hand back unchanged a path
 * whose shape they do not recognise.
 */
#include "path_text.h"

#include "text_affixes.h"

namespace {

constexpr std::wstring_view kSeparators = L"\\/";

}  // namespace

size_t ExtensionStart(std::wstring_view path) {
    // Stopping at separators too keeps a dot in a folder name from counting: in "C:\a.b\song" the
    // last match is the second '\', so there is no extension.
    const size_t last = path.find_last_of(L".\\/:");
    return last != std::wstring_view::npos && path[last] == L'.' ? last : std::wstring_view::npos;
}

std::wstring FolderOf(std::wstring_view filePath) {
    const size_t separator = filePath.find_last_of(kSeparators);
    if (separator == std::wstring_view::npos) return {};
    // "D:\a.mp3" has its separator at 2 and gives "D:\", while "D:\m\a.mp3" has it at 4 and gives
    // "D:\m".
    const bool driveRoot = separator == 2 && filePath[1] == L':';
    return std::wstring(filePath.substr(0, driveRoot ? separator + 1 : separator));
}

std::wstring FileNameOf(std::wstring_view path) {
    const size_t last = path.find_last_of(L"\\/:");
    return std::wstring(last == std::wstring_view::npos ? path : path.substr(last + 1));
}

bool HasExtension(std::wstring_view path, std::wstring_view extension) {
    if (path.size() < extension.size()) return false;
    const std::wstring_view end = path.substr(path.size() - extension.size());
    for (size_t i = 0; i < end.size(); ++i) {
        // Only A to Z are folded; other letters must match exactly.
        const auto lower = [](wchar_t c) { return c >= L'A' && c <= L'Z' ? c - L'A' + L'a' : c; };
        if (lower(end[i]) != lower(extension[i])) return false;
    }
    return true;
}

std::wstring JoinPath(std::wstring_view folder, std::wstring_view name) {
    std::wstring joined(folder);
    // The test for empty comes first because back() needs at least one character.
    if (joined.empty() || kSeparators.find(joined.back()) == std::wstring_view::npos)
        joined += L'\\';
    joined += name;
    return joined;
}

namespace {

constexpr std::wstring_view kExtendedPrefix = L"\\\\?\\";
constexpr std::wstring_view kExtendedUncPrefix = L"\\\\?\\UNC\\";
constexpr std::wstring_view kUncPrefix = L"\\\\";

bool IsDriveRooted(std::wstring_view path) {
    return path.size() >= 3 && path[1] == L':' && (path[2] == L'\\' || path[2] == L'/') &&
           ((path[0] >= L'A' && path[0] <= L'Z') || (path[0] >= L'a' && path[0] <= L'z'));
}

}  // namespace

std::wstring ExtendedLengthForm(std::wstring_view fullPath) {
    // Length is measured before the prefix is added: 247 characters stay plain, 248 are converted.
    if (fullPath.size() < kExtendedPathFrom || StartsWith(fullPath, kExtendedPrefix))
        return std::wstring(fullPath);
    std::wstring extended;
    // Only a drive path or a share path has an extended form here. Device paths such as "\\.\"
    // fall through to the last branch.
    if (IsDriveRooted(fullPath)) {
        extended = std::wstring(kExtendedPrefix) + std::wstring(fullPath);
    } else if (StartsWith(fullPath, kUncPrefix) && fullPath.size() > kUncPrefix.size() &&
               fullPath[kUncPrefix.size()] != L'\\' && fullPath[kUncPrefix.size()] != L'.' &&
               fullPath[kUncPrefix.size()] != L'?') {
        // The two leading backslashes are dropped because the prefix already ends in one:
        // "\\server\share" becomes "\\?\UNC\server\share".
        extended = std::wstring(kExtendedUncPrefix) + std::wstring(fullPath.substr(2));
    } else {
        return std::wstring(fullPath);
    }
    // The extended form passes every character to the file system as it is:
    // '/' is no separator there.
    for (wchar_t& c : extended) {
        if (c == L'/') c = L'\\';
    }
    return extended;
}

std::wstring WithoutExtendedPrefix(std::wstring_view path) {
    if (StartsWith(path, kExtendedUncPrefix))
        return std::wstring(kUncPrefix) + std::wstring(path.substr(kExtendedUncPrefix.size()));
    // The prefix goes only where a drive path follows; a volume name such as "\\?\Volume{...}"
    // would mean nothing without it.
    if (StartsWith(path, kExtendedPrefix) && IsDriveRooted(path.substr(kExtendedPrefix.size())))
        return std::wstring(path.substr(kExtendedPrefix.size()));
    return std::wstring(path);
}
