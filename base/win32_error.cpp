/*
 * Turns a Win32 error code into UTF-8 text and builds the exception message from it.
 */
#include "win32_error.h"

#include "text_encoding.h"

std::string SystemErrorText(DWORD errorCode) {
    wchar_t* text = nullptr;
    const DWORD length = FormatMessageW(
        FORMAT_MESSAGE_ALLOCATE_BUFFER | FORMAT_MESSAGE_FROM_SYSTEM | FORMAT_MESSAGE_IGNORE_INSERTS,
        nullptr, errorCode, 0, reinterpret_cast<wchar_t*>(&text), 0, nullptr);
    // The system allocates the text, so it is copied before LocalFree releases it. An unknown code
    // leaves the message empty.
    std::wstring message = length > 0 ? std::wstring(text, length) : std::wstring();
    LocalFree(text);
    // The ending line break and full stop go, so the text fits inside a longer sentence.
    while (!message.empty() && (message.back() == L'\n' || message.back() == L'\r' ||
                                message.back() == L' ' || message.back() == L'.'))
        message.pop_back();
    return WideToUtf8(message);
}

Win32Error::Win32Error(const std::string& whatFailed, DWORD errorCode)
    : std::runtime_error(whatFailed + ": " + SystemErrorText(errorCode) + " (오류 코드 " +
                         std::to_string(errorCode) + ")"),
      code_(errorCode) {}
