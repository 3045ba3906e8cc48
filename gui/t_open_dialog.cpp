/*
 * Runs the system's open dialog over one buffer that carries the offered path in and the choice
 * out, then splits it into Files and keeps the first path in FileName.
 */
#include "t_open_dialog.h"

#include <cderr.h>
#include <commdlg.h>

#include <algorithm>

#include "file_dialog.h"

namespace {

// The buffer holds one full path, or with several files the folder and then
// each name, all zero-terminated, with one more zero at the end.
std::vector<std::wstring> ChosenPaths(const std::vector<wchar_t>& buffer) {
    std::vector<std::wstring> parts;
    for (const wchar_t* part = buffer.data(); *part != L'\0'; part += parts.back().size() + 1)
        parts.emplace_back(part);
    // A single part is already a full path; returning here also keeps parts[0] from being read
    // when there is none.
    if (parts.size() <= 1) return parts;
    std::vector<std::wstring> paths;
    const std::wstring& folder = parts[0];
    // A drive root already ends in a backslash: "C:\" and "a.wma" give "C:\a.wma", while "C:\m"
    // needs one added.
    const wchar_t* separator = folder.back() == L'\\' ? L"" : L"\\";
    for (size_t i = 1; i < parts.size(); ++i) paths.push_back(folder + separator + parts[i]);
    return paths;
}

std::string DialogFailureMessage(DWORD error) {
    if (error == FNERR_BUFFERTOOSMALL)
        return "고른 파일이 너무 많습니다. 한 번에 더 적게 고르십시오.";
    return DialogFailureText("파일 선택 창을 열 수 없습니다", error);
}

}  // namespace

bool TOpenDialog::Execute(HWND owner) {
    const std::wstring filter = DialogFilter(Filter);

    // At least two characters, so that the size() - 2 below cannot wrap round.
    std::vector<wchar_t> buffer(std::max<size_t>(BufferSize, 2), L'\0');
    std::copy_n(FileName.begin(), std::min(FileName.size(), buffer.size() - 2), buffer.begin());

    OPENFILENAMEW dialog = FileDialogFields(owner, filter, buffer, DefaultExt);
    if (AllowMultiSelect) dialog.Flags |= OFN_ALLOWMULTISELECT;
    if (!GetOpenFileNameW(&dialog)) {
        const DWORD error = CommDlgExtendedError();
        // Zero means the user cancelled; Files and FileName keep their earlier values.
        if (error == 0) return false;
        throw OpenDialogError(DialogFailureMessage(error));
    }
    Files = ChosenPaths(buffer);
    if (Files.empty()) return false;
    FileName = Files.front();
    return true;
}
