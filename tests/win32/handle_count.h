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
