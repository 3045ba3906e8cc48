#pragma once

// Windows paths as 8-bit text in a multi-byte code page, walked by characters so
// that the second byte of a double-byte character (which can be 0x5C, '\') is
// never taken for a separator.

#include <string>

#include "code_page.h"

// Position of the '.' that starts the file name's extension: the last of '.',
// '\' and ':' in the path if it is a '.'; npos when the name has no extension.
size_t ExtensionStart(const std::string& path, const CodePage& codePage);

// Position of the last '\' or '/' in the path, or npos.
size_t LastSeparator(const std::string& path, const CodePage& codePage);

// folder + '\' + name, without doubling a '\' that ends the folder.
std::string JoinPath(const std::string& folder, const std::string& name, const CodePage& codePage);
