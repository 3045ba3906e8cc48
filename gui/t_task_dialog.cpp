/*
 * Puts a question with named answers to the user and returns the index of the one chosen. Execute
 * builds a task dialog from the public fields and maps the pressed button's id back to an index.
 * ExecuteAsMessageBox takes over when that dialog can't be had, when there are no buttons, or when
 * the call fails, so callers get an index either way.
 */
#include "t_task_dialog.h"

#include <commctrl.h>

namespace {

// Ids count up from here, clear of IDCANCEL and the other small stock ids.
constexpr int kFirstButtonId = 100;

using TaskDialogIndirectFunction = HRESULT(WINAPI*)(const TASKDIALOGCONFIG*, int*, int*, BOOL*);

// The task dialog of the common controls the program's manifest asks for;
// none on a system whose library lacks it.
TaskDialogIndirectFunction FindTaskDialog() {
    // GetModuleHandleW only finds a library already loaded and adds no reference, so there is
    // nothing to free.
    const HMODULE controls = GetModuleHandleW(L"comctl32.dll");
    if (controls == nullptr) return nullptr;
    return reinterpret_cast<TaskDialogIndirectFunction>(
        reinterpret_cast<void*>(GetProcAddress(controls, "TaskDialogIndirect")));
}

}  // namespace

size_t TTaskDialog::Execute(HWND owner) const {
    const TaskDialogIndirectFunction taskDialog = FindTaskDialog();
    if (taskDialog == nullptr || Buttons.empty()) return ExecuteAsMessageBox(owner);
    // The last answer is the dialog's own Cancel, which Esc and the close
    // box give too.
    const auto idOf = [this](size_t i) {
        // With three buttons the ids are 100, 101 and IDCANCEL; a lone button gets IDCANCEL.
        return i + 1 == Buttons.size() ? IDCANCEL : kFirstButtonId + static_cast<int>(i);
    };
    std::vector<TASKDIALOG_BUTTON> buttons;
    // The entries borrow the strings of Buttons, which must stay unchanged until the modal call
    // returns.
    for (size_t i = 0; i < Buttons.size(); ++i) buttons.push_back({idOf(i), Buttons[i].c_str()});
    TASKDIALOGCONFIG config = {};
    config.cbSize = sizeof config;
    config.hwndParent = owner;
    config.dwFlags = TDF_ALLOW_DIALOG_CANCELLATION | TDF_POSITION_RELATIVE_TO_WINDOW;
    config.pszWindowTitle = Caption.c_str();
    config.pszMainIcon = TD_WARNING_ICON;
    config.pszMainInstruction = Instruction.c_str();
    config.pszContent = Text.c_str();
    config.cButtons = static_cast<UINT>(buttons.size());
    config.pButtons = buttons.data();
    config.nDefaultButton = idOf(DefaultButton);
    int pressed = 0;
    if (FAILED(taskDialog(&config, &pressed, nullptr, nullptr))) return ExecuteAsMessageBox(owner);
    for (size_t i = 0; i < Buttons.size(); ++i) {
        if (pressed == idOf(i)) return i;
    }
    return Buttons.size() - 1;
}

size_t TTaskDialog::ExecuteAsMessageBox(HWND owner) const {
    // The three arrays run in parallel: index 1 is IDNO, MB_DEFBUTTON2 and the label for No.
    static constexpr int kAnswers[] = {IDYES, IDNO, IDCANCEL};
    static constexpr UINT kDefaults[] = {MB_DEFBUTTON1, MB_DEFBUTTON2, MB_DEFBUTTON3};
    static constexpr const wchar_t* kKeys[] = {L"예", L"아니요", L"취소"};
    std::wstring text = Instruction + L"\n\n" + Text + L"\n";
    for (size_t i = 0; i < Buttons.size() && i < 3; ++i)
        text += L"\n" + std::wstring(kKeys[i]) + L": " + Buttons[i];
    const UINT style =
        MB_YESNOCANCEL | MB_ICONWARNING | kDefaults[DefaultButton < 3 ? DefaultButton : 0];
    const int answer = MessageBoxW(owner, text.c_str(), Caption.c_str(), style);
    for (size_t i = 0; i < Buttons.size() && i < 3; ++i) {
        if (answer == kAnswers[i]) return i;
    }
    // A failed MessageBoxW returns 0, which matches no answer and so counts as the last one. The
    // empty case is split off because size() - 1 would wrap around.
    return Buttons.empty() ? 0 : Buttons.size() - 1;
}
