#pragma once

#include <string>
#include <string_view>

// Whether two paths name the same file as the file system compares names:
// ordinal, without regard to case, for every letter.
bool SameFileSystemName(std::wstring_view a, std::wstring_view b);

// A key under which names the file system takes for the same compare equal:
// the name in upper case, as the invariant locale has it.
std::wstring FileSystemKey(std::wstring_view name);
