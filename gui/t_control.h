#pragma once

#include <windows.h>

#include "control_host.h"
#include "layout.h"

// A control on a window: a child window of one of the system's control classes,
// placed and sized by its stored layout scaled as its host is.
class TControl {
public:
    virtual ~TControl();
    TControl(const TControl&) = delete;
    TControl& operator=(const TControl&) = delete;

    HWND Handle() const { return handle_; }
    void SetEnabled(bool enabled);
    void SetFocus();

protected:
    // Raises Win32Error when the control cannot be made.
    TControl(ControlHost& host, const wchar_t* windowClass, const wchar_t* text, DWORD style,
             const Bounds& bounds);
    // A notification the control sent its host through WM_COMMAND.
    virtual void HandleCommand(WORD notification);

private:
    ControlHost& host_;
    int id_;
    HWND handle_ = nullptr;
};
