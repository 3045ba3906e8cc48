/*
 * Shows progress on a window's taskbar button through a COM object that Attach creates and the
 * destructor releases. Until Attach succeeds the pointer is null and the progress calls do
 * nothing; flashing works without it.
 */
#include "t_taskbar_button.h"

#include <shobjidl.h>

TTaskbarButton::~TTaskbarButton() {
    if (taskbar_ != nullptr) taskbar_->Release();
}

UINT TTaskbarButton::CreatedMessage() {
    static const UINT message = RegisterWindowMessageW(L"TaskbarButtonCreated");
    return message;
}

void TTaskbarButton::Attach() {
    // The message can come again, as when Explorer restarts; the object already held is kept.
    if (taskbar_ != nullptr) return;
    void* taskbar = nullptr;
    if (SUCCEEDED(CoCreateInstance(CLSID_TaskbarList, nullptr, CLSCTX_INPROC_SERVER,
                                   IID_ITaskbarList3, &taskbar))) {
        taskbar_ = static_cast<ITaskbarList3*>(taskbar);
        // HrInit has to succeed before other methods are used, so an object that fails it is
        // dropped.
        if (FAILED(taskbar_->HrInit())) {
            taskbar_->Release();
            taskbar_ = nullptr;
        }
    }
}

void TTaskbarButton::ShowProgress(std::uint64_t done, std::uint64_t total, bool failed) {
    if (taskbar_ == nullptr) return;
    taskbar_->SetProgressState(window_, failed ? TBPF_ERROR : TBPF_NORMAL);
    taskbar_->SetProgressValue(window_, done, total);
}

void TTaskbarButton::ClearProgress() {
    if (taskbar_ != nullptr) taskbar_->SetProgressState(window_, TBPF_NOPROGRESS);
}

void TTaskbarButton::FlashIfInBackground() {
    if (GetForegroundWindow() == window_) return;
    // Flashes the taskbar button until the window comes to the foreground; the zero timeout means
    // the default blink rate.
    FLASHWINFO flash = {sizeof flash, window_, FLASHW_TRAY | FLASHW_TIMERNOFG, 0, 0};
    FlashWindowEx(&flash);
}
