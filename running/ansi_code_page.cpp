/*
 * Re-encodes the converter's bytes by way of UTF-16, calling each Windows function twice: first
 * for the length, then for the text.
 */
#include "ansi_code_page.h"

#include <windows.h>

#include <vector>

std::string AnsiCodePage::ToUtf8(std::string_view text) const {
    // Both conversion functions fail on a length of zero, so empty text never reaches them.
    if (text.empty()) return {};
    const int length = static_cast<int>(text.size());
    const int wideLength = MultiByteToWideChar(CP_ACP, 0, text.data(), length, nullptr, 0);
    std::vector<wchar_t> wide(static_cast<size_t>(wideLength));
    MultiByteToWideChar(CP_ACP, 0, text.data(), length, wide.data(), wideLength);
    const int utf8Length =
        WideCharToMultiByte(CP_UTF8, 0, wide.data(), wideLength, nullptr, 0, nullptr, nullptr);
    std::string utf8(static_cast<size_t>(utf8Length), '\0');
    WideCharToMultiByte(CP_UTF8, 0, wide.data(), wideLength, utf8.data(), utf8Length, nullptr,
                        nullptr);
    return utf8;
}
