/*
 * Writes a whole text to disk or reports why it couldn't, leaving no partial file where it can be
 * deleted. WriteAll leaves its reason in the thread's last error, which WriteUtf8TextFile reads at
 * once.
 */
#include "text_file.h"

#include <windows.h>

#include <algorithm>

#include "scoped_handle.h"
#include "win32_error.h"

namespace {

constexpr char kCannotSave[] = "파일을 저장할 수 없습니다";

bool WriteAll(HANDLE file, const std::string& bytes) {
    size_t written = 0;
    while (written < bytes.size()) {
        const DWORD chunk = static_cast<DWORD>(std::min<size_t>(bytes.size() - written, 1 << 20));
        DWORD done = 0;
        if (!WriteFile(file, bytes.data() + written, chunk, &done, nullptr)) return false;
        if (done == 0) {
            // A write that succeeds with no bytes sets no error and would loop forever.
            SetLastError(ERROR_WRITE_FAULT);
            return false;
        }
        written += done;
    }
    return true;
}

}  // namespace

void WriteUtf8TextFile(const std::wstring& path, const std::string& utf8) {
    ScopedHandle file(CreateFileW(path.c_str(), GENERIC_WRITE, 0, nullptr, CREATE_ALWAYS,
                                  FILE_ATTRIBUTE_NORMAL, nullptr));
    if (!file) throw Win32Error(kCannotSave, GetLastError());
    if (WriteAll(file.Get(), "\xEF\xBB\xBF" + utf8)) return;
    // Saved first, since closing and deleting may overwrite it. The handle was opened without
    // sharing, so it must be closed before the delete can work.
    const DWORD error = GetLastError();
    file.Close();
    DeleteFileW(path.c_str());
    throw Win32Error(kCannotSave, error);
}
