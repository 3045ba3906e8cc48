/*
 * Hands a folder to the host as a numbered request file, then polls for the answer of the same
 * number and returns the figure read from it, or -1 if any step fails.
 */
#include "native_queue.h"

#include <windows.h>

#include <cstdio>
#include <cstdlib>
#include <string>

#include "text_encoding.h"

namespace {

constexpr ULONGLONG kAnswerTimeoutMs = 30 * 60 * 1000;

bool WriteWhole(const std::wstring& path, const std::string& text) {
    const std::wstring part = path + L".part";
    std::FILE* file = _wfopen(part.c_str(), L"wb");
    if (file == nullptr) return false;
    const bool written = std::fwrite(text.data(), 1, text.size(), file) == text.size();
    // Closed before the move, as Windows will not rename a file held open without delete sharing.
    std::fclose(file);
    // The host sees the request only once it is whole.
    return written && MoveFileExW(part.c_str(), path.c_str(), MOVEFILE_REPLACE_EXISTING);
}

}  // namespace

double NativeQueue::Run(const std::wstring& wmaFolder) {
    // The number rises even when a run fails, so a late answer to request 0 is never taken for
    // that of request 1.
    const std::wstring name = requests_ + L"\\" + std::to_wstring(next_++);
    const std::wstring answer = name + L".answer";
    if (!WriteWhole(name + L".request", WideToUtf8(wmaFolder) + "\n")) return -1;
    const ULONGLONG end = GetTickCount64() + kAnswerTimeoutMs;
    while (GetFileAttributesW(answer.c_str()) == INVALID_FILE_ATTRIBUTES) {
        if (GetTickCount64() > end) return -1;
        Sleep(20);
    }
    std::FILE* file = _wfopen(answer.c_str(), L"rb");
    if (file == nullptr) return -1;
    double milliseconds = -1;
    if (std::fscanf(file, "%lf", &milliseconds) != 1) milliseconds = -1;
    std::fclose(file);
    // Left behind, it would at once answer a later queue on this folder, whose numbers start at 0
    // again.
    DeleteFileW(answer.c_str());
    return milliseconds;
}
