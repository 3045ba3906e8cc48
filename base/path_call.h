#pragma once

#include <windows.h>

#include <functional>
#include <optional>
#include <string>

// The path a Win32 call writes into a buffer, however long: the call is given
// a buffer and its size, and answers the path's length, or, when the buffer
// is too small, the size it needs with the ending null, as GetFullPathNameW,
// GetLongPathNameW and GetFinalPathNameByHandleW do. None when the call
// fails (GetLastError says why).
// firstSize: the buffer's size at the first call.
std::optional<std::wstring> PathFromCall(
    const std::function<DWORD(wchar_t* buffer, DWORD size)>& call, DWORD firstSize = MAX_PATH);
