/*
 * Runs the converter as a hidden child process, one at a time or several at once, and times it
 * with the performance counter. StartConverter builds the command line and hands it to
 * StartHidden, whose process handle RunPlain and RunQueue wait on and then close. RunConversions
 * times RunPlain over its inputs in turn, while RunQueue starts converters directly and refills a
 * slot whenever one ends. The converter's text reaches a log only if the log handle is
 * inheritable, so both create theirs that way.
 */
#include "plain_conversions.h"

#include <psapi.h>

#include <algorithm>

#include "conversion_request.h"
#include "file_system_names.h"

namespace {

// Counter ticks over ticks per second: 25,000,000 ticks at a frequency of 10,000,000 give 2500 ms.
double Milliseconds(const LARGE_INTEGER& start, const LARGE_INTEGER& end) {
    LARGE_INTEGER frequency;
    QueryPerformanceFrequency(&frequency);
    return 1000.0 * static_cast<double>(end.QuadPart - start.QuadPart) /
           static_cast<double>(frequency.QuadPart);
}

}  // namespace

std::vector<std::wstring> WmaFilesIn(const std::wstring& folder) {
    std::vector<std::wstring> files;
    WIN32_FIND_DATAW found;
    const HANDLE search = FindFirstFileW((folder + L"\\*.wma").c_str(), &found);
    if (search != INVALID_HANDLE_VALUE) {
        do {
            files.push_back(folder + L"\\" + found.cFileName);
        } while (FindNextFileW(search, &found));
        FindClose(search);
    }
    // FindNextFileW promises no order, so the names are sorted here. The comparison goes character
    // by character: "10.wma" comes before "2.wma".
    std::sort(files.begin(), files.end());
    return files;
}

// The command line is taken by value because CreateProcessW may write into the buffer it is given.
// The caller owns the returned process handle and must close it.
HANDLE StartHidden(const std::wstring& converter, std::wstring commandLine, HANDLE log) {
    STARTUPINFOW startup = {};
    startup.cb = sizeof startup;
    startup.dwFlags = STARTF_USESHOWWINDOW | STARTF_USESTDHANDLES;
    startup.wShowWindow = SW_HIDE;
    startup.hStdOutput = log;
    startup.hStdError = log;
    PROCESS_INFORMATION info = {};
    if (!CreateProcessW(converter.c_str(), commandLine.data(), nullptr, nullptr, TRUE,
                        NORMAL_PRIORITY_CLASS, nullptr, nullptr, &startup, &info)) {
        return nullptr;
    }
    CloseHandle(info.hThread);
    return info.hProcess;
}

HANDLE StartConverter(const std::wstring& converter, const std::wstring& input,
                      const std::wstring& output, HANDLE log, const std::wstring& options) {
    // Options go in before the first space, which must therefore be the one ending the program's
    // name: "prog a b" with "-benchmark" becomes "prog -benchmark a b".
    std::wstring commandLine = MakeConverterCommand(input, output);
    // Global options go before everything else, after the program's name.
    if (!options.empty()) commandLine.insert(commandLine.find(L' '), L" " + options);
    return StartHidden(converter, commandLine, log);
}

void RunPlain(const std::wstring& converter, const std::wstring& input, const std::wstring& output,
              const std::wstring& logFile) {
    SECURITY_ATTRIBUTES inheritable = {sizeof inheritable, nullptr, TRUE};
    const HANDLE log = CreateFileW(logFile.c_str(), GENERIC_WRITE, FILE_SHARE_READ, &inheritable,
                                   CREATE_ALWAYS, FILE_ATTRIBUTE_NORMAL, nullptr);
    if (const HANDLE process = StartConverter(converter, input, output, log)) {
        // The converter holds an inherited handle to the log, shared for reading only, so the next
        // call could not open the file for writing before this one has ended.
        WaitForSingleObject(process, INFINITE);
        CloseHandle(process);
    }
    CloseHandle(log);
}

double RunConversions(const std::wstring& converter, const std::vector<std::wstring>& inputs,
                      const std::wstring& logFile) {
    LARGE_INTEGER start, end;
    QueryPerformanceCounter(&start);
    for (const std::wstring& input : inputs)
        RunPlain(converter, input, MakeOutputFileName(input, SameFileSystemName), logFile);
    QueryPerformanceCounter(&end);
    return Milliseconds(start, end);
}

double RunQueue(const std::wstring& converter, const std::vector<std::wstring>& inputs,
                size_t running, const std::wstring& logFolder, size_t* peakBytes,
                const std::wstring& options) {
    SECURITY_ATTRIBUTES inheritable = {sizeof inheritable, nullptr, TRUE};
    std::vector<HANDLE> logs;
    for (size_t slot = 0; slot < running; ++slot) {
        const std::wstring log = logFolder + L"\\queue-" + std::to_wstring(slot) + L".txt";
        // Opened once per slot, before the clock starts. Converters that follow each other in a
        // slot inherit the same file object and its position, so their texts line up one after the
        // other.
        logs.push_back(CreateFileW(log.c_str(), GENERIC_WRITE, FILE_SHARE_READ, &inheritable,
                                   CREATE_ALWAYS, FILE_ATTRIBUTE_NORMAL, nullptr));
    }
    std::vector<HANDLE> processes;
    std::vector<size_t> slots, freeSlots;
    // Filled from the top down so that the lowest slot is taken first: for 3 slots it holds 2, 1,
    // 0 and back() gives 0.
    for (size_t slot = running; slot-- > 0;) freeSlots.push_back(slot);
    size_t next = 0;
    LARGE_INTEGER start, end;
    QueryPerformanceCounter(&start);
    while (next < inputs.size() || !processes.empty()) {
        while (next < inputs.size() && !freeSlots.empty()) {
            const size_t slot = freeSlots.back();
            // The input is used up even if its converter fails to start; the slot then stays free
            // for the next input.
            const std::wstring& input = inputs[next++];
            if (const HANDLE process =
                    StartConverter(converter, input, MakeOutputFileName(input, SameFileSystemName),
                                   logs[slot], options)) {
                processes.push_back(process);
                slots.push_back(slot);
                freeSlots.pop_back();
            }
        }
        // Nothing runs here if the last inputs all failed to start, or if running is 0; waiting on
        // no handles would fail.
        if (processes.empty()) break;
        // Wakes for whichever converter ends first and yields its index. Windows waits on at most
        // 64 handles at once, which limits running. A failed wait gives a value beyond the list
        // and ends the loop.
        const DWORD ended = WaitForMultipleObjects(static_cast<DWORD>(processes.size()),
                                                   processes.data(), FALSE, INFINITE) -
                            WAIT_OBJECT_0;
        if (ended >= processes.size()) break;
        PROCESS_MEMORY_COUNTERS memory = {};
        memory.cb = sizeof memory;
        // An ended process still reports its peak while its handle is open, so this comes before
        // CloseHandle. The caller's value takes part in the maximum and must be set beforehand.
        if (peakBytes != nullptr && GetProcessMemoryInfo(processes[ended], &memory, sizeof memory))
            *peakBytes = std::max(*peakBytes, static_cast<size_t>(memory.PeakWorkingSetSize));
        CloseHandle(processes[ended]);
        freeSlots.push_back(slots[ended]);
        // processes and slots are parallel lists, so both lose the same index.
        processes.erase(processes.begin() + static_cast<std::ptrdiff_t>(ended));
        slots.erase(slots.begin() + static_cast<std::ptrdiff_t>(ended));
    }
    QueryPerformanceCounter(&end);
    for (const HANDLE log : logs) CloseHandle(log);
    return Milliseconds(start, end);
}
