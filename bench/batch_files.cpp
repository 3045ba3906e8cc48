/*
 * Times a batch by dropping a folder on the window and polling every few milliseconds until its
 * button has gone disabled and come back enabled. A run deletes the old MP3s, drops the folder,
 * then counts which output paths exist. The paths are worked out once, in the constructor, so
 * deletion and count look at the same set.
 */
#include "batch_files.h"

#include <windows.h>

#include <tlhelp32.h>

#include <algorithm>
#include <cstdio>

#include "conversion_request.h"
#include "file_system_names.h"
#include "scoped_handle.h"
#include "window/velmora_under_test.h"
#include "window_program.h"

namespace {

constexpr ULONGLONG kBatchTimeoutMs = 1800000;

// Whether the process has started a converter that is still there.
bool HasConverterChild(DWORD parent) {
    const ScopedHandle snapshot(CreateToolhelp32Snapshot(TH32CS_SNAPPROCESS, 0));
    if (!snapshot) return false;
    PROCESSENTRY32W entry = {};
    // Process32FirstW fails unless the size is set beforehand.
    entry.dwSize = sizeof entry;
    for (BOOL more = Process32FirstW(snapshot.Get(), &entry); more;
         more = Process32NextW(snapshot.Get(), &entry)) {
        if (entry.th32ParentProcessID == parent && _wcsicmp(entry.szExeFile, L"ffmpeg.exe") == 0)
            return true;
    }
    return false;
}

}  // namespace

Outputs::Outputs(const std::vector<std::wstring>& inputs) {
    for (const std::wstring& input : inputs)
        paths_.push_back(MakeOutputFileName(input, SameFileSystemName));
}

void Outputs::Delete() const {
    // A path with no file just makes DeleteFileW fail, which is ignored.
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

DropTimes DropFolder(VelmoraUnderTest& velmora, const std::wstring& folder, bool watchConverters,
                     unsigned long boxWaitMs) {
    DropTimes times;
    const ULONGLONG deadline = GetTickCount64() + kBatchTimeoutMs;
    const double start = NowMilliseconds();
    velmora.Drop({folder});
    // The button is disabled once the drop's files are collected and enabled
    // again when the batch has ended.
    bool started = false;
    for (;;) {
        // The time stays negative until a converter is seen; after that no more process lists are
        // taken.
        if (watchConverters && times.firstConverter < 0 && HasConverterChild(velmora.ProcessId()))
            times.firstConverter = NowMilliseconds() - start;
        if (!velmora.ButtonEnabled()) {
            // Without this flag, a button still enabled just after the drop would pass for a
            // finished batch.
            started = true;
        } else if (started || GetTickCount64() > deadline) {
            break;
        }
        Sleep(5);
    }
    // Taken before looking for the message box, so that a wait of up to boxWaitMs is not counted.
    times.elapsed = NowMilliseconds() - start;
    if (const HWND box = velmora.FindMessageBox(boxWaitMs)) {
        times.message = VelmoraUnderTest::Read(box).text;
        VelmoraUnderTest::Dismiss(box);
    }
    return times;
}

double RunVelmoraOnFolder(VelmoraUnderTest& velmora, const std::wstring& folder,
                          const Outputs& outputs) {
    outputs.Delete();
    // Converters are not watched here, which keeps the cost of process lists out of the measured
    // time.
    const DropTimes times = DropFolder(velmora, folder, false);
    outputs.Check("Velmora");
    if (!times.message.empty()) std::printf("Velmora reported: %ls\n", times.message.c_str());
    return times.elapsed;
}
