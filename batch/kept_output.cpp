#include "kept_output.h"

#include "conversion_request.h"
#include "path_text.h"
#include "text_encoding.h"

namespace {

constexpr int kAsideNameAttempts = 100;

ConversionRequestError ReadOnlyError(const std::wstring& outputPath) {
    return ConversionRequestError(WideToUtf8(outputPath) + ": 읽기 전용 파일이라 바꿀 수 없습니다");
}

ConversionRequestError CannotSetAsideError(const std::wstring& outputPath, DWORD error) {
    return ConversionRequestError(WideToUtf8(outputPath) +
                                  ": 기존 파일을 바꿀 수 없습니다 (오류 코드 " +
                                  std::to_string(error) + ")");
}

// "~velmora-1a2b3c4d.mp3": the name starts with one a user would not choose, and
// the rename never replaces a file, so no file of the user's can be touched.
std::wstring AsideName(unsigned number) {
    wchar_t digits[16];
    wsprintfW(digits, L"%08x", number);
    return std::wstring(kAsideNamePrefix) + digits + L".mp3";
}

bool IsTakenName(DWORD error) {
    return error == ERROR_ALREADY_EXISTS || error == ERROR_FILE_EXISTS;
}

}  // namespace

KeptOutput::KeptOutput(std::wstring outputPath) : outputPath_(std::move(outputPath)) {
    const DWORD attributes = GetFileAttributesW(outputPath_.c_str());
    // No file there, or a folder, which is not ours to move.
    if (attributes == INVALID_FILE_ATTRIBUTES || (attributes & FILE_ATTRIBUTE_DIRECTORY) != 0)
        return;
    if ((attributes & FILE_ATTRIBUTE_READONLY) != 0) throw ReadOnlyError(outputPath_);

    const std::wstring folder = FolderOf(outputPath_);
    unsigned number = GetTickCount() ^ (GetCurrentProcessId() << 16);
    for (int attempt = 0; attempt < kAsideNameAttempts; ++attempt, number = number * 69069u + 1) {
        const std::wstring aside = JoinPath(folder, AsideName(number));
        if (MoveFileExW(outputPath_.c_str(), aside.c_str(), 0)) {
            asidePath_ = aside;
            oldAttributes_ = attributes;
            SetFileAttributesW(aside.c_str(), attributes | FILE_ATTRIBUTE_HIDDEN);
            return;
        }
        const DWORD error = GetLastError();
        if (!IsTakenName(error)) throw CannotSetAsideError(outputPath_, error);
    }
    throw CannotSetAsideError(outputPath_, ERROR_FILE_EXISTS);
}

KeptOutput::~KeptOutput() {
    if (!settled_) RestoreOld();
}

void KeptOutput::AcceptNew() {
    settled_ = true;
    if (HoldsOldFile()) {
        SetFileAttributesW(asidePath_.c_str(), FILE_ATTRIBUTE_NORMAL);
        DeleteFileW(asidePath_.c_str());
    }
}

void KeptOutput::RestoreOld() {
    settled_ = true;
    DeleteFileW(outputPath_.c_str());
    if (!HoldsOldFile()) return;
    if (MoveFileExW(asidePath_.c_str(), outputPath_.c_str(), MOVEFILE_REPLACE_EXISTING)) {
        SetFileAttributesW(outputPath_.c_str(), oldAttributes_);
    } else {
        // Something holds the output path: at least let the user see the old file.
        SetFileAttributesW(asidePath_.c_str(), oldAttributes_);
    }
}
