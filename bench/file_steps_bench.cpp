// What the file steps of one file's road cost, apart from its converter: the
// input's header read, the old MP3 checked, the file of ours made beside it,
// then, once the "converter" (here: this program, writing a real MP3 into
// that file through a handle of its own) has ended, our file opened again,
// the MP3's frames read back, and the rename over the old MP3.
//
//   velmora_file_steps_bench <folder of WMA files> <an MP3 to write>
//
// Each WMA gets an old MP3 beside it first. Prints the median and the 90th
// percentile per file, in milliseconds.

#include <windows.h>

#include <algorithm>
#include <cstdio>
#include <fstream>
#include <sstream>
#include <string>
#include <vector>

#include "conversion_request.h"
#include "file_system_names.h"
#include "input_file.h"
#include "long_path.h"
#include "mp3_length.h"
#include "output_file.h"
#include "path_text.h"
#include "scoped_handle.h"

namespace {

double NowMs() {
    LARGE_INTEGER counter, frequency;
    QueryPerformanceCounter(&counter);
    QueryPerformanceFrequency(&frequency);
    return 1000.0 * static_cast<double>(counter.QuadPart) / static_cast<double>(frequency.QuadPart);
}

std::string ReadAll(const std::wstring& path) {
    std::ifstream file(path.c_str(), std::ios::binary);
    std::ostringstream bytes;
    bytes << file.rdbuf();
    return bytes.str();
}

// As the converter writes its output: opened anew, truncated, written, closed.
void WriteAsTheConverter(const std::wstring& path, const std::string& mp3) {
    const ScopedHandle file(CreateFileW(path.c_str(), GENERIC_WRITE,
                                        FILE_SHARE_READ | FILE_SHARE_WRITE, nullptr, CREATE_ALWAYS,
                                        FILE_ATTRIBUTE_NORMAL, nullptr));
    DWORD written = 0;
    WriteFile(file.Get(), mp3.data(), static_cast<DWORD>(mp3.size()), &written, nullptr);
}

}  // namespace

int wmain(int argc, wchar_t** argv) {
    if (argc != 3) {
        std::fprintf(stderr, "usage: velmora_file_steps_bench <folder of WMA files> <an MP3>\n");
        return 2;
    }
    const std::wstring folder = argv[1];
    const std::string mp3 = ReadAll(argv[2]);
    std::vector<std::wstring> inputs;
    WIN32_FIND_DATAW found;
    const HANDLE search = FindFirstFileW(JoinPath(folder, L"*.wma").c_str(), &found);
    if (search == INVALID_HANDLE_VALUE) return 1;
    do inputs.push_back(JoinPath(folder, found.cFileName));
    while (FindNextFileW(search, &found));
    FindClose(search);

    std::vector<double> costs;
    for (const std::wstring& input : inputs) {
        const std::wstring callPath = PathForFileCalls(input);
        const std::wstring output = MakeOutputFileName(callPath, SameFileSystemName);
        std::ofstream(output.c_str(), std::ios::binary) << "the old MP3";

        const double start = NowMs();
        const InputFacts facts = ReadInputFile(callPath);
        OwnOutputFile own(output);
        const double made = NowMs();
        WriteAsTheConverter(own.Path(), mp3);
        const double written = NowMs();
        const auto length = Mp3FileLengthMs(HandleBytes(own.Reopen()));
        own.PutInPlace();
        const double end = NowMs();
        if (!length || facts.size == 0) std::fprintf(stderr, "a step failed\n");
        costs.push_back((made - start) + (end - written));
    }
    std::sort(costs.begin(), costs.end());
    const auto at = [&](double share) {
        return costs[std::min(costs.size() - 1, static_cast<size_t>(share * costs.size()))];
    };
    std::printf(
        "file steps of one file's road (header, checks, our file, reopen, frames, rename), "
        "%zu files: median %.2f ms, 90th percentile %.2f ms\n",
        costs.size(), at(0.5), at(0.9));
    return 0;
}
