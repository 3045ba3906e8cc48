#include "command_line_paths.h"

#include <windows.h>

#include <shellapi.h>

#include <memory>
#include <optional>

#include "inputs_messages.h"
#include "long_path.h"
#include "path_text.h"
#include "win32_error.h"

namespace {

// CommandLineToArgvW's array, which LocalFree frees.
struct LocalFreeArguments {
    void operator()(wchar_t** arguments) const { LocalFree(arguments); }
};
using Arguments = std::unique_ptr<wchar_t*, LocalFreeArguments>;

// Made whole once, here, against the current folder the program started in;
// a path whole already keeps every name (PathGiven).
std::wstring WholePath(const std::wstring& path) {
    if (WithoutExtendedPrefix(path) != path) return path;
    return PathGiven(path).Shown();
}

}  // namespace

std::vector<std::wstring> PathsOnCommandLine(const wchar_t* commandLine) {
    int count = 0;
    const Arguments arguments(CommandLineToArgvW(commandLine, &count));
    if (!arguments) throw Win32Error(CommandLineUnreadableMessage(), GetLastError());
    std::vector<std::wstring> paths;
    for (int i = 1; i < count; ++i) {
        const std::wstring argument = arguments.get()[i];
        if (!argument.empty()) paths.push_back(WholePath(argument));
    }
    return paths;
}

std::vector<std::wstring> PathsGivenToProgram() { return PathsOnCommandLine(GetCommandLineW()); }
