#include "long_path.h"

#include <windows.h>

#include "path_text.h"

std::wstring PathForFileCalls(const std::wstring& path) {
    // The extended form is whole already: GetFullPathNameW would take its
    // "\\?\" for a relative part.
    if (WithoutExtendedPrefix(path) != path) return path;
    std::wstring whole(MAX_PATH, L'\0');
    for (;;) {
        const DWORD length =
            GetFullPathNameW(path.c_str(), static_cast<DWORD>(whole.size()), whole.data(), nullptr);
        if (length == 0) return path;
        if (length < whole.size()) {
            whole.resize(length);
            break;
        }
        whole.resize(length);  // the size asked for, with the ending null
    }
    return ExtendedLengthForm(whole);
}
