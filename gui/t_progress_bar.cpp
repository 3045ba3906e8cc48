/*
 * Drives the system's progress control by messages; range and position are kept in the control,
 * not in the object.
 */
#include "t_progress_bar.h"

#include <commctrl.h>

TProgressBar::TProgressBar(ControlHost& host, const Bounds& bounds, bool smooth)
    : TControl(host, PROGRESS_CLASSW, L"", smooth ? PBS_SMOOTH : 0, bounds) {
    SendMessageW(Handle(), PBM_SETRANGE32, 0, 100);
    SendMessageW(Handle(), PBM_SETPOS, 0, 0);
}

int TProgressBar::Min() const {
    // TRUE asks for the low end, FALSE for the high one.
    return static_cast<int>(SendMessageW(Handle(), PBM_GETRANGE, TRUE, 0));
}

int TProgressBar::Max() const {
    return static_cast<int>(SendMessageW(Handle(), PBM_GETRANGE, FALSE, 0));
}

int TProgressBar::Position() const {
    return static_cast<int>(SendMessageW(Handle(), PBM_GETPOS, 0, 0));
}

// The message sets both ends, so the low one is read back and sent again.
void TProgressBar::SetMax(int maximum) { SendMessageW(Handle(), PBM_SETRANGE32, Min(), maximum); }

void TProgressBar::SetPosition(int position) { SendMessageW(Handle(), PBM_SETPOS, position, 0); }
