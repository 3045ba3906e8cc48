// A library through Velmora: several converters at once, against plain
// programs running the same command lines, printed in one run.
//
//   velmora_library_bench <folder with Velmora.exe and the converter>
//                         <album folder> <folder of short files> <folder of 1-second files>
//
// Paths are Windows paths. The album (three-minute songs) and the folder of
// short files are each dropped on Velmora's window, and run by a plain
// program that keeps as many converters going from a queue as Velmora does;
// the album also one file after the other, for the speed-up, and against
// the machine's limit for it: the slowest file converted alone, or the
// converters' processor time over every processor, whichever is longer. The
// sides take turns, their order alternating, and the medians are quoted; the
// MP3s are deleted before every run. The plain queue runs only the
// converters: no file steps, no tag. The folder of 1-second files is
// converted once by the batch code itself, in this program, which counts its
// own handles and working set at the 100th file, the 100th before the last
// and the last (Wine cannot count another process's handles), and once by
// the plain queue.

#include <windows.h>

#include <psapi.h>

#include <algorithm>
#include <cstdio>
#include <fstream>
#include <functional>
#include <string>
#include <vector>

#include "../tests/win32/handle_count.h"
#include "../tests/window/velmora_under_test.h"
#include "batch_conversion.h"
#include "batch_files.h"
#include "converter_slots.h"
#include "median.h"
#include "plain_conversions.h"
#include "window_program.h"

namespace {

constexpr int kRounds = 3;

struct Comparison {
    double velmora = 0;
    double queue = 0;
    size_t converterPeakBytes = 0;
};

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
    return limit;
}

// Velmora and the plain queue on the same folder, in turns.
Comparison Compare(VelmoraUnderTest& velmora, const std::wstring& folder,
                   const std::wstring& converter, size_t running, const std::wstring& logs) {
    const std::vector<std::wstring> inputs = WmaFilesIn(folder);
    const Outputs outputs(inputs);
    Comparison result;
    const std::vector<std::function<double()>> sides = {
        [&] { return RunVelmoraOnFolder(velmora, folder, outputs); },
        [&] {
            outputs.Delete();
            const double elapsed =
                RunQueue(converter, inputs, running, logs, &result.converterPeakBytes);
            outputs.Check("the plain queue");
            return elapsed;
        },
    };
    std::vector<std::vector<double>> times(sides.size());
    for (int round = 0; round < kRounds; ++round) {
        for (size_t i = 0; i < sides.size(); ++i) {
            const size_t side = (static_cast<size_t>(round) + i) % sides.size();
            times[side].push_back(sides[side]());
        }
    }
    result.velmora = Median(times[0]);
    result.queue = Median(times[1]);
    return result;
}

// The batch code's display, sampling this process as files finish.
class SamplingDisplay : public BatchDisplay {
public:
    struct Sample {
        int finished = 0;
        DWORD handles = 0;
        size_t workingSetKb = 0;
    };
    std::vector<Sample> samples;

    void SetProgressMax(int) override {}
    void SetProgressPosition(int) override {}
    void ProcessMessages() override {
        MSG message;
        while (PeekMessageW(&message, nullptr, 0, 0, PM_REMOVE)) DispatchMessageW(&message);
    }
    void SetBusyCursor(bool) override {}
    void ShowBatchProgress(std::uint64_t, std::uint64_t, bool) override {}
    bool NoFurtherFile() const override { return false; }
    // Sampled at the 100th file and at the 100th before the last, with as
    // many converters running each time, and once the last has finished.
    void ShowFinishedFiles(int finished, int count, const std::string&) override {
        const int marks[] = {100, count - 100, count};
        if (nextMark_ < 3 && finished >= marks[nextMark_]) {
            ++nextMark_;
            PROCESS_MEMORY_COUNTERS memory = MemoryOf(GetCurrentProcess());
            samples.push_back({finished, CountOpenHandles(), memory.WorkingSetSize / 1024});
        }
    }

private:
    int nextMark_ = 0;
};

}  // namespace

int wmain(int argc, wchar_t** argv) {
    if (argc != 5) {
        std::fprintf(stderr, "usage: see the comment at the top of library_bench.cpp\n");
        return 2;
    }
    const std::wstring installation = argv[1], album = argv[2], shortFiles = argv[3],
                       oneSecondFiles = argv[4];
    const std::wstring converter = installation + L"\\ffmpeg.exe";
    const std::wstring logs = installation;
    SYSTEM_INFO system = {};
    GetNativeSystemInfo(&system);
    const size_t running = ConverterSlots::OfThisMachine().Count();

    // The album: one file after the other, then Velmora and the queue.
    const std::vector<std::wstring> songs = WmaFilesIn(album);
    const Outputs songOutputs(songs);
    songOutputs.Delete();
    const double oneAtATime = RunConversions(converter, songs, logs + L"\\one-at-a-time.txt");
    songOutputs.Check("one at a time");
    const size_t albumRunning = std::min(running, songs.size());
    Comparison albumRun, shortRun;
    size_t velmoraPeakKb = 0;
    {
        VelmoraUnderTest velmora(installation + L"\\Velmora.exe");
        albumRun = Compare(velmora, album, converter, albumRunning, logs);
        shortRun = Compare(velmora, shortFiles, converter, running, logs);
        velmoraPeakKb = MemoryOf(velmora.Process()).PeakWorkingSetSize / 1024;
    }
    const Limit limit = MeasureLimit(converter, songs, albumRunning, logs);
    std::printf(
        "album of %zu three-minute WMA songs, %lu logical processors, %zu converters at once: "
        "Velmora with the folder dropped %.0f ms, a plain queue keeping %zu running %.0f ms, "
        "ratio %.3f; one after the other %.0f ms, Velmora's speed-up %.2fx (medians of %d "
        "rounds)\n",
        songs.size(), static_cast<unsigned long>(system.dwNumberOfProcessors), albumRunning,
        albumRun.velmora, albumRunning, albumRun.queue, albumRun.velmora / albumRun.queue,
        oneAtATime, oneAtATime / albumRun.velmora, kRounds);
    std::printf(
        "the album's limit on this machine: the slowest file alone %.0f ms, the converters' "
        "processor time over %lu processors %.0f ms; Velmora / limit %.3f, the plain queue / "
        "limit %.3f\n",
        limit.slowestAlone, static_cast<unsigned long>(system.dwNumberOfProcessors),
        limit.processorPerCore, albumRun.velmora / limit.Ms(), albumRun.queue / limit.Ms());
    const size_t shortCount = WmaFilesIn(shortFiles).size();
    std::printf(
        "%zu ten-second WMA files: Velmora %.0f ms, the plain queue keeping %zu running %.0f ms, "
        "ratio %.3f\n",
        shortCount, shortRun.velmora, running, shortRun.queue, shortRun.velmora / shortRun.queue);
    const size_t converterPeak = std::max(albumRun.converterPeakBytes, shortRun.converterPeakBytes);
    std::printf(
        "memory: a converter's peak working set %zu KB; Velmora's peak over both batches %zu KB\n",
        converterPeak / 1024, velmoraPeakKb);

    // A thousand one-second files through the batch code, which finds the
    // converter on the search path.
    SetEnvironmentVariableW(L"PATH", installation.c_str());
    const std::vector<std::wstring> many = WmaFilesIn(oneSecondFiles);
    const Outputs manyOutputs(many);
    manyOutputs.Delete();
    SamplingDisplay display;
    const double start = NowMilliseconds();
    const BatchResult result = ConvertBatch(many, display);
    const double elapsed = NowMilliseconds() - start;
    manyOutputs.Check("the batch code");
    // The same folder dropped again: every MP3 already what converting would
    // make, so no converter runs, and the report says so in one line.
    SamplingDisplay againDisplay;
    const double againStart = NowMilliseconds();
    const BatchResult again = ConvertBatch(many, againDisplay, ConverterSlots::OfThisMachine(),
                                           std::vector<bool>(many.size(), true));
    const double againElapsed = NowMilliseconds() - againStart;
    const size_t skipped = static_cast<size_t>(std::count_if(
        again.files.begin(), again.files.end(),
        [](const FileOutcome& file) { return file.kind == FileOutcome::Kind::Skipped; }));
    const BatchReport againReport = MakeBatchReport(again.files, LeftOutOfDrop{});
    manyOutputs.Delete();
    const double queued = RunQueue(converter, many, running, logs, nullptr);
    manyOutputs.Check("the plain queue");
    std::printf(
        "%zu one-second files in one batch: %.0f ms, %.1f ms a file; the plain queue "
        "%.0f ms, %.1f ms a file; ratio %.3f;",
        result.files.size(), elapsed, elapsed / static_cast<double>(many.size()), queued,
        queued / static_cast<double>(many.size()), elapsed / queued);
    for (const SamplingDisplay::Sample& sample : display.samples)
        std::printf(" at file %d: %lu handles, %zu KB working set;", sample.finished,
                    static_cast<unsigned long>(sample.handles), sample.workingSetKb);
    std::printf("\n");
    std::printf(
        "the same folder dropped again: %.0f ms, %zu of %zu files left alone; its report: "
        "%zu line(s) after \"%s\"\n",
        againElapsed, skipped, many.size(), againReport.lines.size(), againReport.summary.c_str());
    return 0;
}
