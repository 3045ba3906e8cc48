// Velmora: converts Windows Media Audio files to MP3 with the outside converter.

#include <windows.h>

#include "command_line_paths.h"
#include "converter.h"
#include "t_application.h"

namespace {

// Loads DLLs only from the system folders and the program's own, never from
// the current folder, where a downloaded file's neighbours could sit.
void RestrictLibrarySearch() {
    using SetDefaultDllDirectoriesFunction = BOOL(WINAPI*)(DWORD);
    const HMODULE kernel = GetModuleHandleW(L"kernel32.dll");
    const auto setDefaultDllDirectories = reinterpret_cast<SetDefaultDllDirectoriesFunction>(
        reinterpret_cast<void*>(GetProcAddress(kernel, "SetDefaultDllDirectories")));
    if (setDefaultDllDirectories != nullptr &&
        setDefaultDllDirectories(LOAD_LIBRARY_SEARCH_SYSTEM32 |
                                 LOAD_LIBRARY_SEARCH_APPLICATION_DIR)) {
        return;
    }
    SetDllDirectoryW(L"");
}

}  // namespace

int WINAPI wWinMain(HINSTANCE instance, HINSTANCE, PWSTR, int showCommand) {
    RestrictLibrarySearch();
    TApplication application(instance, showCommand);
    // Files and folders given on the command line (dragged onto the program,
    // sent to it from Explorer) are converted as a drop on the window.
    return application.Execute([](TApplication& started) {
        started.CreateForm<TForm1>().ConvertWhenShown(PathsGivenToProgram());
    });
}
