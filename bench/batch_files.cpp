/*
 * Keeps the MP3 paths a batch should produce and times one Velmora run against them. The paths are
 * derived once from the inputs, and RunVelmoraOnFolder deletes those files before its clock
 * starts, because leftovers of an earlier run would satisfy AllThere.
 */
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

double RunVelmoraOnFolder(VelmoraUnderTest& velmora, const std::wstring& folder,
                          const Outputs& outputs) {
    outputs.Delete();
    const double start = NowMilliseconds();
    velmora.Drop({folder});
    bool started = false;
    WaitUntil(
        [&] {
            // The button may still be enabled just after the drop, so an enabled button means the
            // end only once it has been seen disabled.
            if (!velmora.ButtonEnabled()) {
                started = true;
                return false;
            }
            return started && outputs.AllThere();
        },
        kBatchTimeoutMs);
    // Taken before Check and the message box search, so that neither adds to the measured time.
    const double elapsed = NowMilliseconds() - start;
    outputs.Check("Velmora");
    if (const HWND box = velmora.FindMessageBox(300)) {
        std::printf("Velmora reported: %ls\n", VelmoraUnderTest::Read(box).text.c_str());
        VelmoraUnderTest::Dismiss(box);
    }
    return elapsed;
}
