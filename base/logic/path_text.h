#pragma once

// Windows paths as wide text. No character of a path, surrogates included,
// can be mistaken for '\', '.' or ':', so they are found by plain search.

#include <string>
#include <string_view>

// Position of the '.' that starts the file name's extension: the last of '.',
// '\', '/' and ':' in the path if it is a '.'; npos when the name has none.
size_t ExtensionStart(std::wstring_view path);

// The folder part of a full file path, without a final '\' unless the folder
// is a drive's root ("D:\"), which needs it to stay a full path.
std::wstring FolderOf(std::wstring_view filePath);

// The file name part of a path: what follows its last '\', '/' or ':'.
std::wstring FileNameOf(std::wstring_view path);

// Whether the file name ends in the extension (".wma"), letters in any case.
bool HasExtension(std::wstring_view path, std::wstring_view extension);

// folder + '\' + name, without doubling a '\' that ends the folder.
std::wstring JoinPath(std::wstring_view folder, std::wstring_view name);

// From this length on, a path goes to Win32 file calls in the extended-length
// form ("\\?\C:\…"), which is not limited to MAX_PATH: a folder path must stay
// under 248 characters in the plain form, a file path under 260.
inline constexpr size_t kExtendedPathFrom = 248;

// A full path as Win32 file calls take it whatever its length: from
// kExtendedPathFrom characters on, "\\?\" + "C:\…", or "\\?\UNC\server\share\…"
// for "\\server\share\…"; shorter paths, paths already in that form and paths
// that are not full (no drive, no share) as they are. The path must already be
// whole: the extended form takes every "." and ".." literally.
std::wstring ExtendedLengthForm(std::wstring_view fullPath);

// The path as the user knows it: without the extended-length prefix.
std::wstring WithoutExtendedPrefix(std::wstring_view path);
