// Figures for the window, printed in one run.
//
//   velmora_window_bench <folder with Velmora.exe and the fake converter>
//                        <folder with Velmora.exe and the real converter>
//                        <empty window program> <fake script silent for 3 s> <3-minute WMA>
//
// Paths are Windows paths.

#include <windows.h>

#include <psapi.h>

#include <algorithm>
#include <cstdio>
#include <string>

#include "../tests/e2e/velmora_under_test.h"

namespace {

std::wstring Wide(const char* text) {
    const int length = MultiByteToWideChar(CP_ACP, 0, text, -1, nullptr, 0);
    std::wstring wide(static_cast<size_t>(length), L'\0');
    MultiByteToWideChar(CP_ACP, 0, text, -1, wide.data(), length);
    wide.pop_back();
    return wide;
}

double Now() {
    LARGE_INTEGER frequency, counter;
    QueryPerformanceFrequency(&frequency);
    QueryPerformanceCounter(&counter);
    return 1000.0 * static_cast<double>(counter.QuadPart) / static_cast<double>(frequency.QuadPart);
}

PROCESS_MEMORY_COUNTERS MemoryOf(HANDLE process) {
    PROCESS_MEMORY_COUNTERS memory = {};
    memory.cb = sizeof memory;
    GetProcessMemoryInfo(process, &memory, sizeof memory);
    return memory;
}

unsigned long Kilobytes(SIZE_T bytes) { return static_cast<unsigned long>(bytes / 1024); }

// While the converter says nothing for 3 s, how long the window takes to answer.
void AnswerTimeDuringSilence(const std::wstring& fakeInstallation,
                             const std::wstring& silentScript) {
    VelmoraUnderTest velmora(fakeInstallation + L"\\Velmora.exe");
    velmora.Open(silentScript);
    WaitUntil([&] { return !velmora.ButtonEnabled(); }, 5000);
    double longest = 0;
    int answers = 0;
    bool hung = false;
    while (!velmora.ButtonEnabled()) {
        const double start = Now();
        DWORD_PTR result = 0;
        SendMessageTimeoutW(velmora.Form(), WM_NULL, 0, 0, SMTO_BLOCK, 5000, &result);
        longest = std::max(longest, Now() - start);
        hung = hung || IsHungAppWindow(velmora.Form());
        ++answers;
        Sleep(20);
    }
    std::printf("window answer during 3 s of converter silence: longest %.1f ms over %d asks, %s\n",
                longest, answers, hung ? "marked not responding" : "never marked not responding");
}

void MemoryAndSize(const std::wstring& realInstallation, const std::wstring& emptyWindow,
                   const std::wstring& wma) {
    SIZE_T idle = 0, duringConversion = 0, peak = 0;
    {
        VelmoraUnderTest velmora(realInstallation + L"\\Velmora.exe");
        Sleep(1000);
        idle = MemoryOf(velmora.Process()).WorkingSetSize;
        velmora.Open(wma);
        WaitUntil([&] { return !velmora.ButtonEnabled(); }, 5000);
        // The working set while the converter runs, the open dialog closed.
        WaitUntil(
            [&] {
                duringConversion =
                    std::max(duringConversion, MemoryOf(velmora.Process()).WorkingSetSize);
                return velmora.ButtonEnabled();
            },
            120000);
        peak = MemoryOf(velmora.Process()).PeakWorkingSetSize;
    }
    STARTUPINFOW startup = {};
    startup.cb = sizeof startup;
    PROCESS_INFORMATION info = {};
    std::wstring command = L"\"" + emptyWindow + L"\"";
    SIZE_T empty = 0;
    if (CreateProcessW(emptyWindow.c_str(), command.data(), nullptr, nullptr, FALSE, 0, nullptr,
                       nullptr, &startup, &info)) {
        WaitForInputIdle(info.hProcess, 10000);
        Sleep(1000);
        empty = MemoryOf(info.hProcess).PeakWorkingSetSize;
        TerminateProcess(info.hProcess, 0);
        CloseHandle(info.hThread);
        CloseHandle(info.hProcess);
    }
    const auto ratio = [&](SIZE_T value) {
        return empty ? static_cast<double>(value) / static_cast<double>(empty) : 0;
    };
    std::printf("empty window program, peak working set: %lu KB\n", Kilobytes(empty));
    std::printf(
        "Velmora.exe working set: idle %lu KB (%.2fx), during a conversion at most %lu KB (%.2fx), "
        "peak with the open dialog %lu KB (%.2fx)\n",
        Kilobytes(idle), ratio(idle), Kilobytes(duringConversion), ratio(duringConversion),
        Kilobytes(peak), ratio(peak));

    WIN32_FILE_ATTRIBUTE_DATA file = {};
    GetFileAttributesExW((realInstallation + L"\\Velmora.exe").c_str(), GetFileExInfoStandard,
                         &file);
    std::printf("Velmora.exe on disk: %lu KB\n", file.nFileSizeLow / 1024);
}

}  // namespace

int main(int argc, char** argv) {
    if (argc != 6) {
        std::fprintf(stderr, "usage: see the comment at the top of window_bench.cpp\n");
        return 2;
    }
    AnswerTimeDuringSilence(Wide(argv[1]), Wide(argv[4]));
    MemoryAndSize(Wide(argv[2]), Wide(argv[3]), Wide(argv[5]));
    return 0;
}
