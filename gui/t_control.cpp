/*
 * Creates a child window at scaled bounds and has the host route its notifications to the virtual
 * HandleCommand until the control is destroyed.
 */
#include "t_control.h"

#include "win32_error.h"

TControl::TControl(ControlHost& host, const wchar_t* windowClass, const wchar_t* text, DWORD style,
                   const Bounds& bounds)
    : host_(host), id_(host.NextControlId()) {
    handle_ = CreateWindowExW(0, windowClass, text, WS_CHILD | WS_VISIBLE | style,
                              host.Scale(bounds.left), host.Scale(bounds.top),
                              host.Scale(bounds.width), host.Scale(bounds.height),
                              host.HostWindow(), reinterpret_cast<HMENU>(static_cast<INT_PTR>(id_)),
                              host.HostInstance(), nullptr);
    if (handle_ == nullptr) throw Win32Error("컨트롤을 만들 수 없습니다", GetLastError());
    // The callback holds this, so the destructor has to take it off the host before the object is
    // gone.
    host.AddControl(id_, handle_, [this](WORD notification) { HandleCommand(notification); });
    SendMessageW(handle_, WM_SETFONT, reinterpret_cast<WPARAM>(host.FontFor(text)), FALSE);
}

TControl::~TControl() {
    host_.RemoveControl(id_);
    // Destroying a parent window destroys its children too, so the handle may no longer name a
    // window here.
    if (IsWindow(handle_)) DestroyWindow(handle_);
}

void TControl::SetEnabled(bool enabled) { EnableWindow(handle_, enabled ? TRUE : FALSE); }

void TControl::SetFocus() { ::SetFocus(handle_); }

void TControl::HandleCommand(WORD) {}
