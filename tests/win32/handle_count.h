#pragma once

#include <windows.h>

// The number of open handles of this process. Wine's GetProcessHandleCount
// answers 0, so the handle values in use are probed as well; the larger
// count is taken.
inline DWORD CountOpenHandles() {
    DWORD reported = 0;
    GetProcessHandleCount(GetCurrentProcess(), &reported);
    DWORD probed = 0;
    for (ULONG_PTR value = 4; value < 0x10000; value += 4) {
        DWORD flags = 0;
        if (GetHandleInformation(reinterpret_cast<HANDLE>(value), &flags)) ++probed;
    }
    return reported > probed ? reported : probed;
}

// The number of open handles of another process, opened with
// PROCESS_DUP_HANDLE: each handle value is probed by copying it into this
// process (and closing the copy), since Wine cannot count another process's
// handles. A handle that cannot be copied is not counted, so on Windows this
// is at most the true count; it is for seeing a count grow.
inline DWORD CountOpenHandlesOf(HANDLE process) {
    DWORD probed = 0;
    for (ULONG_PTR value = 4; value < 0x10000; value += 4) {
        HANDLE copy = nullptr;
        if (DuplicateHandle(process, reinterpret_cast<HANDLE>(value), GetCurrentProcess(), &copy, 0,
                            FALSE, DUPLICATE_SAME_ACCESS)) {
            CloseHandle(copy);
            ++probed;
        }
    }
    return probed;
}
