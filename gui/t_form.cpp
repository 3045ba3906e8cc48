#include "t_form.h"

#include <memory>
#include <type_traits>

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

// Windows keeps the messages of a drop from Explorer away from a program
// that runs with higher rights (as administrator) unless its window lets them
// through. Looked up at run time, so that the program also starts on a
// system without the function; there drops simply work as the system allows.
void LetDropsThroughMessageFilter(HWND window) {
    using ChangeFilterFunction = BOOL(WINAPI*)(HWND, UINT, DWORD, PCHANGEFILTERSTRUCT);
    const HMODULE user32 = GetModuleHandleW(L"user32.dll");
    if (user32 == nullptr) return;
    const auto changeFilter = reinterpret_cast<ChangeFilterFunction>(
        reinterpret_cast<void*>(GetProcAddress(user32, "ChangeWindowMessageFilterEx")));
    if (changeFilter == nullptr) return;
    // The drop itself, and the two messages in which the shell hands its data over.
    constexpr UINT kCopyGlobalData = 0x0049;
    for (const UINT message : {UINT{WM_DROPFILES}, UINT{WM_COPYDATA}, kCopyGlobalData})
        changeFilter(window, message, MSGFLT_ALLOW, nullptr);
}

}  // namespace

TForm::TForm(TApplication& application, const FormLayout& layout)
    : application_(application),
      screenPixelsPerInch_(ScreenPixelsPerInch()),
      layout_(layout),
      fonts_(layout, Scale(layout.fontHeight)) {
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
    if (accepts) LetDropsThroughMessageFilter(handle_);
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
