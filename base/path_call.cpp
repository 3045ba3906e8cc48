/*
 * Repeats a call, resizing its buffer to the length answered, until the path fits.
 */
#include "path_call.h"

std::optional<std::wstring> PathFromCall(
    const std::function<DWORD(wchar_t* buffer, DWORD size)>& call, DWORD firstSize) {
    std::wstring buffer(firstSize, L'\0');
    for (;;) {
        const DWORD length = call(buffer.data(), static_cast<DWORD>(buffer.size()));
        if (length == 0) return std::nullopt;
        // A fitting length leaves out the null, so it is below the size.
        if (length < buffer.size()) {
            buffer.resize(length);
            return buffer;
        }
        buffer.resize(length);  // the size asked for, with the ending null
    }
}
