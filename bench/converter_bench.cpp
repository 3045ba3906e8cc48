// The shipped converter against the pinned build of 2018: a long WMA converted
// with Velmora's command line, each converter started hidden as Velmora starts
// it, its text into a log file; the start-up time of "ffmpeg.exe -version";
// and each one's peak working set during the conversion. Both sides run in
// interleaved pairs, the order swapped every round; medians are quoted.
//
//   velmora_converter_bench <shipped ffmpeg.exe> <2018 ffmpeg.exe> <WMA> <log file>
//
// Paths are Windows paths. The MP3 is written beside the WMA.

#include <windows.h>

#include <psapi.h>

#include <algorithm>
#include <cstdio>
#include <string>
#include <vector>

#include "conversion_request.h"
#include "file_system_names.h"
#include "plain_conversions.h"

namespace {

constexpr int kConversionPairs = 7;
constexpr int kStartPairs = 15;

double Median(std::vector<double> values) {
    std::sort(values.begin(), values.end());
    return values[values.size() / 2];
}

struct Run {
    double milliseconds = 0;
    double peakMegabytes = 0;
    DWORD exitCode = 1;
};

// Waits for the process, noting the highest peak working set it reports
// while it runs (Wine may report nothing once it has ended), then closes it.
Run Finish(HANDLE process, const LARGE_INTEGER& start) {
    Run run;
    if (!process) return run;
    SIZE_T peak = 0;
    for (;;) {
        PROCESS_MEMORY_COUNTERS memory = {};
        if (GetProcessMemoryInfo(process, &memory, sizeof memory))
            peak = std::max(peak, memory.PeakWorkingSetSize);
        if (WaitForSingleObject(process, 5) != WAIT_TIMEOUT) break;
    }
    LARGE_INTEGER end, frequency;
    QueryPerformanceCounter(&end);
    QueryPerformanceFrequency(&frequency);
    GetExitCodeProcess(process, &run.exitCode);
    CloseHandle(process);
    run.milliseconds = 1000.0 * static_cast<double>(end.QuadPart - start.QuadPart) /
                       static_cast<double>(frequency.QuadPart);
    run.peakMegabytes = static_cast<double>(peak) / (1024.0 * 1024.0);
    return run;
}

HANDLE OpenLog(const std::wstring& logFile) {
    SECURITY_ATTRIBUTES inheritable = {sizeof inheritable, nullptr, TRUE};
    return CreateFileW(logFile.c_str(), GENERIC_WRITE, FILE_SHARE_READ, &inheritable, CREATE_ALWAYS,
                       FILE_ATTRIBUTE_NORMAL, nullptr);
}

Run Convert(const std::wstring& converter, const std::wstring& input, const std::wstring& logFile) {
    const HANDLE log = OpenLog(logFile);
    LARGE_INTEGER start;
    QueryPerformanceCounter(&start);
    const Run run =
        Finish(StartConverter(converter, input, MakeOutputFileName(input, SameFileSystemName), log),
               start);
    CloseHandle(log);
    return run;
}

Run PrintVersion(const std::wstring& converter, const std::wstring& logFile) {
    const HANDLE log = OpenLog(logFile);
    LARGE_INTEGER start;
    QueryPerformanceCounter(&start);
    const Run run = Finish(StartHidden(converter, L"ffmpeg.exe -version", log), start);
    CloseHandle(log);
    return run;
}

// Runs both sides in pairs, the first one first in even rounds; the runs of
// each side, in order.
template <typename Side>
std::vector<std::vector<Run>> Interleaved(int pairs, const Side& side) {
    std::vector<std::vector<Run>> runs(2);
    for (int round = 0; round < pairs; ++round) {
        const int first = round % 2;
        runs[first].push_back(side(first));
        runs[1 - first].push_back(side(1 - first));
    }
    return runs;
}

std::vector<double> Times(const std::vector<Run>& runs) {
    std::vector<double> times;
    for (const Run& run : runs) times.push_back(run.milliseconds);
    return times;
}

std::vector<double> Peaks(const std::vector<Run>& runs) {
    std::vector<double> peaks;
    for (const Run& run : runs) peaks.push_back(run.peakMegabytes);
    return peaks;
}

bool AllSucceeded(const std::vector<std::vector<Run>>& runs) {
    for (const auto& side : runs)
        for (const Run& run : side)
            if (run.exitCode != 0) return false;
    return true;
}

}  // namespace

int wmain(int argc, wchar_t** argv) {
    if (argc != 5) {
        std::printf("usage: velmora_converter_bench <shipped> <2018 build> <WMA> <log file>\n");
        return 2;
    }
    const std::wstring converters[2] = {argv[1], argv[2]};
    const std::wstring input = argv[3], logFile = argv[4];

    const auto conversions = Interleaved(
        kConversionPairs, [&](int side) { return Convert(converters[side], input, logFile); });
    const auto starts =
        Interleaved(kStartPairs, [&](int side) { return PrintVersion(converters[side], logFile); });
    if (!AllSucceeded(conversions) || !AllSucceeded(starts)) {
        std::printf("a converter run failed (see the log file)\n");
        return 1;
    }

    const double shipped = Median(Times(conversions[0])), old = Median(Times(conversions[1]));
    std::printf(
        "3-minute stereo WMA to MP3, shipped converter against the 2018 build: "
        "%.0f ms / %.0f ms = %.2fx (medians of %d interleaved pairs)\n",
        shipped, old, shipped / old, kConversionPairs);
    const double shippedStart = Median(Times(starts[0])), oldStart = Median(Times(starts[1]));
    std::printf("start-up, ffmpeg.exe -version: %.0f ms / %.0f ms = %.2fx (medians of %d pairs)\n",
                shippedStart, oldStart, shippedStart / oldStart, kStartPairs);
    std::printf("peak working set during the conversion: %.1f MB / %.1f MB (medians)\n",
                Median(Peaks(conversions[0])), Median(Peaks(conversions[1])));
    return 0;
}
