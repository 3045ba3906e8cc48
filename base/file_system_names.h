#pragma once

#include <string_view>

// Whether two paths name the same file as the file system compares names:
// ordinal, without regard to case, for every letter.
bool SameFileSystemName(std::wstring_view a, std::wstring_view b);
