#pragma once

// A question whose answers are buttons that say what they do ("바꾸기",
// "건너뛰기", "취소"), as the shell asks before it replaces files: the
// system's task dialog (common controls 6), or where the system has none, a
// message box whose Yes, No and Cancel stand for the three answers, in that
// order, the text saying so.

#include <windows.h>

#include <string>
#include <vector>

class TTaskDialog {
public:
    std::wstring Caption;
    // The question itself, in larger type; the text below it.
    std::wstring Instruction;
    std::wstring Text;
    // Up to three answers; the last one is also what Esc and closing the box
    // give.
    std::vector<std::wstring> Buttons;
    size_t DefaultButton = 0;

    // Shows the question modally over the owner: the answer's place in Buttons.
    size_t Execute(HWND owner) const;

private:
    size_t ExecuteAsMessageBox(HWND owner) const;
};
