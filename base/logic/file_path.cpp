#include "file_path.h"

#include "path_text.h"
#include "text_affixes.h"

namespace {

constexpr std::wstring_view kExtendedPrefix = L"\\\\?\\";
constexpr std::wstring_view kExtendedUncPrefix = L"\\\\?\\UNC\\";
constexpr std::wstring_view kUncPrefix = L"\\\\";

bool IsLetter(wchar_t c) { return (c >= L'A' && c <= L'Z') || (c >= L'a' && c <= L'z'); }

// The root's length: "C:\" or "\\server\share\" (with or without that last
// '\' when nothing follows it); 0 for a path rooted at neither.
size_t RootLength(std::wstring_view path) {
    if (path.size() >= 3 && IsLetter(path[0]) && path[1] == L':' && path[2] == L'\\') return 3;
    if (!StartsWith(path, kUncPrefix)) return 0;
    const size_t server = path.find(L'\\', 2);
    if (server == std::wstring_view::npos || server == 2) return 0;
    if (server + 1 >= path.size() || path[server + 1] == L'\\') return 0;
    const size_t share = path.find(L'\\', server + 1);
    return share == std::wstring_view::npos ? path.size() : share + 1;
}

// Whether every name after the root is a name: none empty, "." or "..".
bool NamesAreNames(std::wstring_view rest) {
    size_t start = 0;
    while (start < rest.size()) {
        size_t end = rest.find(L'\\', start);
        if (end == std::wstring_view::npos) end = rest.size();
        const std::wstring_view name = rest.substr(start, end - start);
        if (name.empty() && end < rest.size()) return false;
        if (name == L"." || name == L"..") return false;
        start = end + 1;
    }
    return true;
}

}  // namespace

std::optional<FilePath> FilePath::OfWhole(std::wstring_view path) {
    std::wstring plain = WithoutExtendedPrefix(path);
    // What follows "\\?\" is a drive's or a share's path, or nothing Velmora
    // can take apart (a device, a volume by its GUID).
    if (path.find(L'/') != std::wstring_view::npos || StartsWith(plain, kExtendedPrefix) ||
        StartsWith(plain, L"\\\\.\\"))
        return std::nullopt;
    const size_t root = RootLength(plain);
    if (root == 0 || !NamesAreNames(std::wstring_view(plain).substr(root))) return std::nullopt;
    if (StartsWith(plain, kUncPrefix))
        return FilePath(std::wstring(kExtendedUncPrefix) + plain.substr(kUncPrefix.size()));
    return FilePath(std::wstring(kExtendedPrefix) + plain);
}

std::wstring FilePath::Shown() const { return WithoutExtendedPrefix(call_); }

FilePath FilePath::Joined(std::wstring_view name) const { return FilePath(JoinPath(call_, name)); }

FilePath FilePath::Folder() const {
    const std::wstring plain = Shown();
    const size_t root = RootLength(plain);
    if (root == 0) return FilePath(FolderOf(call_));
    if (plain.size() <= root) return *this;
    std::wstring_view rest(plain);
    if (rest.back() == L'\\') rest.remove_suffix(1);
    const size_t last = rest.rfind(L'\\');
    const size_t keep = last < root ? root : last;
    return *OfWhole(plain.substr(0, keep));
}

std::wstring FilePath::Name() const { return FileNameOf(call_); }
