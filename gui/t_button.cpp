/*
 * Passes a BN_CLICKED notification on to OnClick if one is set, ignoring other notifications.
 */
#include "t_button.h"

TButton::TButton(ControlHost& host, const Bounds& bounds, const wchar_t* caption)
    : TControl(host, L"BUTTON", caption, WS_TABSTOP | BS_PUSHBUTTON, bounds) {}

void TButton::HandleCommand(WORD notification) {
    if (notification == BN_CLICKED && OnClick) OnClick(*this);
}
