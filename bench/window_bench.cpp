// Figures for the window, printed in one run.
//
//   velmora_window_bench <folder with Velmora.exe and the fake converter>
//                        <folder with Velmora.exe and the real converter>
//                        <empty window program> <empty window program with the open dialog>
//                        <fake script silent for 3 s> <3-minute WMA> <work folder>
//
// Paths are Windows paths. Every program starts in the work folder, so that
// each open dialog shows the same files.

#include <windows.h>

#include <psapi.h>

#include <algorithm>
#include <cstdio>
#include <functional>
#include <string>
#include <vector>

#include "window/velmora_under_test.h"
#include "dialog_window.h"
#include "median.h"
#include "window_program.h"

namespace {

constexpr int kStartRounds = 7;
// Time for a dialog to list its folder, and for a closed one to be gone.
constexpr DWORD kDialogSettleMs = 1000;
constexpr DWORD kIdleSettleMs = 1000;

std::wstring Wide(const char* text) {
    const int length = MultiByteToWideChar(CP_ACP, 0, text, -1, nullptr, 0);
    std::wstring wide(static_cast<size_t>(length), L'\0');
    MultiByteToWideChar(CP_ACP, 0, text, -1, wide.data(), length);
    wide.pop_back();
    return wide;
}

unsigned long Kilobytes(SIZE_T bytes) { return static_cast<unsigned long>(bytes / 1024); }

double Ratio(SIZE_T value, SIZE_T base) {
    return base ? static_cast<double>(value) / static_cast<double>(base) : 0;
}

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
        const double start = NowMilliseconds();
        DWORD_PTR result = 0;
        SendMessageTimeoutW(velmora.Form(), WM_NULL, 0, 0, SMTO_BLOCK, 5000, &result);
        longest = std::max(longest, NowMilliseconds() - start);
        hung = hung || IsHungAppWindow(velmora.Form());
        ++answers;
        Sleep(20);
    }
    std::printf("window answer during 3 s of converter silence: longest %.1f ms over %d asks, %s\n",
                longest, answers, hung ? "marked not responding" : "never marked not responding");
}

// A program's working set around its open dialog.
struct DialogMemory {
    SIZE_T peak = 0;        // the peak, the dialog open and then cancelled
    SIZE_T afterClose = 0;  // once the dialog has closed
};

// Lets the open dialog list its folder, cancels it as Velmora's is cancelled,
// and notes the process's memory.
DialogMemory CancelAndMeasure(HWND dialog, HANDLE process) {
    if (dialog == nullptr) {
        std::printf("no open dialog came\n");
        return {};
    }
    Sleep(kDialogSettleMs);
    VelmoraUnderTest::Cancel(dialog);
    Sleep(kDialogSettleMs);
    const PROCESS_MEMORY_COUNTERS memory = MemoryOf(process);
    return {memory.PeakWorkingSetSize, memory.WorkingSetSize};
}

void MemoryAndSize(const std::wstring& realInstallation, const std::wstring& emptyWindow,
                   const std::wstring& dialogWindow, const std::wstring& wma) {
    SIZE_T empty = 0, dialogIdle = 0;
    {
        const WindowProgram program(emptyWindow, L"EmptyWindow");
        Sleep(kIdleSettleMs);
        empty = MemoryOf(program.Process()).WorkingSetSize;
    }
    DialogMemory baseline;
    {
        const WindowProgram program(dialogWindow, L"DialogWindow");
        Sleep(kIdleSettleMs);
        dialogIdle = MemoryOf(program.Process()).WorkingSetSize;
        PostMessageW(program.Window(), WM_COMMAND, MAKEWPARAM(kOpenDialogCommand, 0), 0);
        baseline = CancelAndMeasure(FindOpenDialogOf(program.Window(), 20000), program.Process());
    }
    SIZE_T idle = 0, duringConversion = 0, peakAfterConversion = 0;
    DialogMemory velmoraDialog;
    {
        VelmoraUnderTest velmora(realInstallation + L"\\Velmora.exe");
        Sleep(kIdleSettleMs);
        idle = MemoryOf(velmora.Process()).WorkingSetSize;
        velmoraDialog = CancelAndMeasure(velmora.OpenDialog(), velmora.Process());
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
        peakAfterConversion = MemoryOf(velmora.Process()).PeakWorkingSetSize;
    }
    std::printf("empty window program, working set: %lu KB\n", Kilobytes(empty));
    std::printf(
        "Velmora.exe working set: idle %lu KB (%.2fx), during a conversion at most %lu KB (%.2fx), "
        "peak with the open dialog and a conversion %lu KB (%.2fx) (against the empty window)\n",
        Kilobytes(idle), Ratio(idle, empty), Kilobytes(duringConversion),
        Ratio(duringConversion, empty), Kilobytes(peakAfterConversion),
        Ratio(peakAfterConversion, empty));
    std::printf(
        "empty window program with the open dialog: idle %lu KB, peak with the dialog %lu KB, "
        "after it closed %lu KB\n",
        Kilobytes(dialogIdle), Kilobytes(baseline.peak), Kilobytes(baseline.afterClose));
    std::printf(
        "Velmora.exe against it: peak with the dialog %lu KB (%.2fx), after it closed %lu KB "
        "(%.2fx), during a conversion at most %lu KB (%.2fx against after it closed, %.2fx "
        "against its peak)\n",
        Kilobytes(velmoraDialog.peak), Ratio(velmoraDialog.peak, baseline.peak),
        Kilobytes(velmoraDialog.afterClose), Ratio(velmoraDialog.afterClose, baseline.afterClose),
        Kilobytes(duringConversion), Ratio(duringConversion, baseline.afterClose),
        Ratio(duringConversion, baseline.peak));

    WIN32_FILE_ATTRIBUTE_DATA file = {};
    GetFileAttributesExW((realInstallation + L"\\Velmora.exe").c_str(), GetFileExInfoStandard,
                         &file);
    std::printf("Velmora.exe on disk: %lu KB\n", file.nFileSizeLow / 1024);
}

// From CreateProcess until the window is visible and answers, for Velmora,
// the empty window and the empty window that imports the open dialog's
// library, in rounds whose order rotates, after one start of each that is
// not counted.
void StartUp(const std::wstring& velmora, const std::wstring& emptyWindow,
             const std::wstring& dialogWindow) {
    const std::vector<std::function<double()>> programs = {
        [&] { return WindowProgram(velmora, L"VelmoraForm").StartMilliseconds(); },
        [&] { return WindowProgram(emptyWindow, L"EmptyWindow").StartMilliseconds(); },
        [&] { return WindowProgram(dialogWindow, L"DialogWindow").StartMilliseconds(); },
    };
    for (const auto& start : programs) start();
    std::vector<std::vector<double>> times(programs.size());
    for (int round = 0; round < kStartRounds; ++round) {
        for (size_t i = 0; i < programs.size(); ++i) {
            const size_t program = (static_cast<size_t>(round) + i) % programs.size();
            times[program].push_back(programs[program]());
        }
    }
    const double withVelmora = Median(times[0]), empty = Median(times[1]),
                 dialog = Median(times[2]);
    std::printf(
        "start until the window is shown and answers: Velmora.exe %.0f ms, empty window %.0f ms, "
        "ratio %.2f; empty window with the open dialog's library %.0f ms, Velmora.exe against it "
        "%.2f (medians of %d rounds)\n",
        withVelmora, empty, withVelmora / empty, dialog, withVelmora / dialog, kStartRounds);
}

}  // namespace

int main(int argc, char** argv) {
    if (argc != 8) {
        std::fprintf(stderr, "usage: see the comment at the top of window_bench.cpp\n");
        return 2;
    }
    const std::wstring fakeInstallation = Wide(argv[1]), realInstallation = Wide(argv[2]),
                       emptyWindow = Wide(argv[3]), dialogWindow = Wide(argv[4]),
                       silentScript = Wide(argv[5]), wma = Wide(argv[6]), work = Wide(argv[7]);
    SetCurrentDirectoryW(work.c_str());
    AnswerTimeDuringSilence(fakeInstallation, silentScript);
    MemoryAndSize(realInstallation, emptyWindow, dialogWindow, wma);
    StartUp(realInstallation + L"\\Velmora.exe", emptyWindow, dialogWindow);
    return 0;
}
