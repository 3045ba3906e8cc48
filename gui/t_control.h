#pragma once

#include <windows.h>

#include "layout.h"

class TForm;

// A control on a form: a child window of one of the system's control classes,
// placed and sized by its stored layout scaled as the form is.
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
    TControl(TForm& form, const wchar_t* windowClass, const wchar_t* text, DWORD style,
             const Bounds& bounds);
    // A notification the control sent its form through WM_COMMAND.
    virtual void HandleCommand(WORD notification);

private:
    TForm& form_;
    int id_;
    HWND handle_ = nullptr;
};
