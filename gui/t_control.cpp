#include "t_control.h"

#include "t_application.h"
#include "t_form.h"
#include "win32_error.h"

TControl::TControl(TForm& form, const wchar_t* windowClass, const wchar_t* text, DWORD style,
                   const Bounds& bounds)
    : form_(form), id_(form.NextControlId()) {
    handle_ = CreateWindowExW(
        0, windowClass, text, WS_CHILD | WS_VISIBLE | style, form.Scale(bounds.left),
        form.Scale(bounds.top), form.Scale(bounds.width), form.Scale(bounds.height), form.Handle(),
        reinterpret_cast<HMENU>(static_cast<INT_PTR>(id_)), form.Application().Instance(), nullptr);
    if (handle_ == nullptr) throw Win32Error("컨트롤을 만들 수 없습니다", GetLastError());
    form.AddControl(id_, handle_, [this](WORD notification) { HandleCommand(notification); });
    SendMessageW(handle_, WM_SETFONT, reinterpret_cast<WPARAM>(form.FontFor(text)), FALSE);
}

TControl::~TControl() {
    form_.RemoveControl(id_);
    if (IsWindow(handle_)) DestroyWindow(handle_);
}

void TControl::SetEnabled(bool enabled) { EnableWindow(handle_, enabled ? TRUE : FALSE); }

void TControl::SetFocus() { ::SetFocus(handle_); }

void TControl::HandleCommand(WORD) {}
