#pragma once

// A process that has ended: the maker of a killed run's leftovers, for the
// tests of the sweep.

#include <windows.h>

#include <cstdint>
#include <string>

#include "scoped_handle.h"
#include "win32/test_folders.h"

// A FILETIME as one number of 100-ns ticks.
inline std::uint64_t Ticks(const FILETIME& time) {
    return static_cast<std::uint64_t>(time.dwHighDateTime) << 32 | time.dwLowDateTime;
}

// A process that has ended: the maker of a killed run's leftovers. Gone, it
// is truly gone: every handle to it closed, and its id opens no process, or
// one made after it (the id given again). Under Wine the id of an ended
// process still opens it, signalled, for about half a second after the last
// handle closed, then fails with ERROR_INVALID_PARAMETER. Held, this keeps
// its handle, so that its id opens it, ended, as long as the object lives.
class EndedProcess {
public:
    enum class Handle { Closed, Held };
    explicit EndedProcess(Handle handle = Handle::Closed) {
        std::wstring command = L"fake_converter.exe";
        STARTUPINFOW startup = {};
        startup.cb = sizeof startup;
        PROCESS_INFORMATION info = {};
        const std::wstring program = ProgramFolder() + L"\\fake_converter.exe";
        if (!CreateProcessW(program.c_str(), command.data(), nullptr, nullptr, FALSE, 0, nullptr,
                            nullptr, &startup, &info))
            return;
        CloseHandle(info.hThread);
        process_ = ScopedHandle(info.hProcess);
        FILETIME made, exited, kernel, user;
        if (WaitForSingleObject(process_.Get(), 10000) != WAIT_OBJECT_0 ||
            !GetProcessTimes(process_.Get(), &made, &exited, &kernel, &user))
            return;
        if (handle == Handle::Held) {
            id_ = info.dwProcessId;
            return;
        }
        process_.Close();
        for (int wait = 0; wait < 200; ++wait) {
            const ScopedHandle again(
                OpenProcess(PROCESS_QUERY_LIMITED_INFORMATION, FALSE, info.dwProcessId));
            FILETIME started;
            if (!again || (GetProcessTimes(again.Get(), &started, &exited, &kernel, &user) &&
                           Ticks(started) != Ticks(made))) {
                id_ = info.dwProcessId;
                return;
            }
            Sleep(50);
        }
    }
    // 0 when the process could not be made, or is not gone after 10 s.
    std::uint32_t Id() const { return id_; }

private:
    ScopedHandle process_;
    std::uint32_t id_ = 0;
};
