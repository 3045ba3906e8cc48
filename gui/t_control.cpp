#include "t_control.h"

#include "t_application.h"
#include "t_form.h"

TControl::TControl(TForm& form, const wchar_t* windowClass, const wchar_t* text, DWORD style,
                   const Bounds& bounds) {
    handle_ = CreateWindowExW(0, windowClass, text, WS_CHILD | WS_VISIBLE | style,
                              form.Scale(bounds.left), form.Scale(bounds.top),
                              form.Scale(bounds.width), form.Scale(bounds.height), form.Handle(),
                              reinterpret_cast<HMENU>(static_cast<INT_PTR>(form.NextControlId())),
                              form.Application().Instance(), nullptr);
    SetWindowLongPtrW(handle_, GWLP_USERDATA, reinterpret_cast<LONG_PTR>(this));
    SendMessageW(handle_, WM_SETFONT, reinterpret_cast<WPARAM>(form.FontFor(text)), FALSE);
}

TControl::~TControl() {
    if (IsWindow(handle_)) DestroyWindow(handle_);
}

void TControl::SetEnabled(bool enabled) { EnableWindow(handle_, enabled ? TRUE : FALSE); }

void TControl::SetFocus() { ::SetFocus(handle_); }

TControl* TControl::FromHandle(HWND window) {
    return reinterpret_cast<TControl*>(GetWindowLongPtrW(window, GWLP_USERDATA));
}

void TControl::HandleCommand(WORD) {}
