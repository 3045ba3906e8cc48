/*
 * Compares and folds file names by length, so the views need no ending null.
 */
#include "file_system_names.h"

#include <windows.h>

bool SameFileSystemName(std::wstring_view a, std::wstring_view b) {
    return CompareStringOrdinal(a.data(), static_cast<int>(a.size()), b.data(),
                                static_cast<int>(b.size()), TRUE) == CSTR_EQUAL;
}

std::wstring FileSystemKey(std::wstring_view name) {
    // The first call has no buffer and only measures; the second writes that many characters.
    const int length =
        LCMapStringEx(LOCALE_NAME_INVARIANT, LCMAP_UPPERCASE, name.data(),
                      static_cast<int>(name.size()), nullptr, 0, nullptr, nullptr, 0);
    // An empty name cannot be mapped and comes back as it is.
    if (length <= 0) return std::wstring(name);
    std::wstring key(static_cast<size_t>(length), L'\0');
    LCMapStringEx(LOCALE_NAME_INVARIANT, LCMAP_UPPERCASE, name.data(),
                  static_cast<int>(name.size()), key.data(), length, nullptr, nullptr, 0);
    return key;
}
