// The plain Wine queue of the library benchmark, as a program without a
// console, as Velmora is one: lists the folder's WMA files and keeps the
// given number of converters running over them (each ended one noticed at
// once and the next started, hidden, with Velmora's command line, each
// slot's text into a file of its own), and does nothing else. Writes
// "<milliseconds> <largest peak working set of a converter in KB>" to the
// result file, the milliseconds from before the listing until the last
// converter ended.
//
//   plain_queue <converter> <converters at once> <log folder> <WMA folder> <result file>

#include <windows.h>

#include <shellapi.h>

#include <cstdio>
#include <string>
#include <vector>

#include "plain_conversions.h"

namespace {

double NowMilliseconds() {
    LARGE_INTEGER frequency, counter;
    QueryPerformanceFrequency(&frequency);
    QueryPerformanceCounter(&counter);
    return 1000.0 * static_cast<double>(counter.QuadPart) / static_cast<double>(frequency.QuadPart);
}

}  // namespace

int WINAPI wWinMain(HINSTANCE, HINSTANCE, PWSTR, int) {
    int count = 0;
    wchar_t** arguments = CommandLineToArgvW(GetCommandLineW(), &count);
    if (arguments == nullptr || count != 6) return 2;
    const std::wstring converter = arguments[1], logFolder = arguments[3], folder = arguments[4],
                       resultFile = arguments[5];
    const size_t running = static_cast<size_t>(_wtoi(arguments[2]));
    LocalFree(arguments);
    size_t peakBytes = 0;
    const double start = NowMilliseconds();
    const std::vector<std::wstring> inputs = WmaFilesIn(folder);
    RunQueue(converter, inputs, running, logFolder, &peakBytes);
    const double elapsed = NowMilliseconds() - start;
    std::FILE* result = _wfopen(resultFile.c_str(), L"w");
    if (result == nullptr) return 1;
    std::fprintf(result, "%.1f %zu\n", elapsed, peakBytes / 1024);
    std::fclose(result);
    return 0;
}
