#pragma once

#include <string>

#include "file_path.h"

// A path as it enters Velmora, made whole once: one that is whole already
// (FilePath::OfWhole) is taken as it is, every name kept, trailing dots and
// blanks included; any other (relative, drive-relative, with "." or "..",
// with '/') is made whole as the system makes it (GetFullPathNameW: "." and
// ".." resolved, trailing dots and spaces dropped, '/' turned into '\'),
// against the current folder, as the user who typed it meant. A path that
// cannot be made whole is taken as given.
FilePath PathGiven(const std::wstring& path);

// The form for file calls of a path given as text: PathGiven's.
std::wstring PathForFileCalls(const std::wstring& path);
