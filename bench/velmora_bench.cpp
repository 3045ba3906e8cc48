// Figures for one file converted as the window converts the one file it is
// given (RunWithProgress: the batch of one, with the bar following it),
// printed in one run.
//
//   velmora_bench <real converter folder> <fake converter folder> <3-minute WMA>
//                 <fake script writing 100 KB> <quick fake script> <work folder>
//
// Paths are Windows paths. Each comparison runs its two sides in interleaved
// pairs and quotes the median.

#include <windows.h>

#include <psapi.h>

#include <algorithm>
#include <cstdio>
#include <functional>
#include <string>
#include <vector>

#include "batch_conversion.h"
#include "conversion_request.h"
#include "file_system_names.h"
#include "quiet_display.h"
#include "median.h"
#include "plain_conversions.h"
#include "win32/handle_count.h"

namespace {

constexpr int kPairs = 5;

double MillisecondsOf(const std::function<void()>& work) {
    LARGE_INTEGER frequency, start, end;
    QueryPerformanceFrequency(&frequency);
    QueryPerformanceCounter(&start);
    work();
    QueryPerformanceCounter(&end);
    return 1000.0 * static_cast<double>(end.QuadPart - start.QuadPart) /
           static_cast<double>(frequency.QuadPart);
}

void UseConverterIn(const std::wstring& folder) {
    SetEnvironmentVariableW(L"PATH", (folder + LR"(;C:\windows\system32;C:\windows)").c_str());
}

// The file converted as the window converts it, its MP3 beside it; a run that
// does not come through whole is said, as the window would say it.
void RunConverter(const std::wstring& input, QuietDisplay& display) {
    const BatchResult result = RunWithProgress(input, display);
    if (!result.stopMessage.empty()) std::printf("run failed: %s\n", result.stopMessage.c_str());
}

void RunConverter(const std::wstring& input) {
    QuietDisplay display;
    RunConverter(input, display);
}

// The same command read through a pipe by a program that does nothing else:
// what the pipe itself costs.
void RunPlainThroughPipe(const std::wstring& converter, const std::wstring& input,
                         const std::wstring& output) {
    SECURITY_ATTRIBUTES inheritable = {sizeof inheritable, nullptr, TRUE};
    HANDLE read = nullptr, write = nullptr;
    CreatePipe(&read, &write, &inheritable, 1 << 20);
    SetHandleInformation(read, HANDLE_FLAG_INHERIT, 0);
    HANDLE process = StartConverter(converter, input, output, write);
    CloseHandle(write);
    char buffer[4096];
    DWORD got = 0;
    while (ReadFile(read, buffer, sizeof buffer, &got, nullptr) && got > 0) {
    }
    if (process) {
        WaitForSingleObject(process, INFINITE);
        CloseHandle(process);
    }
    CloseHandle(read);
}

void CompareWithPlain(const char* title, const std::wstring& converterFolder,
                      const std::wstring& input, const std::wstring& work) {
    UseConverterIn(converterFolder);
    // The same output as the window's, beside the input.
    const std::wstring output = MakeOutputFileName(input, SameFileSystemName);
    const std::wstring converter = converterFolder + LR"(\ffmpeg.exe)";
    std::vector<double> runner, plain, piped;
    for (int pair = 0; pair < kPairs; ++pair) {
        runner.push_back(MillisecondsOf([&] { RunConverter(input); }));
        plain.push_back(MillisecondsOf(
            [&] { RunPlain(converter, input, output, work + LR"(\bench-log.txt)"); }));
        piped.push_back(MillisecondsOf([&] { RunPlainThroughPipe(converter, input, output); }));
    }
    std::printf(
        "%s: one file as the window converts it %.0f ms, plain program writing to a file %.0f ms, "
        "ratio %.3f; "
        "plain program reading a pipe %.0f ms, ratio %.3f (medians of %d)\n",
        title, Median(runner), Median(plain), Median(runner) / Median(plain), Median(piped),
        Median(runner) / Median(piped), kPairs);
}

void TimeToMaximum(const std::wstring& converterFolder, const std::wstring& input) {
    UseConverterIn(converterFolder);
    std::vector<double> times;
    for (int run = 0; run < kPairs; ++run) {
        LARGE_INTEGER frequency, start, known = {};
        QueryPerformanceFrequency(&frequency);
        QuietDisplay display;
        display.onMaximum = [&] { QueryPerformanceCounter(&known); };
        QueryPerformanceCounter(&start);
        RunConverter(input, display);
        times.push_back(1000.0 * static_cast<double>(known.QuadPart - start.QuadPart) /
                        static_cast<double>(frequency.QuadPart));
    }
    std::printf("time until the bar's maximum is known (real converter): %.0f ms (median of %d)\n",
                Median(times), kPairs);
}

struct ProcessFigures {
    DWORD handles;
    SIZE_T workingSet;
};

ProcessFigures FiguresOfThisProcess() {
    ProcessFigures figures = {};
    figures.handles = CountOpenHandles();
    PROCESS_MEMORY_COUNTERS memory = {};
    memory.cb = sizeof memory;
    GetProcessMemoryInfo(GetCurrentProcess(), &memory, sizeof memory);
    figures.workingSet = memory.WorkingSetSize;
    return figures;
}

void HundredRuns(const std::wstring& fakeFolder, const std::wstring& quickScript) {
    UseConverterIn(fakeFolder);
    RunConverter(quickScript);
    const ProcessFigures first = FiguresOfThisProcess();
    for (int run = 1; run < 100; ++run) RunConverter(quickScript);
    const ProcessFigures last = FiguresOfThisProcess();
    std::printf(
        "100 runs: handles %lu after the first, %lu after the last; working set %lu KB, %lu KB\n",
        first.handles, last.handles, static_cast<unsigned long>(first.workingSet / 1024),
        static_cast<unsigned long>(last.workingSet / 1024));
}

}  // namespace

int wmain(int argc, wchar_t** argv) {
    if (argc != 7) {
        std::fprintf(stderr, "usage: see the comment at the top of velmora_bench.cpp\n");
        return 2;
    }
    const std::wstring realFolder = argv[1], fakeFolder = argv[2], wma = argv[3], loud = argv[4],
                       quick = argv[5], work = argv[6];
    CompareWithPlain("3-minute WMA, real converter", realFolder, wma, work);
    CompareWithPlain("fake converter writing 100 KB of text", fakeFolder, loud, work);
    TimeToMaximum(realFolder, wma);
    HundredRuns(fakeFolder, quick);
    return 0;
}
