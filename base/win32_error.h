#pragma once

#include <windows.h>

#include <stdexcept>
#include <string>

// Raised when a Win32 call fails: what could not be done, then the system's
// own text for the error and its code.
class Win32Error : public std::runtime_error {
public:
    // whatFailed is UTF-8, such as "창을 만들 수 없습니다".
    Win32Error(const std::string& whatFailed, DWORD errorCode);
    DWORD Code() const { return code_; }

private:
    DWORD code_;
};

// The system's text for an error code, in the user's language, as UTF-8.
std::string SystemErrorText(DWORD errorCode);
