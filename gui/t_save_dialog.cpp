/*
 * Offers a name in the system's save dialog and hands back the path picked there; writing the file
 * is left to the caller.
 */
#include "t_save_dialog.h"

#include <commdlg.h>

#include <algorithm>
#include <stdexcept>
#include <vector>

#include "file_dialog.h"

namespace {

// Room for the longest path the system takes.
constexpr size_t kPathRoom = 32768;

}  // namespace

bool TSaveDialog::Execute(HWND owner) {
    const std::wstring filter = DialogFilter(Filter);

    std::vector<wchar_t> buffer(kPathRoom, L'\0');
    // One place is left for the ending zero; a longer name is cut.
    std::copy_n(FileName.begin(), std::min(FileName.size(), buffer.size() - 1), buffer.begin());

    OPENFILENAMEW dialog = FileDialogFields(owner, filter, buffer, DefaultExt);
    dialog.lpstrInitialDir = InitialDir.empty() ? nullptr : InitialDir.c_str();
    dialog.Flags |= OFN_OVERWRITEPROMPT | OFN_PATHMUSTEXIST | OFN_NOREADONLYRETURN;
    if (!GetSaveFileNameW(&dialog)) {
        const DWORD error = CommDlgExtendedError();
        // Zero means the user cancelled, and FileName stays as offered.
        if (error == 0) return false;
        throw std::runtime_error(DialogFailureText("파일 저장 창을 열 수 없습니다", error));
    }
    FileName = buffer.data();
    return true;
}
