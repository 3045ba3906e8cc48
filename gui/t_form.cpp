#include "t_form.h"

#include <memory>
#include <type_traits>

#include "font_coverage.h"
#include "gdi_objects.h"
#include "t_application.h"
#include "win32_error.h"

namespace {

constexpr wchar_t kFormClassName[] = L"VelmoraForm";

int ScreenPixelsPerInch() { return GetDeviceCaps(ScreenDC().Get(), LOGPIXELSY); }

using OwnedIcon = std::unique_ptr<std::remove_pointer_t<HICON>, decltype(&DestroyIcon)>;

struct IconWanted {
    int width;
    int height;
    HICON icon;
};

BOOL CALLBACK LoadFirstIconGroup(HMODULE module, LPCWSTR, LPWSTR name, LONG_PTR wanted) {
    auto& found = *reinterpret_cast<IconWanted*>(wanted);
    found.icon = static_cast<HICON>(
        LoadImageW(module, name, IMAGE_ICON, found.width, found.height, LR_DEFAULTCOLOR));
    return FALSE;  // the first group is the program's icon
}

// The program's own icon, at the size the system metrics give for the
// screen's setting: the first icon group of its module, which Explorer shows
// for the file. Empty when the module has none.
OwnedIcon LoadProgramIcon(HINSTANCE instance, int widthMetric, int heightMetric) {
    IconWanted wanted = {GetSystemMetrics(widthMetric), GetSystemMetrics(heightMetric), nullptr};
    EnumResourceNamesW(instance, RT_GROUP_ICON, LoadFirstIconGroup,
                       reinterpret_cast<LONG_PTR>(&wanted));
    return OwnedIcon(wanted.icon, &DestroyIcon);
}

void RegisterFormClass(HINSTANCE instance, int color, WNDPROC windowProcedure) {
    WNDCLASSEXW windowClass = {};
    if (GetClassInfoExW(instance, kFormClassName, &windowClass)) return;
    OwnedIcon bigIcon = LoadProgramIcon(instance, SM_CXICON, SM_CYICON);
    OwnedIcon smallIcon = LoadProgramIcon(instance, SM_CXSMICON, SM_CYSMICON);
    windowClass.cbSize = sizeof windowClass;
    windowClass.lpfnWndProc = windowProcedure;
    windowClass.hInstance = instance;
    windowClass.hIcon = bigIcon ? bigIcon.get() : LoadIconW(nullptr, IDI_APPLICATION);
    windowClass.hIconSm = smallIcon.get();  // none: the system makes one from hIcon
    windowClass.hCursor = LoadCursorW(nullptr, IDC_ARROW);
    windowClass.hbrBackground = reinterpret_cast<HBRUSH>(static_cast<INT_PTR>(color + 1));
    windowClass.lpszClassName = kFormClassName;
    if (!RegisterClassExW(&windowClass))
        throw Win32Error("창 종류를 등록할 수 없습니다", GetLastError());
    // The class keeps its icons while it is registered, which is the process's life.
    bigIcon.release();
    smallIcon.release();
}

DWORD WindowStyle(FormBorderStyle borderStyle) {
    if (borderStyle == FormBorderStyle::Single)
        return WS_OVERLAPPED | WS_CAPTION | WS_SYSMENU | WS_MINIMIZEBOX | WS_CLIPCHILDREN;
    return WS_OVERLAPPEDWINDOW | WS_CLIPCHILDREN;
}

}  // namespace

TForm::TForm(TApplication& application, const FormLayout& layout)
    : application_(application),
      screenPixelsPerInch_(ScreenPixelsPerInch()),
      layout_(layout),
      font_(CreateLayoutFont(layout.fontName, DEFAULT_CHARSET)) {
    RegisterFormClass(application.Instance(), layout.color, WindowProcedure);
    // The window opens where it was laid out; only its size follows the screen's scale.
    const Bounds& bounds = layout.bounds;
    if (!CreateWindowExW(0, kFormClassName, layout.caption, WindowStyle(layout.borderStyle),
                         bounds.left, bounds.top, Scale(bounds.width), Scale(bounds.height),
                         nullptr, nullptr, application.Instance(),
                         this)) {  // sets handle_ at WM_NCCREATE
        throw Win32Error("창을 만들 수 없습니다", GetLastError());
    }
    // The taskbar button and Alt+Tab ask the window for its icons before its class.
    SendMessageW(handle_, WM_SETICON, ICON_BIG,
                 static_cast<LPARAM>(GetClassLongPtrW(handle_, GCLP_HICON)));
    SendMessageW(handle_, WM_SETICON, ICON_SMALL,
                 static_cast<LPARAM>(GetClassLongPtrW(handle_, GCLP_HICONSM)));
}

TForm::~TForm() {
    if (handle_ != nullptr) DestroyWindow(handle_);
}

ScopedFont TForm::CreateLayoutFont(const wchar_t* face, int charset) const {
    return ScopedFont(CreateFontW(Scale(layout_.fontHeight), 0, 0, 0, FW_NORMAL, FALSE, FALSE,
                                  FALSE, static_cast<BYTE>(charset), OUT_DEFAULT_PRECIS,
                                  CLIP_DEFAULT_PRECIS, DEFAULT_QUALITY, DEFAULT_PITCH | FF_DONTCARE,
                                  face));
}

HFONT TForm::FontFor(const wchar_t* text) {
    if (FontCovers(font_.Get(), text)) return font_.Get();
    for (const ScopedFont& font : textFonts_) {
        if (FontCovers(font.Get(), text)) return font.Get();
    }
    const auto tryFace = [&](const wchar_t* face) {
        ScopedFont font = CreateLayoutFont(face, layout_.textCharset);
        if (!FontCovers(font.Get(), text)) return false;
        textFonts_.push_back(std::move(font));
        return true;
    };
    if (tryFace(layout_.fontName)) return textFonts_.back().Get();
    for (const wchar_t* face : layout_.textFaces) {
        if (face != nullptr && tryFace(face)) return textFonts_.back().Get();
    }
    // Listing the installed faces takes a while; only when the known ones fail.
    for (const std::wstring& face : InstalledFaces(layout_.textCharset)) {
        if (tryFace(face.c_str())) return textFonts_.back().Get();
    }
    // No installed font draws the text: the form's own shows what it can.
    return font_.Get();
}

void TForm::Show(int showCommand) {
    ShowWindow(handle_, showCommand);
    UpdateWindow(handle_);
}

void TForm::SetCaption(const std::wstring& caption) { SetWindowTextW(handle_, caption.c_str()); }

HINSTANCE TForm::HostInstance() const { return application_.Instance(); }

int TForm::Scale(int layoutPixels) const {
    return MulDiv(layoutPixels, screenPixelsPerInch_, layout_.pixelsPerInch);
}

void TForm::AddControl(int id, HWND window, std::function<void(WORD)> onCommand) {
    controls_[id] = Control{window, std::move(onCommand)};
}

void TForm::RemoveControl(int id) { controls_.erase(id); }

void TForm::SetAcceptsDroppedFiles(bool accepts) {
    acceptsDroppedFiles_ = accepts;
    DragAcceptFiles(handle_, accepts ? TRUE : FALSE);
}

void TForm::TakeDroppedFiles(HDROP drop) {
    std::vector<std::wstring> paths;
    const UINT count = DragQueryFileW(drop, 0xFFFFFFFF, nullptr, 0);
    for (UINT i = 0; i < count; ++i) {
        const UINT length = DragQueryFileW(drop, i, nullptr, 0);
        std::wstring path(length + 1, L'\0');
        path.resize(DragQueryFileW(drop, i, path.data(), length + 1));
        if (!path.empty()) paths.push_back(std::move(path));
    }
    DragFinish(drop);
    if (acceptsDroppedFiles_ && OnDropFiles && !paths.empty()) OnDropFiles(paths);
}

LRESULT TForm::HandleMessage(UINT message, WPARAM wParam, LPARAM lParam) {
    switch (message) {
        case WM_COMMAND: {
            // Only a control of this form, from its own window, is listened to.
            const auto control = controls_.find(LOWORD(wParam));
            if (lParam != 0 && control != controls_.end() &&
                control->second.window == reinterpret_cast<HWND>(lParam)) {
                if (control->second.onCommand) control->second.onCommand(HIWORD(wParam));
                return 0;
            }
            break;
        }
        case WM_DROPFILES:
            TakeDroppedFiles(reinterpret_cast<HDROP>(wParam));
            return 0;
        case WM_SETCURSOR:
            // While the application is busy its cursor shows over the whole window.
            if (application_.Screen().ApplyCursor()) return TRUE;
            break;
        case WM_SETFOCUS:
            if (const HWND first = GetNextDlgTabItem(handle_, nullptr, FALSE)) SetFocus(first);
            return 0;
        case WM_CLOSE:
            if (!CloseQuery()) return 0;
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
