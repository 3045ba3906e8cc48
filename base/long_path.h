#pragma once

#include <string>

// The path made whole as the system would make it (GetFullPathNameW: "." and
// ".." resolved, trailing dots and spaces dropped, '/' turned into '\'), then,
// when it is long, in the extended-length form (ExtendedLengthForm), so that
// every file call takes it however long it is. A path that cannot be made
// whole is given as it is.
std::wstring PathForFileCalls(const std::wstring& path);
