#include "long_path.h"

#include <windows.h>

#include "path_call.h"
#include "path_text.h"

std::wstring PathForFileCalls(const std::wstring& path) {
    // The extended form is whole already: GetFullPathNameW would take its
    // "\\?\" for a relative part.
    if (WithoutExtendedPrefix(path) != path) return path;
    const std::optional<std::wstring> whole = PathFromCall([&path](wchar_t* buffer, DWORD size) {
        return GetFullPathNameW(path.c_str(), size, buffer, nullptr);
    });
    return whole ? ExtendedLengthForm(*whole) : path;
}
