#pragma once

#include <windows.h>

enum class TCursor { crDefault, crHourGlass };

// The application-wide cursor. While it is not crDefault every window of the
// application shows it: forms answer WM_SETCURSOR with it, so that handling
// messages during a long operation does not bring the arrow back.
class TScreen {
public:
    TCursor Cursor() const { return cursor_; }
    void SetCursor(TCursor cursor);

    // Sets the screen cursor if it overrides the windows' own; true if it did.
    bool ApplyCursor() const;

private:
    TCursor cursor_ = TCursor::crDefault;
};
