// A batch through the window against a plain program, printed in one run.
//
//   velmora_batch_bench <folder with Velmora.exe and the real converter>
//                       <folder of WMA files> <plain_batch program>
//
// Paths are Windows paths. Velmora converts the whole folder, dropped on its
// window. The plain program runs the same converter command lines one after
// the other, started hidden as Velmora starts them, each one's text into a
// file, and waits for each: once here, in this console program, whose console
// each converter inherits, and once in plain_batch, a program without a
// console as Velmora is one. The MP3s are deleted before every run of every
// side, so none has an old MP3 to set aside or replace. After one run of
// Velmora that is not counted, the sides run in rounds whose order rotates,
// and the medians are quoted.

#include <windows.h>

#include <algorithm>
#include <cstdio>
#include <functional>
#include <string>
#include <vector>

#include "window/velmora_under_test.h"
#include "batch_files.h"
#include "median.h"
#include "plain_conversions.h"
#include "window_program.h"

namespace {

constexpr int kRounds = 9;

double RunPlainHere(const std::wstring& converter, const std::vector<std::wstring>& inputs,
                    const std::wstring& logFile, const Outputs& outputs) {
    outputs.Delete();
    const double elapsed = RunConversions(converter, inputs, logFile);
    outputs.Check("the plain program");
    return elapsed;
}

// The milliseconds plain_batch took, as it says in its exit code.
double RunPlainWithoutConsole(const std::wstring& plainBatch, const std::wstring& converter,
                              const std::vector<std::wstring>& inputs, const std::wstring& logFile,
                              const Outputs& outputs) {
    outputs.Delete();
    std::wstring commandLine =
        L"\"" + plainBatch + L"\" \"" + converter + L"\" \"" + logFile + L"\"";
    for (const std::wstring& input : inputs) commandLine += L" \"" + input + L"\"";
    STARTUPINFOW startup = {};
    startup.cb = sizeof startup;
    PROCESS_INFORMATION info = {};
    DWORD milliseconds = 0;
    if (CreateProcessW(plainBatch.c_str(), commandLine.data(), nullptr, nullptr, FALSE, 0, nullptr,
                       nullptr, &startup, &info)) {
        WaitForSingleObject(info.hProcess, INFINITE);
        GetExitCodeProcess(info.hProcess, &milliseconds);
        CloseHandle(info.hThread);
        CloseHandle(info.hProcess);
    }
    outputs.Check("plain_batch");
    return static_cast<double>(milliseconds);
}

}  // namespace

int wmain(int argc, wchar_t** argv) {
    if (argc != 4) {
        std::fprintf(stderr, "usage: see the comment at the top of batch_bench.cpp\n");
        return 2;
    }
    const std::wstring installation = argv[1], folder = argv[2], plainBatch = argv[3];
    const std::vector<std::wstring> inputs = WmaFilesIn(folder);
    const Outputs outputs(inputs);
    const std::wstring converter = installation + L"\\ffmpeg.exe";
    const std::wstring logFile = folder + L"\\..\\batch-log.txt";

    VelmoraUnderTest velmora(installation + L"\\Velmora.exe");
    const std::vector<std::function<double()>> sides = {
        [&] { return RunVelmoraOnFolder(velmora, folder, outputs); },
        [&] { return RunPlainHere(converter, inputs, logFile, outputs); },
        [&] { return RunPlainWithoutConsole(plainBatch, converter, inputs, logFile, outputs); },
    };
    sides[0]();
    std::vector<std::vector<double>> times(sides.size());
    for (int round = 0; round < kRounds; ++round) {
        for (size_t i = 0; i < sides.size(); ++i) {
            const size_t side = (static_cast<size_t>(round) + i) % sides.size();
            times[side].push_back(sides[side]());
        }
    }
    const double withVelmora = Median(times[0]), plain = Median(times[1]),
                 withoutConsole = Median(times[2]);
    std::vector<double> roundRatios;
    for (int round = 0; round < kRounds; ++round)
        roundRatios.push_back(times[0][round] / times[1][round]);
    const double files = static_cast<double>(inputs.size());
    std::printf(
        "batch of %zu WMA files, real converter: Velmora with the folder dropped on its window "
        "%.0f ms, plain program running the same command lines %.0f ms, ratio %.3f, %.0f ms more "
        "a file (medians of %d rounds, the MP3s deleted before each run; the rounds' own ratios: "
        "median %.3f, %.3f to %.3f)\n",
        inputs.size(), withVelmora, plain, withVelmora / plain, (withVelmora - plain) / files,
        kRounds, Median(roundRatios), *std::min_element(roundRatios.begin(), roundRatios.end()),
        *std::max_element(roundRatios.begin(), roundRatios.end()));
    std::printf(
        "the plain program without a console, as Velmora is: %.0f ms (%.0f ms more a file than "
        "with one), Velmora against it %.3f\n",
        withoutConsole, (withoutConsole - plain) / files, withVelmora / withoutConsole);
    return 0;
}
