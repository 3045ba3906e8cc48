// The plain side of the batch benchmark as a program without a console, as
// Velmora is one: runs the converter's command line for each input, one after
// the other, started hidden as Velmora starts it, its text into the log file,
// and waits for each. Exits with the milliseconds that took.
//
//   plain_batch <converter> <log file> <input>...

#include <windows.h>

#include <shellapi.h>

#include "plain_conversions.h"

int WINAPI wWinMain(HINSTANCE, HINSTANCE, PWSTR, int) {
    int count = 0;
    wchar_t** arguments = CommandLineToArgvW(GetCommandLineW(), &count);
    if (arguments == nullptr || count < 4) return -1;
    std::vector<std::wstring> inputs(arguments + 3, arguments + count);
    const double milliseconds = RunConversions(arguments[1], inputs, arguments[2]);
    LocalFree(arguments);
    return static_cast<int>(milliseconds + 0.5);
}
