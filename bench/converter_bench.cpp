// The converter alone, started hidden with Velmora's command line as Velmora
// starts it, its text into a log file; the MP3 is written beside each WMA.
//
//   velmora_converter_bench against-2018 <shipped ffmpeg.exe> <2018 ffmpeg.exe> <WMA> <log file>
//       A long WMA converted by each, the start-up time of "ffmpeg.exe -version",
//       and each one's peak working set during the conversion. Both sides run
//       in interleaved pairs, the order swapped every round; medians are quoted.
//   velmora_converter_bench once <ffmpeg.exe> <WMA> <log file> [option ...]
//       One conversion, the options added before the output's name; prints its
//       milliseconds and the processor milliseconds the converter reports,
//       for a script that interleaves it with a converter of another system.
//   velmora_converter_bench together <ffmpeg.exe> <folder> <log folder> <rounds> <options> ...
//       Every WMA of the folder converted at once, one converter each, as a
//       batch of that many files runs, but without Velmora's own "-threads 1";
//       each <options> argument is one set of options added before the
//       output's name ("" for none, "-threads 1" for Velmora's). The sets take
//       turns in rotating order; prints the median time until the last one
//       ends and the converters' processor time, each set against the first.
//
//   velmora_converter_bench at-once <ffmpeg.exe> <folder> <log folder> <input options>
//                                   <output options>
//       Every WMA of the folder converted once, all at once, with Velmora's
//       command line, the input options put before "-i" and the output
//       options in place of Velmora's own ("-threads 1 -ab 128k -y -f mp3";
//       "-" keeps those); prints the milliseconds until the last one ended,
//       for bench/converter_load.py, which counts their processor time and
//       thread switches from outside.
//
// The processor times are the converters' own ("-benchmark" is added to their
// command lines). Paths are Windows paths.

#include <windows.h>

#include <psapi.h>

#include <algorithm>
#include <cstdio>
#include <functional>
#include <string>
#include <vector>

#include "conversion_request.h"
#include "converter_contract.h"
#include "file_system_names.h"
#include "median.h"
#include "plain_conversions.h"
#include "scoped_handle.h"
#include "text_encoding.h"

namespace {

constexpr int kConversionPairs = 7;
constexpr int kStartPairs = 15;

double MillisecondsSince(const LARGE_INTEGER& start) {
    LARGE_INTEGER end, frequency;
    QueryPerformanceCounter(&end);
    QueryPerformanceFrequency(&frequency);
    return 1000.0 * static_cast<double>(end.QuadPart - start.QuadPart) /
           static_cast<double>(frequency.QuadPart);
}

struct Run {
    double milliseconds = 0;
    double processorMilliseconds = 0;
    double peakMegabytes = 0;
    DWORD exitCode = 1;
};

// The converter's own account of its processor time, which "-benchmark" makes
// it print at its end ("bench: utime=1.870s stime=0.180s rtime=1.398s"):
// under Wine, GetProcessTimes knows little of another process's time. Zero
// when the log has no such line.
double ProcessorMilliseconds(const std::wstring& logFile) {
    std::FILE* log = _wfopen(logFile.c_str(), L"rb");
    if (!log) return 0;
    std::string text;
    char buffer[4096];
    for (size_t got; (got = std::fread(buffer, 1, sizeof buffer, log)) > 0;)
        text.append(buffer, got);
    std::fclose(log);
    const size_t line = text.rfind("bench: utime=");
    double user = 0, system = 0;
    if (line == std::string::npos ||
        std::sscanf(text.c_str() + line, "bench: utime=%lfs stime=%lfs", &user, &system) != 2)
        return 0;
    return 1000.0 * (user + system);
}

// Waits for the process, noting the highest peak working set it reports
// while it runs (Wine may report nothing once it has ended).
Run Finish(HANDLE started, const LARGE_INTEGER& start) {
    Run run;
    const ScopedHandle process(started);
    if (!process) return run;
    SIZE_T peak = 0;
    for (;;) {
        PROCESS_MEMORY_COUNTERS memory = {};
        if (GetProcessMemoryInfo(process.Get(), &memory, sizeof memory))
            peak = std::max(peak, memory.PeakWorkingSetSize);
        if (WaitForSingleObject(process.Get(), 5) != WAIT_TIMEOUT) break;
    }
    run.milliseconds = MillisecondsSince(start);
    GetExitCodeProcess(process.Get(), &run.exitCode);
    run.peakMegabytes = static_cast<double>(peak) / (1024.0 * 1024.0);
    return run;
}

ScopedHandle OpenLog(const std::wstring& logFile) {
    SECURITY_ATTRIBUTES inheritable = {sizeof inheritable, nullptr, TRUE};
    return ScopedHandle(CreateFileW(logFile.c_str(), GENERIC_WRITE, FILE_SHARE_READ, &inheritable,
                                    CREATE_ALWAYS, FILE_ATTRIBUTE_NORMAL, nullptr));
}

// Velmora's command line with the options put just before the output's name,
// where an output option belongs and a global one is taken as well.
std::wstring CommandWith(const std::wstring& input, const std::wstring& options) {
    std::wstring command =
        MakeConverterCommand(input, MakeOutputFileName(input, SameFileSystemName));
    if (!options.empty()) {
        const std::wstring fixed = kConverterOptions;
        command.insert(command.find(fixed) + fixed.size(), L" " + options);
    }
    return command;
}

// The same without Velmora's own thread limit, so that each set of options is
// weighed against a converter left to choose its threads.
std::wstring UnlimitedCommandWith(const std::wstring& input, const std::wstring& options) {
    std::wstring command = CommandWith(input, options);
    const std::wstring threadLimit = L"-threads 1 ";
    const size_t fixedAt = command.find(kConverterOptions);
    if (command.compare(fixedAt, threadLimit.size(), threadLimit) == 0) {
        command.erase(fixedAt, threadLimit.size());
    }
    return command;
}

Run Convert(const std::wstring& converter, const std::wstring& input, const std::wstring& logFile,
            const std::wstring& options = {}) {
    const ScopedHandle log = OpenLog(logFile);
    LARGE_INTEGER start;
    QueryPerformanceCounter(&start);
    return Finish(StartHidden(converter, CommandWith(input, options), log.Get()), start);
}

Run PrintVersion(const std::wstring& converter, const std::wstring& logFile) {
    const ScopedHandle log = OpenLog(logFile);
    LARGE_INTEGER start;
    QueryPerformanceCounter(&start);
    return Finish(StartHidden(converter, L"ffmpeg.exe -version", log.Get()), start);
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

std::vector<double> ProcessorTimes(const std::vector<Run>& runs) {
    std::vector<double> times;
    for (const Run& run : runs) times.push_back(run.processorMilliseconds);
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

int AgainstThe2018Build(const std::wstring& shippedConverter, const std::wstring& oldConverter,
                        const std::wstring& input, const std::wstring& logFile) {
    const std::wstring converters[2] = {shippedConverter, oldConverter};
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

// The options with the converter's own account of its processor time.
std::wstring Measured(const std::wstring& options) {
    return options.empty() ? L"-benchmark" : options + L" -benchmark";
}

std::wstring Joined(wchar_t** words, int count) {
    std::wstring joined;
    for (int i = 0; i < count; ++i) joined += (i ? L" " : L"") + std::wstring(words[i]);
    return joined;
}

int Once(const std::wstring& converter, const std::wstring& input, const std::wstring& logFile,
         const std::wstring& options) {
    Run run = Convert(converter, input, logFile, Measured(options));
    run.processorMilliseconds = ProcessorMilliseconds(logFile);
    if (run.exitCode != 0) {
        std::printf("the converter failed with exit code %lu (see the log file)\n", run.exitCode);
        return 1;
    }
    std::printf("%.1f %.1f\n", run.milliseconds, run.processorMilliseconds);
    return 0;
}

// All inputs converted at once, each with the command line made for it: the
// time until the last converter ends, and the processor time of them all.
Run ConvertTogether(const std::wstring& converter, const std::vector<std::wstring>& inputs,
                    const std::wstring& logFolder,
                    const std::function<std::wstring(const std::wstring&)>& commandFor) {
    std::vector<std::wstring> logFiles;
    std::vector<ScopedHandle> logs, processes;
    for (size_t i = 0; i < inputs.size(); ++i) {
        logFiles.push_back(logFolder + L"\\together-" + std::to_wstring(i) + L".txt");
        logs.push_back(OpenLog(logFiles.back()));
    }
    Run together;
    LARGE_INTEGER start;
    QueryPerformanceCounter(&start);
    for (size_t i = 0; i < inputs.size(); ++i) {
        processes.emplace_back(StartHidden(converter, commandFor(inputs[i]), logs[i].Get()));
        if (!processes.back()) return together;
    }
    std::vector<HANDLE> waited;
    for (const ScopedHandle& process : processes) waited.push_back(process.Get());
    WaitForMultipleObjects(static_cast<DWORD>(waited.size()), waited.data(), TRUE, INFINITE);
    together.milliseconds = MillisecondsSince(start);
    together.exitCode = 0;
    for (size_t i = 0; i < inputs.size(); ++i) {
        DWORD exitCode = 1;
        GetExitCodeProcess(processes[i].Get(), &exitCode);
        if (exitCode != 0) together.exitCode = exitCode;
        logs[i].Close();
        together.processorMilliseconds += ProcessorMilliseconds(logFiles[i]);
    }
    return together;
}

int Together(const std::wstring& converter, const std::wstring& folder,
             const std::wstring& logFolder, int rounds, const std::vector<std::wstring>& sets) {
    const std::vector<std::wstring> inputs = WmaFilesIn(folder);
    if (inputs.empty() || inputs.size() >= MAXIMUM_WAIT_OBJECTS || rounds < 1) {
        std::printf("between 1 and %d WMA files and at least one round, please\n",
                    MAXIMUM_WAIT_OBJECTS - 1);
        return 2;
    }
    std::vector<std::vector<Run>> runs(sets.size());
    for (int round = 0; round < rounds; ++round) {
        for (size_t turn = 0; turn < sets.size(); ++turn) {
            const size_t set = (turn + static_cast<size_t>(round)) % sets.size();
            runs[set].push_back(
                ConvertTogether(converter, inputs, logFolder, [&](const std::wstring& input) {
                    return UnlimitedCommandWith(input, Measured(sets[set]));
                }));
        }
    }
    if (!AllSucceeded(runs)) {
        std::printf("a converter run failed (see the log folder)\n");
        return 1;
    }
    const double firstTime = Median(Times(runs[0]));
    const double firstProcessor = Median(ProcessorTimes(runs[0]));
    for (size_t set = 0; set < sets.size(); ++set) {
        const std::vector<double> times = Times(runs[set]);
        const double time = Median(times);
        const double processor = Median(ProcessorTimes(runs[set]));
        std::printf(
            "%s, %zu at once, options \"%s\": %.0f ms (%.3f of the first; runs %.0f to %.0f), "
            "converters' processor time %.0f ms (%.3f) (medians of %d rounds)\n",
            WideToUtf8(folder.substr(folder.find_last_of(L"\\/") + 1)).c_str(), inputs.size(),
            WideToUtf8(sets[set]).c_str(), time, time / firstTime,
            *std::min_element(times.begin(), times.end()),
            *std::max_element(times.begin(), times.end()), processor, processor / firstProcessor,
            rounds);
    }
    return 0;
}

// Velmora's command line with options before the input, and its output
// options replaced unless "-".
std::wstring CommandAtOnce(const std::wstring& input, const std::wstring& inputOptions,
                           const std::wstring& outputOptions) {
    std::wstring command =
        MakeConverterCommand(input, MakeOutputFileName(input, SameFileSystemName));
    if (outputOptions != L"-") {
        const std::wstring fixed = kConverterOptions;
        command.replace(command.find(fixed), fixed.size(), outputOptions);
    }
    if (!inputOptions.empty()) command.insert(command.find(L' '), L" " + inputOptions);
    return command;
}

int AtOnce(const std::wstring& converter, const std::wstring& folder, const std::wstring& logFolder,
           const std::wstring& inputOptions, const std::wstring& outputOptions) {
    const std::vector<std::wstring> inputs = WmaFilesIn(folder);
    if (inputs.empty() || inputs.size() > MAXIMUM_WAIT_OBJECTS) {
        std::printf("between 1 and %d WMA files, please\n", MAXIMUM_WAIT_OBJECTS);
        return 2;
    }
    const Run run = ConvertTogether(converter, inputs, logFolder, [&](const std::wstring& input) {
        return CommandAtOnce(input, inputOptions, outputOptions);
    });
    if (run.exitCode != 0) {
        std::printf("a converter run failed (see the log folder)\n");
        return 1;
    }
    std::printf("%.1f\n", run.milliseconds);
    return 0;
}

int Usage() {
    std::printf(
        "usage: velmora_converter_bench against-2018 <shipped> <2018 build> <WMA> <log file>\n"
        "       velmora_converter_bench once <ffmpeg.exe> <WMA> <log file> [option ...]\n"
        "       velmora_converter_bench together <ffmpeg.exe> <folder> <log folder> <rounds> "
        "<options> ...\n"
        "       velmora_converter_bench at-once <ffmpeg.exe> <folder> <log folder> "
        "<input options> <output options>\n");
    return 2;
}

}  // namespace

int wmain(int argc, wchar_t** argv) {
    const std::wstring mode = argc > 1 ? argv[1] : L"";
    if (mode == L"against-2018" && argc == 6)
        return AgainstThe2018Build(argv[2], argv[3], argv[4], argv[5]);
    if (mode == L"once" && argc >= 5)
        return Once(argv[2], argv[3], argv[4], Joined(argv + 5, argc - 5));
    if (mode == L"at-once" && argc == 7) return AtOnce(argv[2], argv[3], argv[4], argv[5], argv[6]);
    if (mode == L"together" && argc >= 7) {
        return Together(argv[2], argv[3], argv[4], _wtoi(argv[5]),
                        std::vector<std::wstring>(argv + 6, argv + argc));
    }
    return Usage();
}
