#include "shown_names.h"

#include <algorithm>

#include "path_text.h"

namespace {

wchar_t AsciiLower(wchar_t c) { return c >= L'A' && c <= L'Z' ? c + (L'a' - L'A') : c; }

// Drive letters and names that differ in ASCII case alone name the same
// folder; other letters are compared as they are, which at worst shows a
// whole path.
bool SameFolder(const std::wstring& a, const std::wstring& b) {
    return a.size() == b.size() &&
           std::equal(a.begin(), a.end(), b.begin(),
                      [](wchar_t x, wchar_t y) { return AsciiLower(x) == AsciiLower(y); });
}

}  // namespace

std::wstring ShownNamesBase(const std::vector<std::wstring>& givenPaths, bool singleFolderGiven) {
    if (givenPaths.empty()) return {};
    if (singleFolderGiven && givenPaths.size() == 1) return givenPaths.front();
    const std::wstring folder = FolderOf(givenPaths.front());
    for (const std::wstring& path : givenPaths) {
        if (!SameFolder(FolderOf(path), folder)) return {};
    }
    return folder;
}

std::wstring ShownName(const std::wstring& path, const std::wstring& base) {
    if (base.empty()) return path;
    const std::wstring prefix = JoinPath(base, L"");
    if (path.size() <= prefix.size() || !SameFolder(path.substr(0, prefix.size()), prefix))
        return path;
    return path.substr(prefix.size());
}
