#pragma once

#include <windows.h>

#include <cstdint>

struct ITaskbarList3;

// The window's button on the taskbar, as far as it shows progress (Windows 7
// and later). The taskbar tells a window, with a message of its own, when
// the button exists; progress shown before then, or on a system without the
// taskbar's progress display, is quietly dropped.
class TTaskbarButton {
public:
    explicit TTaskbarButton(HWND window) : window_(window) {}
    ~TTaskbarButton();
    TTaskbarButton(const TTaskbarButton&) = delete;
    TTaskbarButton& operator=(const TTaskbarButton&) = delete;

    // The message that says the button exists; Attach when it comes.
    static UINT CreatedMessage();
    void Attach();

    // done of total, in the error colour once something has failed.
    void ShowProgress(std::uint64_t done, std::uint64_t total, bool failed);
    void ClearProgress();
    // Draws the user's eye to a window that is not in front.
    void FlashIfInBackground();

private:
    HWND window_;
    ITaskbarList3* taskbar_ = nullptr;
};
