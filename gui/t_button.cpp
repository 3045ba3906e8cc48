#include "t_button.h"

TButton::TButton(TForm& form, const Bounds& bounds, const wchar_t* caption)
    : TControl(form, L"BUTTON", caption, WS_TABSTOP | BS_PUSHBUTTON, bounds) {}

void TButton::HandleCommand(WORD notification) {
    if (notification == BN_CLICKED && OnClick) OnClick(*this);
}
