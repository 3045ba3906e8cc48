#pragma once

// A file's or folder's path as it entered Velmora (dropped, picked, given on
// the command line, found by listing a folder), made whole once, and carried
// unchanged down to the file calls: its form for file calls, always the
// extended-length form ("\\?\C:\…", "\\?\UNC\server\share\…"), which takes
// every name literally, trailing dots and blanks included, and is not limited
// to MAX_PATH; and the form shown to the user, without the prefix. Portable.

#include <optional>
#include <string>
#include <string_view>

class FilePath {
public:
    FilePath() = default;

    // A path that is whole already: rooted at a drive ("C:\…") or a share
    // ("\\server\share\…"), or in the extended form, with '\' for its
    // separator and no "." or ".." among its names, as Explorer and a
    // folder's listing give them. None for any other: that one is made whole
    // first, where it enters (PathGiven).
    static std::optional<FilePath> OfWhole(std::wstring_view path);
    // A path taken as it is, for what is neither (a device's path): its
    // calls get the text given.
    static FilePath AsGiven(std::wstring_view path) { return FilePath(std::wstring(path)); }

    const std::wstring& ForCalls() const { return call_; }
    std::wstring Shown() const;
    bool IsEmpty() const { return call_.empty(); }

    // The path of a name in this folder, the name taken as it was listed.
    FilePath Joined(std::wstring_view name) const;
    // The folder the file or folder is in; a drive's or share's root stays
    // what it is.
    FilePath Folder() const;
    std::wstring Name() const;

    bool operator==(const FilePath& other) const { return call_ == other.call_; }
    bool operator!=(const FilePath& other) const { return call_ != other.call_; }

private:
    explicit FilePath(std::wstring call) : call_(std::move(call)) {}

    std::wstring call_;
};
