#include "batch_files.h"

#include <windows.h>

#include <algorithm>
#include <cstdio>

#include "../tests/window/velmora_under_test.h"
#include "conversion_request.h"
#include "file_system_names.h"
#include "window_program.h"

namespace {

constexpr DWORD kBatchTimeoutMs = 1800000;

}  // namespace

std::vector<std::wstring> WmaFilesIn(const std::wstring& folder) {
    std::vector<std::wstring> files;
    WIN32_FIND_DATAW found;
    const HANDLE search = FindFirstFileW((folder + L"\\*.wma").c_str(), &found);
    if (search != INVALID_HANDLE_VALUE) {
        do {
            files.push_back(folder + L"\\" + found.cFileName);
        } while (FindNextFileW(search, &found));
        FindClose(search);
    }
    std::sort(files.begin(), files.end());
    return files;
}

Outputs::Outputs(const std::vector<std::wstring>& inputs) {
    for (const std::wstring& input : inputs)
        paths_.push_back(MakeOutputFileName(input, SameFileSystemName));
}

void Outputs::Delete() const {
    for (const std::wstring& path : paths_) DeleteFileW(path.c_str());
}

void Outputs::Check(const char* side) const {
    if (!AllThere()) std::printf("%s made %zu of the %zu MP3s\n", side, Count(), paths_.size());
}

size_t Outputs::Count() const {
    return static_cast<size_t>(
        std::count_if(paths_.begin(), paths_.end(), [](const std::wstring& path) {
            return GetFileAttributesW(path.c_str()) != INVALID_FILE_ATTRIBUTES;
        }));
}

double Median(std::vector<double> values) {
    std::sort(values.begin(), values.end());
    return values[values.size() / 2];
}

double RunVelmoraOnFolder(VelmoraUnderTest& velmora, const std::wstring& folder,
                          const Outputs& outputs) {
    outputs.Delete();
    const double start = NowMilliseconds();
    velmora.Drop({folder});
    bool started = false;
    WaitUntil(
        [&] {
            if (!velmora.ButtonEnabled()) {
                started = true;
                return false;
            }
            return started && outputs.AllThere();
        },
        kBatchTimeoutMs);
    const double elapsed = NowMilliseconds() - start;
    outputs.Check("Velmora");
    if (const HWND box = velmora.FindMessageBox(300)) {
        std::printf("Velmora reported: %ls\n", VelmoraUnderTest::Read(box).text.c_str());
        VelmoraUnderTest::Dismiss(box);
    }
    return elapsed;
}
