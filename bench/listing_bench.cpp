// What a drop of one large folder costs: a folder of N files collected as
// the window collects a drop, looked at for what is converted already, and
// converted; then dropped again, converted already. Printed for each N, so
// that the cost per file at 100, 1,000 and 5,000 files can be set side by
// side, with the time from the drop until the first converter was made. Then
// a folder of 1,000 files converted with one, two and three threads starting
// the converters, in rotating rounds.
//
//   velmora_listing_bench <work folder> <fake converter> [<real converter> <one-second WMA>]
//
// Paths are Windows paths. The fake converter (tests/fake_converter) writes
// a one-second MP3 at once, so that what is measured is Velmora's own work per
// file: the listing, the look at each MP3, the file steps and the starts.
// With a real converter and a WMA, the starting threads again on 1,000
// copies of it. The drop runs in this program, as the window runs it
// (collect, each file once, the batch of the drop), the converter found on
// the search path.

#include <windows.h>

#include <algorithm>
#include <cstdio>
#include <fstream>
#include <functional>
#include <string>
#include <vector>

#include "batch/window_drop.h"
#include "batch_conversion.h"
#include "converter_slots.h"
#include "median.h"
#include "quiet_display.h"
#include "text_encoding.h"
#include "win32/fake_wma.h"

namespace {

constexpr int kRounds = 3;

double NowMs() {
    LARGE_INTEGER counter, frequency;
    QueryPerformanceCounter(&counter);
    QueryPerformanceFrequency(&frequency);
    return 1000.0 * static_cast<double>(counter.QuadPart) / static_cast<double>(frequency.QuadPart);
}

std::uint64_t NowTicks() {
    FILETIME now;
    GetSystemTimePreciseAsFileTime(&now);
    return static_cast<std::uint64_t>(now.dwHighDateTime) << 32 | now.dwLowDateTime;
}

void WriteFile(const std::wstring& path, const std::string& bytes) {
    std::ofstream(path.c_str(), std::ios::binary) << bytes;
}

void CopyInto(const std::wstring& from, const std::wstring& to) {
    CopyFileW(from.c_str(), to.c_str(), FALSE);
}

std::wstring Numbered(size_t number) {
    wchar_t name[32];
    swprintf(name, 32, L"one %04zu.wma", number);
    return name;
}

// Deletes the folder's files whose names end so.
void DeleteEnding(const std::wstring& folder, const std::wstring& ending) {
    WIN32_FIND_DATAW found;
    const HANDLE search = FindFirstFileW((folder + L"\\*" + ending).c_str(), &found);
    if (search == INVALID_HANDLE_VALUE) return;
    do DeleteFileW((folder + L"\\" + found.cFileName).c_str());
    while (FindNextFileW(search, &found));
    FindClose(search);
}

// The folder dropped as the window takes a drop: collected, each file once,
// the batch of the drop. Gives how many files came out whole, and how many
// were left alone as converted already.
struct DropResult {
    size_t whole = 0;
    size_t skipped = 0;
};
DropResult DropFolder(const std::wstring& folder, const ConverterSlots& slots) {
    QuietDisplay display;
    const BatchResult result = DropAsTheWindowDoes({folder}, display, slots);
    DropResult counted;
    for (const FileOutcome& file : result.files) {
        if (file.kind == FileOutcome::Kind::Whole) ++counted.whole;
        if (file.kind == FileOutcome::Kind::Skipped) ++counted.skipped;
    }
    return counted;
}

struct Figures {
    double perFileMs = 0;
    double firstStartMs = 0;
    double againMs = 0;
};

// Rounds of the folder converted from nothing, its first converter's making
// timed from its script's mark, then dropped again.
Figures Measure(const std::wstring& folder, size_t count, const std::wstring& marks,
                const ConverterSlots& slots) {
    std::vector<double> perFile, firstStart, again;
    for (int round = 0; round < kRounds; ++round) {
        DeleteEnding(folder, L".mp3");
        DeleteEnding(marks, L".start");
        DeleteEnding(marks, L".running");
        const std::uint64_t droppedAt = NowTicks();
        const double start = NowMs();
        const DropResult first = DropFolder(folder, slots);
        perFile.push_back((NowMs() - start) / static_cast<double>(count));
        if (first.whole != count) std::printf("  %zu of %zu came out whole\n", first.whole, count);
        std::uint64_t made = 0;
        std::ifstream((marks + L"\\" + Numbered(1) + L".start").c_str()) >> made;
        firstStart.push_back(made > droppedAt ? static_cast<double>(made - droppedAt) / 1e4 : -1);
        const double againStart = NowMs();
        const DropResult second = DropFolder(folder, slots);
        again.push_back(NowMs() - againStart);
        if (second.skipped != count)
            std::printf("  dropped again: %zu of %zu left alone\n", second.skipped, count);
    }
    return {Median(perFile), Median(firstStart), Median(again)};
}

// A folder of 1,000 files converted with one, two and three threads
// starting the converters, in rotating rounds; the medians a file.
void MeasureStarters(const std::wstring& folder, const ConverterSlots& slots, const char* label,
                     const std::function<void(const std::wstring&)>& makeWma) {
    constexpr size_t kCount = 1000;
    constexpr size_t kMostStarters = 3;
    CreateDirectoryW(folder.c_str(), nullptr);
    for (size_t i = 1; i <= kCount; ++i) makeWma(folder + L"\\" + Numbered(i));
    std::vector<std::vector<double>> perFile(kMostStarters);
    for (int round = 0; round < kRounds; ++round) {
        for (size_t turn = 0; turn < kMostStarters; ++turn) {
            const size_t starters = (static_cast<size_t>(round) + turn) % kMostStarters + 1;
            DeleteEnding(folder, L".mp3");
            const double start = NowMs();
            const DropResult converted = DropFolder(folder, slots.WithStarters(starters));
            perFile[starters - 1].push_back((NowMs() - start) / static_cast<double>(kCount));
            if (converted.whole != kCount)
                std::printf("  %zu of %zu came out whole\n", converted.whole, kCount);
        }
    }
    std::printf(
        "%zu one-second files, %s converter, %zu at once, ms a file with 1, 2, 3 threads "
        "starting converters:",
        kCount, label, slots.Count());
    for (size_t starters = 1; starters <= kMostStarters; ++starters)
        std::printf(" %.2f", Median(perFile[starters - 1]));
    std::printf(" (medians of %d rotating rounds)\n", kRounds);
    std::fflush(stdout);
}

}  // namespace

int wmain(int argc, wchar_t** argv) {
    if (argc != 3 && argc != 5) {
        std::fprintf(stderr, "usage: see the comment at the top of listing_bench.cpp\n");
        return 2;
    }
    const std::wstring work = argv[1];
    const std::wstring converters = work + L"\\converter";
    CreateDirectoryW(work.c_str(), nullptr);
    CreateDirectoryW(converters.c_str(), nullptr);
    CopyInto(argv[2], converters + L"\\ffmpeg.exe");
    SetEnvironmentVariableW(L"PATH", converters.c_str());
    const ConverterSlots slots = ConverterSlots::OfThisMachine();

    const std::wstring marks = work + L"\\marks";
    CreateDirectoryW(marks.c_str(), nullptr);
    for (const size_t count : {100u, 1000u, 5000u}) {
        const std::wstring folder = work + L"\\" + std::to_wstring(count) + L" files";
        CreateDirectoryW(folder.c_str(), nullptr);
        for (size_t i = 1; i <= count; ++i) {
            const std::string enter = i == 1 ? "enter " + WideToUtf8(marks) + "\n" : "";
            WriteFile(folder + L"\\" + Numbered(i), FakeWma(enter + "mp3 1\n"));
        }
        const Figures figures = Measure(folder, count, marks, slots);
        std::printf(
            "%zu files in one folder, fake converter, %zu at once: %.2f ms a file, the first "
            "converter made %.0f ms after the drop; dropped again, converted: %.0f ms, %.3f ms a "
            "file (medians of %d rounds)\n",
            count, slots.Count(), figures.perFileMs, figures.firstStartMs, figures.againMs,
            figures.againMs / static_cast<double>(count), kRounds);
        std::fflush(stdout);
    }

    MeasureStarters(work + L"\\starters", slots, "fake",
                    [](const std::wstring& wma) { WriteFile(wma, FakeWma("mp3 1\n")); });
    if (argc == 5) {
        CopyInto(argv[3], converters + L"\\ffmpeg.exe");
        const std::wstring oneSecond = argv[4];
        MeasureStarters(work + L"\\real starters", slots, "real",
                        [&oneSecond](const std::wstring& wma) { CopyInto(oneSecond, wma); });
    }
    return 0;
}
