#include "t_form.h"

#include <algorithm>
#include <vector>

#include "gdi_objects.h"
#include "t_application.h"
#include "t_control.h"

namespace {

constexpr wchar_t kFormClassName[] = L"VelmoraForm";

int ScreenPixelsPerInch() { return GetDeviceCaps(ScreenDC().Get(), LOGPIXELSY); }

void RegisterFormClass(HINSTANCE instance, int color, WNDPROC windowProcedure) {
    WNDCLASSEXW windowClass = {};
    if (GetClassInfoExW(instance, kFormClassName, &windowClass)) return;
    windowClass.cbSize = sizeof windowClass;
    windowClass.lpfnWndProc = windowProcedure;
    windowClass.hInstance = instance;
    windowClass.hIcon = LoadIconW(nullptr, IDI_APPLICATION);
    windowClass.hCursor = LoadCursorW(nullptr, IDC_ARROW);
    windowClass.hbrBackground = reinterpret_cast<HBRUSH>(static_cast<INT_PTR>(color + 1));
    windowClass.lpszClassName = kFormClassName;
    RegisterClassExW(&windowClass);
}

}  // namespace

TForm::TForm(TApplication& application, const FormLayout& layout)
    : application_(application),
      screenPixelsPerInch_(ScreenPixelsPerInch()),
      layout_(layout),
      font_(CreateLayoutFont(DEFAULT_CHARSET)) {
    RegisterFormClass(application.Instance(), layout.color, WindowProcedure);
    // The window opens where it was laid out; only its size follows the screen's scale.
    const Bounds& bounds = layout.bounds;
    CreateWindowExW(0, kFormClassName, layout.caption, WS_OVERLAPPEDWINDOW | WS_CLIPCHILDREN,
                    bounds.left, bounds.top, Scale(bounds.width), Scale(bounds.height), nullptr,
                    nullptr, application.Instance(), this);  // sets handle_ at WM_NCCREATE
}

TForm::~TForm() {
    if (handle_ != nullptr) DestroyWindow(handle_);
}

ScopedFont TForm::CreateLayoutFont(int charset) const {
    return ScopedFont(CreateFontW(Scale(layout_.fontHeight), 0, 0, 0, FW_NORMAL, FALSE, FALSE,
                                  FALSE, static_cast<BYTE>(charset), OUT_DEFAULT_PRECIS,
                                  CLIP_DEFAULT_PRECIS, DEFAULT_QUALITY, DEFAULT_PITCH | FF_DONTCARE,
                                  layout_.fontName));
}

HFONT TForm::FontFor(const wchar_t* text) {
    const int length = lstrlenW(text);
    std::vector<WORD> glyphs(static_cast<size_t>(length) + 1);
    DWORD found = GDI_ERROR;
    {
        const ScreenDC screen;
        const HGDIOBJ previous = SelectObject(screen.Get(), font_.Get());
        found = GetGlyphIndicesW(screen.Get(), text, length, glyphs.data(),
                                 GGI_MARK_NONEXISTING_GLYPHS);
        SelectObject(screen.Get(), previous);
    }
    const bool covered = found != GDI_ERROR && std::find(glyphs.begin(), glyphs.begin() + length,
                                                         0xFFFF) == glyphs.begin() + length;
    if (covered) return font_.Get();
    if (textFont_.Get() == nullptr) textFont_ = CreateLayoutFont(layout_.textCharset);
    return textFont_.Get();
}

void TForm::Show(int showCommand) {
    ShowWindow(handle_, showCommand);
    UpdateWindow(handle_);
}

int TForm::Scale(int layoutPixels) const {
    return MulDiv(layoutPixels, screenPixelsPerInch_, layout_.pixelsPerInch);
}

LRESULT TForm::HandleMessage(UINT message, WPARAM wParam, LPARAM lParam) {
    switch (message) {
        case WM_COMMAND:
            if (lParam != 0) {
                if (TControl* control = TControl::FromHandle(reinterpret_cast<HWND>(lParam))) {
                    control->HandleCommand(HIWORD(wParam));
                    return 0;
                }
            }
            break;
        case WM_SETCURSOR:
            // While the application is busy its cursor shows over the whole window.
            if (application_.Screen().ApplyCursor()) return TRUE;
            break;
        case WM_SETFOCUS:
            if (const HWND first = GetNextDlgTabItem(handle_, nullptr, FALSE)) SetFocus(first);
            return 0;
        case WM_CLOSE:
            // The main form ends the application; it is destroyed with it, after
            // whatever is running now has returned.
            if (application_.MainForm() == this) {
                application_.Terminate();
                return 0;
            }
            break;
    }
    return DefWindowProcW(handle_, message, wParam, lParam);
}

LRESULT CALLBACK TForm::WindowProcedure(HWND window, UINT message, WPARAM wParam, LPARAM lParam) {
    if (message == WM_NCCREATE) {
        auto* form = static_cast<TForm*>(reinterpret_cast<CREATESTRUCTW*>(lParam)->lpCreateParams);
        form->handle_ = window;
        SetWindowLongPtrW(window, GWLP_USERDATA, reinterpret_cast<LONG_PTR>(form));
    }
    auto* form = reinterpret_cast<TForm*>(GetWindowLongPtrW(window, GWLP_USERDATA));
    if (form == nullptr) return DefWindowProcW(window, message, wParam, lParam);
    if (message == WM_NCDESTROY) {
        SetWindowLongPtrW(window, GWLP_USERDATA, 0);
        form->handle_ = nullptr;
        return DefWindowProcW(window, message, wParam, lParam);
    }
    try {
        return form->HandleMessage(message, wParam, lParam);
    } catch (...) {
        form->application_.HandleException();
        return 0;
    }
}
