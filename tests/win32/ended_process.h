#pragma once

// A process that has ended, held so that its id is not given to another:
// the maker of a killed run's leftovers.

#include <windows.h>

#include <cstdint>
#include <string>

#include "scoped_handle.h"
#include "win32/test_folders.h"

class EndedProcess {
public:
    EndedProcess() {
        std::wstring command = L"fake_converter.exe";
        STARTUPINFOW startup = {};
        startup.cb = sizeof startup;
        PROCESS_INFORMATION info = {};
        const std::wstring program = ProgramFolder() + L"\\fake_converter.exe";
        if (CreateProcessW(program.c_str(), command.data(), nullptr, nullptr, FALSE, 0, nullptr,
                           nullptr, &startup, &info)) {
            CloseHandle(info.hThread);
            process_ = ScopedHandle(info.hProcess);
            WaitForSingleObject(process_.Get(), 10000);
            id_ = info.dwProcessId;
        }
    }
    std::uint32_t Id() const { return id_; }

private:
    ScopedHandle process_;
    std::uint32_t id_ = 0;
};
