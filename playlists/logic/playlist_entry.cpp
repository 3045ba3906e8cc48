/*
 * Turns the raw bytes of a playlist entry into the path of the WMA it names, and rewrites those
 * bytes for the MP3 twin. EntryText comes first: it decodes the bytes, and its wide text is what
 * WmaNamedByEntry filters and resolves against the playlist's folder. EntryPointingAtMp3 takes the
 * undecoded bytes instead, so that their escaping survives. The functions keep no state between
 * calls, and an entry that does not qualify gives an empty optional.
 */
#include "playlist_entry.h"

#include <cstdint>
#include <vector>

#include "ascii_letters.h"
#include "path_text.h"
#include "text_affixes.h"
#include "text_encoding.h"

namespace {

constexpr std::wstring_view kWmaExtension = L".wma";
constexpr std::string_view kWrittenWma = ".wma";

// The code point of an XML reference at text[at] ("&…;"), and its length;
// none for a reference XML does not define, or one without its ';'.
std::optional<std::pair<char32_t, size_t>> Reference(std::string_view text, size_t at) {
    const size_t end = text.find(';', at);
    // The limit keeps a stray '&' from pairing with a ';' far along the text. For "&#xAC00;" the
    // distance is 7, the name "#xAC00" and the length 8.
    if (end == std::string_view::npos || end - at > 12) return std::nullopt;
    const std::string_view name = text.substr(at + 1, end - at - 1);
    const size_t length = end - at + 1;
    const struct {
        std::string_view name;
        char32_t code;
    } kEntities[] = {{"amp", '&'}, {"lt", '<'}, {"gt", '>'}, {"quot", '"'}, {"apos", '\''}};
    for (const auto& entity : kEntities) {
        if (name == entity.name) return std::pair(entity.code, length);
    }
    if (name.size() < 2 || name[0] != '#') return std::nullopt;
    const bool hex = name[1] == 'x' || name[1] == 'X';
    const std::string_view digits = name.substr(hex ? 2 : 1);
    if (digits.empty()) return std::nullopt;
    std::uint32_t code = 0;
    for (const char digit : digits) {
        const char c = AsciiLower(digit);
        // 16 stands for "no digit", since it fails the check below in either base; 'a' gives 10,
        // which passes in hexadecimal only.
        std::uint32_t value = 16;
        if (c >= '0' && c <= '9') value = static_cast<std::uint32_t>(c - '0');
        if (c >= 'a' && c <= 'f') value = static_cast<std::uint32_t>(c - 'a' + 10);
        if (value >= (hex ? 16u : 10u)) return std::nullopt;
        code = code * (hex ? 16 : 10) + value;
        // Checked after each digit, so that the next multiplication starts from at most 0x10FFFF
        // and cannot overflow 32 bits, however many leading zeros there are.
        if (code > 0x10FFFF) return std::nullopt;
    }
    if (code == 0) return std::nullopt;
    return std::pair(static_cast<char32_t>(code), length);
}

// Both encodings pass through UTF-8, so one conversion makes the wide text.
std::wstring Decoded(std::string_view bytes, PlaylistEncoding encoding, const CodePage& ansi) {
    return Utf8ToWide(encoding == PlaylistEncoding::Utf8 ? std::string(bytes) : ansi.ToUtf8(bytes));
}

bool IsLetter(wchar_t c) { return (c >= L'A' && c <= L'Z') || (c >= L'a' && c <= L'z'); }

// "http:", "mms:", "file:": a scheme of two or more characters, so that a
// drive letter is none.
bool IsUrl(std::wstring_view entry) {
    const size_t colon = entry.find(L':');
    if (colon == std::wstring_view::npos || colon < 2 || !IsLetter(entry[0])) return false;
    for (size_t i = 1; i < colon; ++i) {
        const wchar_t c = entry[i];
        if (!IsLetter(c) && !(c >= L'0' && c <= L'9') && c != L'+' && c != L'-' && c != L'.')
            return false;
    }
    return true;
}

// The root of a whole path ("C:", "\\server\share"), or none.
std::optional<std::wstring> RootOf(std::wstring_view path) {
    // The backslash is required, so "D:01.wma" has no root here. The root is returned without it,
    // as Resolved puts one before each part.
    if (path.size() >= 3 && IsLetter(path[0]) && path[1] == L':' && path[2] == L'\\')
        return std::wstring(path.substr(0, 2));
    if (!StartsWith(path, L"\\\\") || StartsWith(path, L"\\\\?\\") || StartsWith(path, L"\\\\.\\"))
        return std::nullopt;
    const size_t server = path.find(L'\\', 2);
    if (server == std::wstring_view::npos || server == 2) return std::nullopt;
    const size_t share = path.find(L'\\', server + 1);
    if (share == server + 1) return std::nullopt;
    // For "\\server\share\a.wma" the search stops at 14, which gives "\\server\share"; without a
    // further backslash the whole path is the root.
    return std::wstring(path.substr(0, share));
}

// The path below its root with "." and ".." resolved, as Windows resolves
// them: ".." at the root stays there.
std::wstring Resolved(const std::wstring& root, std::wstring_view below) {
    // Empty parts are dropped along with ".", so a leading or doubled backslash in the text below
    // the root changes nothing. "\Music\Mix\..\01.wma" leaves the parts "Music" and "01.wma".
    std::vector<std::wstring_view> parts;
    for (size_t start = 0; start <= below.size();) {
        size_t end = below.find(L'\\', start);
        if (end == std::wstring_view::npos) end = below.size();
        const std::wstring_view part = below.substr(start, end - start);
        if (part == L"..") {
            if (!parts.empty()) parts.pop_back();
        } else if (!part.empty() && part != L".") {
            parts.push_back(part);
        }
        start = end + 1;
    }
    std::wstring path = root;
    for (const std::wstring_view part : parts) path += L'\\' + std::wstring(part);
    return path;
}

}  // namespace

std::wstring EntryText(std::string_view written, PlaylistEncoding encoding, bool xml,
                       const CodePage& ansi) {
    if (!xml) return Decoded(written, encoding, ansi);
    std::wstring text;
    // Start of the bytes not yet copied to text; it moves only past a reference that was replaced.
    size_t literal = 0;
    for (size_t at = written.find('&'); at != std::string_view::npos;
         at = written.find('&', at + 1)) {
        const auto reference = Reference(written, at);
        // The unknown reference stays in the pending run and is copied as written with the next
        // piece.
        if (!reference) continue;
        text += Decoded(written.substr(literal, at - literal), encoding, ansi);
        text += CodePointToWide(reference->first);
        literal = at + reference->second;
        // The loop's step adds 1, so the search resumes right after the reference. Replaced text
        // is never scanned again: "&amp;lt;" becomes "&lt;", not "<".
        at = literal - 1;
    }
    return text + Decoded(written.substr(literal), encoding, ansi);
}

std::optional<std::wstring> WmaNamedByEntry(std::wstring_view entry,
                                            std::wstring_view playlistFolder,
                                            bool relativeFromFolder) {
    for (const wchar_t c : entry) {
        if (static_cast<std::uint32_t>(c) < 0x20) return std::nullopt;
    }
    if (IsUrl(entry) || !HasExtension(entry, kWmaExtension)) return std::nullopt;
    std::wstring path(entry);
    for (wchar_t& c : path) {
        // Done before the root is looked for, as RootOf and Resolved know backslashes only.
        if (c == L'/') c = L'\\';
    }
    if (StartsWith(path, L"\\\\?\\")) return path;  // taken literally, as Windows does
    if (const auto root = RootOf(path)) {
        if (path.size() == root->size()) return std::nullopt;  // a share, no file
        return Resolved(*root, path.substr(root->size()));
    }
    // A device's path, a share without its name, another drive's current folder.
    if (StartsWith(path, L"\\\\") || (path.size() >= 2 && path[1] == L':')) return std::nullopt;
    std::wstring folder(playlistFolder);
    for (wchar_t& c : folder) {
        if (c == L'/') c = L'\\';
    }
    const auto folderRoot = RootOf(folder);
    // Without a root for the playlist's folder, neither of the remaining kinds of entry can be
    // made whole.
    if (!folderRoot) return std::nullopt;
    if (path.front() == L'\\') return Resolved(*folderRoot, path);
    if (!relativeFromFolder) return std::nullopt;
    // With the folder "C:\Music\Lists", the entry "..\01.wma" is resolved from
    // "\Music\Lists\..\01.wma" to "C:\Music\01.wma".
    return Resolved(*folderRoot, folder.substr(folderRoot->size()) + L'\\' + path);
}

std::optional<std::string> EntryPointingAtMp3(std::string_view written) {
    // Keeps the subtraction below from wrapping round on a text shorter than the extension.
    if (written.size() < kWrittenWma.size()) return std::nullopt;
    const std::string_view end = written.substr(written.size() - kWrittenWma.size());
    if (!SameInAnyCase(end, kWrittenWma)) return std::nullopt;
    // Only the extension wholly in capitals gives ".MP3"; a mixed one such as ".Wma" gives ".mp3".
    const bool capitals = end == ".WMA";
    return std::string(written.substr(0, written.size() - end.size())) +
           (capitals ? ".MP3" : ".mp3");
}
