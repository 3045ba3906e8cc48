// A library dropped on Velmora's window, as a user drops it, against a plain
// queue of the same converter under Wine and against Debian's native
// converter, in the same run, printed.
//
//   velmora_library_bench <folder with Velmora.exe and the shipped converter>
//                         <plain_queue program> <native queue's request folder>
//                         <album folder> <folder of 200 ten-second files>
//                         <folder of 1,000 one-second files> <folder of 5,000 one-second files>
//                         [rounds]
//
// Paths are Windows paths. One Velmora.exe, started once, gets every folder
// dropped on its window (WM_DROPFILES, as Explorer drops it): collection, the
// look at each file's MP3 and the converters, timed from the drop until the
// button is enabled again, with the time until its first converter started.
// The plain queue (plain_queue.exe, a program without a console, as Velmora
// is one) keeps as many of the same converters running over the folder as
// Velmora does, their text into files, and does nothing else. The native
// queue is Debian's ffmpeg in xargs -P with as many at once, run on the host
// by scripts/bench.sh (native_queue.h). The three sides take turns, their
// order rotating every round; the MP3s are deleted before every run, so the
// folder never holds an MP3 that is not Velmora's. Quoted: the medians of
// each side and of the rounds' own ratios, with the lowest and highest
// ratio. After every drop Velmora's handles (probed from outside, as Wine
// cannot count another process's) and memory are noted. The album is also
// converted one file after the other, and set against the machine's limit:
// the slowest file converted alone, or the converters' processor time over
// every processor, whichever is longer. Last, the converted 1,000-file folder
// is dropped again, and its listing alone is timed for comparison.
// "rounds" sets every workload's number of rounds (for a quick look).

#include <windows.h>

#include <psapi.h>

#include <algorithm>
#include <cstdio>
#include <fstream>
#include <functional>
#include <string>
#include <vector>

#include "batch_files.h"
#include "converter_slots.h"
#include "median.h"
#include "native_queue.h"
#include "plain_conversions.h"
#include "win32/handle_count.h"
#include "window/velmora_under_test.h"
#include "window_program.h"

namespace {

constexpr int kAgainRounds = 5;

// The converters' own account of their processor time in the queue's logs
// ("bench: utime=2.578s stime=0.062s rtime=2.727s", which "-benchmark" makes
// each print: under Wine, GetProcessTimes knows little of another process's
// time), summed, in milliseconds.
double ConverterProcessorMs(const std::wstring& logFolder, size_t slots) {
    double seconds = 0;
    for (size_t slot = 0; slot < slots; ++slot) {
        std::ifstream log((logFolder + L"\\queue-" + std::to_wstring(slot) + L".txt").c_str());
        std::string line;
        while (std::getline(log, line, '\n')) {
            const size_t at = line.find("bench: utime=");
            double user = 0, system = 0;
            if (at != std::string::npos &&
                std::sscanf(line.c_str() + at, "bench: utime=%lfs stime=%lfs", &user, &system) == 2)
                seconds += user + system;
        }
    }
    return 1000.0 * seconds;
}

// The machine's limit for converting these files: the time of the slowest
// one converted alone, or the converters' processor time spread over every
// processor, whichever is longer.
struct Limit {
    double slowestAlone = 0;
    double processorPerCore = 0;
    double Ms() const { return std::max(slowestAlone, processorPerCore); }
};

Limit MeasureLimit(const std::wstring& converter, const std::vector<std::wstring>& inputs,
                   size_t running, const std::wstring& logs) {
    Limit limit;
    const Outputs outputs(inputs);
    // Each file alone, the longest of them (the album's songs are alike:
    // the median of three runs of the longest stands for it).
    std::vector<double> alone;
    for (int run = 0; run < 3; ++run) {
        outputs.Delete();
        alone.push_back(RunConversions(converter, {inputs.back()}, logs + L"\\alone.txt"));
    }
    limit.slowestAlone = Median(alone);
    outputs.Delete();
    RunQueue(converter, inputs, running, logs, nullptr, L"-benchmark");
    outputs.Check("the queue that counts processor time");
    SYSTEM_INFO system = {};
    GetNativeSystemInfo(&system);
    limit.processorPerCore =
        ConverterProcessorMs(logs, running) / static_cast<double>(system.dwNumberOfProcessors);
    outputs.Delete();
    return limit;
}

// Velmora's handles and memory once a drop has ended.
struct Sample {
    DWORD handles = 0;
    size_t workingSetKb = 0;
    size_t privateKb = 0;
};

Sample SampleOf(const VelmoraUnderTest& velmora) {
    // The batch's own threads end a moment after the button comes back.
    Sleep(300);
    const PROCESS_MEMORY_COUNTERS memory = MemoryOf(velmora.Process());
    return {CountOpenHandlesOf(velmora.Process()),
            static_cast<size_t>(memory.WorkingSetSize / 1024),
            static_cast<size_t>(memory.PagefileUsage / 1024)};
}

void PrintSample(const char* when, const Sample& sample) {
    std::printf("%s %lu handles, %zu KB working set, %zu KB private", when,
                static_cast<unsigned long>(sample.handles), sample.workingSetKb, sample.privateKb);
}

// The plain queue's milliseconds, and the largest peak working set of one of
// its converters, as it writes them into its result file.
struct QueueRun {
    double milliseconds = -1;
    size_t converterPeakKb = 0;
};

class PlainQueue {
public:
    PlainQueue(std::wstring program, std::wstring converter, size_t running, std::wstring logs)
        : program_(std::move(program)),
          converter_(std::move(converter)),
          running_(running),
          logs_(std::move(logs)) {}

    QueueRun Run(const std::wstring& folder) const {
        const std::wstring result = logs_ + L"\\plain-queue-result.txt";
        DeleteFileW(result.c_str());
        std::wstring commandLine = L"\"" + program_ + L"\" \"" + converter_ + L"\" " +
                                   std::to_wstring(running_) + L" \"" + logs_ + L"\" \"" + folder +
                                   L"\" \"" + result + L"\"";
        STARTUPINFOW startup = {};
        startup.cb = sizeof startup;
        PROCESS_INFORMATION info = {};
        if (!CreateProcessW(program_.c_str(), commandLine.data(), nullptr, nullptr, FALSE, 0,
                            nullptr, nullptr, &startup, &info)) {
            return {};
        }
        WaitForSingleObject(info.hProcess, INFINITE);
        CloseHandle(info.hThread);
        CloseHandle(info.hProcess);
        QueueRun run;
        if (std::FILE* file = _wfopen(result.c_str(), L"r")) {
            if (std::fscanf(file, "%lf %zu", &run.milliseconds, &run.converterPeakKb) != 2)
                run = {};
            std::fclose(file);
        }
        return run;
    }

private:
    std::wstring program_, converter_;
    size_t running_;
    std::wstring logs_;
};

struct Workload {
    const char* name;
    std::wstring folder;
    int rounds;
    bool perFile;
};

struct WorkloadResult {
    std::vector<double> velmora, plain, native, firstConverter, againstPlain, againstNative;
    std::vector<Sample> samples;
    size_t converterPeakKb = 0;
};

void PrintRatio(const char* against, const std::vector<double>& ratios) {
    std::printf("; against the %s: %.3f (rounds %.3f to %.3f)", against, Median(ratios),
                *std::min_element(ratios.begin(), ratios.end()),
                *std::max_element(ratios.begin(), ratios.end()));
}

class LibraryBench {
public:
    LibraryBench(VelmoraUnderTest& velmora, const PlainQueue& plain, NativeQueue& native)
        : velmora_(velmora), plain_(plain), native_(native) {}

    WorkloadResult Run(const Workload& workload) {
        const Outputs outputs(WmaFilesIn(workload.folder));
        WorkloadResult result;
        const std::vector<std::function<void()>> sides = {
            [&] {
                outputs.Delete();
                const DropTimes times = DropFolder(velmora_, workload.folder, true);
                outputs.Check("Velmora");
                if (!times.message.empty())
                    std::printf("Velmora reported: %ls\n", times.message.c_str());
                result.velmora.push_back(times.elapsed);
                result.firstConverter.push_back(times.firstConverter);
                result.samples.push_back(SampleOf(velmora_));
            },
            [&] {
                outputs.Delete();
                const QueueRun run = plain_.Run(workload.folder);
                outputs.Check("the plain queue");
                result.plain.push_back(run.milliseconds);
                result.converterPeakKb = std::max(result.converterPeakKb, run.converterPeakKb);
            },
            [&] {
                outputs.Delete();
                result.native.push_back(native_.Run(workload.folder));
                outputs.Check("the native queue");
            },
        };
        for (int round = 0; round < workload.rounds; ++round) {
            for (size_t turn = 0; turn < sides.size(); ++turn)
                sides[(turn + static_cast<size_t>(round)) % sides.size()]();
        }
        outputs.Delete();
        for (int round = 0; round < workload.rounds; ++round) {
            result.againstPlain.push_back(result.velmora[round] / result.plain[round]);
            result.againstNative.push_back(result.velmora[round] / result.native[round]);
        }
        Print(workload, result);
        return result;
    }

private:
    static void Print(const Workload& workload, const WorkloadResult& result) {
        const double files = static_cast<double>(WmaFilesIn(workload.folder).size());
        const double divisor = workload.perFile ? files : 1;
        const char* unit = workload.perFile ? "ms a file" : "ms";
        std::printf(
            "%s: Velmora %.1f %s (the drop until the button is back), the plain Wine "
            "queue %.1f, the native queue %.1f",
            workload.name, Median(result.velmora) / divisor, unit, Median(result.plain) / divisor,
            Median(result.native) / divisor);
        PrintRatio("plain queue", result.againstPlain);
        PrintRatio("native queue", result.againstNative);
        std::printf("; the first converter %.0f ms after the drop (medians of %d rounds)\n",
                    Median(result.firstConverter), workload.rounds);
    }

    VelmoraUnderTest& velmora_;
    const PlainQueue& plain_;
    NativeQueue& native_;
};

// The folder listed once, as a program that only lists it would: the
// yardstick for a drop of a folder whose files are all converted.
double ListingMs(const std::wstring& folder) {
    std::vector<double> times;
    for (int run = 0; run < 5; ++run) {
        const double start = NowMilliseconds();
        WIN32_FIND_DATAW found;
        size_t entries = 0;
        const HANDLE search =
            FindFirstFileExW((folder + L"\\*").c_str(), FindExInfoBasic, &found,
                             FindExSearchNameMatch, nullptr, FIND_FIRST_EX_LARGE_FETCH);
        if (search != INVALID_HANDLE_VALUE) {
            do {
                ++entries;
            } while (FindNextFileW(search, &found));
            FindClose(search);
        }
        times.push_back(NowMilliseconds() - start);
    }
    return Median(times);
}

}  // namespace

int wmain(int argc, wchar_t** argv) {
    // Each figure shows as soon as it is measured: the whole run takes a while.
    std::setvbuf(stdout, nullptr, _IONBF, 0);
    if (argc != 8 && argc != 9) {
        std::fprintf(stderr, "usage: see the comment at the top of library_bench.cpp\n");
        return 2;
    }
    const std::wstring installation = argv[1], plainProgram = argv[2], requests = argv[3];
    const std::wstring album = argv[4], shortFiles = argv[5], thousand = argv[6],
                       fiveThousand = argv[7];
    const int rounds = argc == 9 ? _wtoi(argv[8]) : 0;
    const auto roundsOr = [rounds](int usual) { return rounds > 0 ? rounds : usual; };
    const std::wstring converter = installation + L"\\ffmpeg.exe";
    const std::wstring logs = installation;
    SYSTEM_INFO system = {};
    GetNativeSystemInfo(&system);
    const size_t running = ConverterSlots::OfThisMachine().Count();
    std::printf(
        "%lu logical processors; Velmora, the plain Wine queue and the native queue "
        "each run %zu converters at once\n",
        static_cast<unsigned long>(system.dwNumberOfProcessors), running);

    // The album one file after the other, and the machine's limit for it.
    const std::vector<std::wstring> songs = WmaFilesIn(album);
    const Outputs songOutputs(songs);
    songOutputs.Delete();
    const double oneAtATime = RunConversions(converter, songs, logs + L"\\one-at-a-time.txt");
    songOutputs.Check("one at a time");
    songOutputs.Delete();
    const Limit limit = MeasureLimit(converter, songs, std::min(running, songs.size()), logs);

    const PlainQueue plain(plainProgram, converter, running, logs);
    NativeQueue native(requests);
    VelmoraUnderTest velmora(installation + L"\\Velmora.exe");
    Sleep(1000);
    const Sample idle = SampleOf(velmora);
    LibraryBench bench(velmora, plain, native);

    const WorkloadResult albumResult =
        bench.Run({"album of 12 three-minute songs", album, roundsOr(5), false});
    std::printf(
        "the album one file after the other %.0f ms: Velmora's speed-up %.2fx; the album's limit "
        "on this machine: the slowest file alone %.0f ms, the converters' processor time over "
        "%lu processors %.0f ms; Velmora / limit %.3f, the plain queue / limit %.3f\n",
        oneAtATime, oneAtATime / Median(albumResult.velmora), limit.slowestAlone,
        static_cast<unsigned long>(system.dwNumberOfProcessors), limit.processorPerCore,
        Median(albumResult.velmora) / limit.Ms(), Median(albumResult.plain) / limit.Ms());
    const WorkloadResult shortResult =
        bench.Run({"200 ten-second files", shortFiles, roundsOr(5), true});
    const WorkloadResult thousandResult =
        bench.Run({"1,000 one-second files", thousand, roundsOr(5), true});

    // The 1,000 files once more through Velmora, then their folder dropped
    // again and again: every MP3 is Velmora's and current, so no converter
    // runs.
    const Outputs thousandOutputs(WmaFilesIn(thousand));
    thousandOutputs.Delete();
    DropFolder(velmora, thousand, false);
    thousandOutputs.Check("Velmora");
    std::vector<double> again;
    std::wstring againMessage;
    std::vector<Sample> againSamples;
    for (int round = 0; round < roundsOr(kAgainRounds); ++round) {
        const DropTimes times = DropFolder(velmora, thousand, false, 3000);
        again.push_back(times.elapsed);
        againMessage = times.message;
        againSamples.push_back(SampleOf(velmora));
    }
    std::printf(
        "the converted 1,000-file folder dropped again: %.0f ms (rounds %.0f to %.0f; median of "
        "%zu), Velmora said \"%ls\"; listing the folder alone: %.1f ms\n",
        Median(again), *std::min_element(again.begin(), again.end()),
        *std::max_element(again.begin(), again.end()), again.size(), againMessage.c_str(),
        ListingMs(thousand));
    thousandOutputs.Delete();

    const WorkloadResult fiveThousandResult =
        bench.Run({"5,000 one-second files", fiveThousand, roundsOr(3), true});

    std::printf("memory: a converter's peak working set %zu KB; Velmora's peak %zu KB\n",
                std::max({albumResult.converterPeakKb, shortResult.converterPeakKb,
                          thousandResult.converterPeakKb, fiveThousandResult.converterPeakKb}),
                static_cast<size_t>(MemoryOf(velmora.Process()).PeakWorkingSetSize / 1024));
    std::printf("Velmora's handles and memory:");
    PrintSample(" idle before the first drop:", idle);
    const std::vector<std::pair<const char*, const std::vector<Sample>*>> series = {
        {"the album", &albumResult.samples},
        {"the 200 files", &shortResult.samples},
        {"the 1,000 files", &thousandResult.samples},
        {"the 1,000 dropped again", &againSamples},
        {"the 5,000 files", &fiveThousandResult.samples}};
    for (const auto& [name, samples] : series) {
        std::printf("; after %s, first drop:", name);
        PrintSample("", samples->front());
        std::printf(", last drop:");
        PrintSample("", samples->back());
    }
    std::printf("\n");
    return 0;
}
