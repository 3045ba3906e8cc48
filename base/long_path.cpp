#include "long_path.h"

#include <windows.h>

#include "path_call.h"
#include "path_text.h"

FilePath PathGiven(const std::wstring& path) {
    if (const auto whole = FilePath::OfWhole(path)) return *whole;
    // GetFullPathNameW would take the extended form's "\\?\" for a relative
    // part: what is in that form is taken as it is.
    if (path.rfind(L"\\\\?\\", 0) == 0) return FilePath::AsGiven(path);
    const std::optional<std::wstring> made = PathFromCall([&path](wchar_t* buffer, DWORD size) {
        return GetFullPathNameW(path.c_str(), size, buffer, nullptr);
    });
    if (made) {
        if (const auto whole = FilePath::OfWhole(*made)) return *whole;
    }
    return FilePath::AsGiven(path);
}

std::wstring PathForFileCalls(const std::wstring& path) { return PathGiven(path).ForCalls(); }
