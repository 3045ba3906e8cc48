/*
 * Runs the program on one thread: Execute sets up COM and the common controls, lets the caller
 * create the forms, and Run then handles messages until terminated_ is set. Run and
 * ProcessMessages share Dispatch and that flag, so a quit message met by a nested ProcessMessages
 * also ends the main loop. Errors and questions go through ShowBox, which makes the main form the
 * owner once there is one.
 */
#include "t_application.h"

#include <commctrl.h>
#include <objbase.h>

#include <string_view>

#include "module_path.h"
#include "t_form.h"
#include "text_encoding.h"

TApplication::TApplication(HINSTANCE instance, int showCommand)
    : instance_(instance), showCommand_(showCommand), title_(TitleFromProgramPath(ProgramPath())) {}

TApplication::~TApplication() {
    // Forms go in the reverse order of their creation.
    while (!forms_.empty()) forms_.pop_back();
    // Comes after the forms are gone, so that COM is still there for their destructors.
    if (comInitialized_) CoUninitialize();
}

// SUCCEEDED also accepts S_FALSE, which means COM was already initialised on this thread and still
// needs its own CoUninitialize; a failed call must not get one.
void TApplication::Initialize() {
    // The shell's objects (the taskbar) are used from this one thread.
    comInitialized_ = SUCCEEDED(CoInitializeEx(nullptr, COINIT_APARTMENTTHREADED));
    INITCOMMONCONTROLSEX controls = {sizeof controls, ICC_STANDARD_CLASSES | ICC_PROGRESS_CLASS};
    InitCommonControlsEx(&controls);
}

int TApplication::Execute(const std::function<void(TApplication&)>& createForms) noexcept {
    try {
        Initialize();
        createForms(*this);
        Run();
        return 0;
    } catch (...) {
        HandleException();
        return 1;
    }
}

void TApplication::AddForm(std::unique_ptr<TForm> form) {
    // A plain pointer to the first form; forms_ holds the ownership.
    if (mainForm_ == nullptr) mainForm_ = form.get();
    forms_.push_back(std::move(form));
}

void TApplication::Run() {
    if (mainForm_ != nullptr) mainForm_->Show(showCommand_);
    MSG message;
    while (!terminated_) {
        const BOOL result = GetMessageW(&message, nullptr, 0, 0);
        // 0 stands for WM_QUIT and -1 for a failed call; neither leaves a message to dispatch.
        if (result == 0 || result == -1) {
            terminated_ = true;
        } else {
            Dispatch(message);
        }
    }
}

void TApplication::ProcessMessages() {
    MSG message;
    while (PeekMessageW(&message, nullptr, 0, 0, PM_REMOVE)) {
        if (message.message == WM_QUIT) {
            // PM_REMOVE has already taken WM_QUIT off the queue, so without the flag Run would go
            // on waiting for it.
            terminated_ = true;
            return;
        }
        Dispatch(message);
    }
}

// A message that IsDialogMessageW reports as handled must not be translated or dispatched again.
void TApplication::Dispatch(MSG& message) {
    // Tab and arrow keys move between the main form's controls.
    if (mainForm_ != nullptr && IsDialogMessageW(mainForm_->Handle(), &message)) return;
    TranslateMessage(&message);
    DispatchMessageW(&message);
}

// terminated_ stays false until one of the message loops takes the quit message.
void TApplication::Terminate() { PostQuitMessage(0); }

void TApplication::HandleException() noexcept {
    try {
        // Throws the current exception again to sort it by type; outside a catch block this would
        // end the process.
        throw;
    } catch (const std::exception& e) {
        ShowException(e.what());
    } catch (...) {
        ShowException("Unknown error");
    }
}

void TApplication::ShowException(const std::string& messageUtf8) {
    ShowBox(ErrorBoxText(messageUtf8), MB_OK | MB_ICONERROR);
}

void TApplication::ShowWarning(const std::string& messageUtf8) {
    ShowBox(ErrorBoxText(messageUtf8), MB_OK | MB_ICONWARNING);
}

void TApplication::ShowInformation(const std::string& messageUtf8) {
    ShowBox(ErrorBoxText(messageUtf8), MB_OK | MB_ICONINFORMATION);
}

bool TApplication::Ask(const std::string& questionUtf8) {
    return ShowBox(Utf8ToWide(questionUtf8), MB_YESNO | MB_ICONQUESTION | MB_DEFBUTTON2) == IDYES;
}

int TApplication::ShowBox(const std::wstring& text, UINT style) {
    const HWND owner = mainForm_ != nullptr ? mainForm_->Handle() : nullptr;
    return MessageBoxW(owner, text.c_str(), title_.c_str(), style);
}

std::wstring TApplication::ErrorBoxText(const std::string& messageUtf8) {
    std::wstring text = Utf8ToWide(messageUtf8);
    // The test for an empty text comes first because back() needs a character; an empty message is
    // shown as ".".
    if (text.empty() || std::wstring_view(L".!?").find(text.back()) == std::wstring_view::npos)
        text += L'.';
    return text;
}

std::wstring TApplication::TitleFromProgramPath(const std::wstring& programPath) {
    const size_t separator = programPath.find_last_of(L"\\/");
    std::wstring title = programPath.substr(separator == std::wstring::npos ? 0 : separator + 1);
    // From "C:\Tools\MY.CONV.EXE" the step above leaves "MY.CONV.EXE", and the dot at index 2 cuts
    // it to "MY". Without a dot, find gives npos and the whole name stays.
    title = title.substr(0, title.find(L'.'));
    if (title.size() > 1) CharLowerBuffW(&title[1], static_cast<DWORD>(title.size() - 1));
    return title;
}
