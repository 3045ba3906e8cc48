#include "command_line_paths.h"

#include <windows.h>

#include <shellapi.h>

#include <memory>
#include <optional>

#include "inputs_messages.h"
#include "path_call.h"
#include "path_text.h"
#include "win32_error.h"

namespace {

// CommandLineToArgvW's array, which LocalFree frees.
struct LocalFreeArguments {
    void operator()(wchar_t** arguments) const { LocalFree(arguments); }
};
using Arguments = std::unique_ptr<wchar_t*, LocalFreeArguments>;

std::wstring WholePath(const std::wstring& path) {
    // GetFullPathNameW would take the prefix for a relative part.
    if (WithoutExtendedPrefix(path) != path) return path;
    const std::optional<std::wstring> whole = PathFromCall([&path](wchar_t* buffer, DWORD size) {
        return GetFullPathNameW(path.c_str(), size, buffer, nullptr);
    });
    return whole ? *whole : path;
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
