#include "plain_conversions.h"

#include "conversion_request.h"
#include "file_system_names.h"

namespace {

void RunOne(const std::wstring& converter, const std::wstring& input, const std::wstring& logFile) {
    SECURITY_ATTRIBUTES inheritable = {sizeof inheritable, nullptr, TRUE};
    const HANDLE log = CreateFileW(logFile.c_str(), GENERIC_WRITE, FILE_SHARE_READ, &inheritable,
                                   CREATE_ALWAYS, FILE_ATTRIBUTE_NORMAL, nullptr);
    STARTUPINFOW startup = {};
    startup.cb = sizeof startup;
    startup.dwFlags = STARTF_USESHOWWINDOW | STARTF_USESTDHANDLES;
    startup.wShowWindow = SW_HIDE;
    startup.hStdOutput = log;
    startup.hStdError = log;
    std::wstring command =
        MakeConverterCommand(input, MakeOutputFileName(input, SameFileSystemName));
    PROCESS_INFORMATION info = {};
    if (CreateProcessW(converter.c_str(), command.data(), nullptr, nullptr, TRUE,
                       NORMAL_PRIORITY_CLASS, nullptr, nullptr, &startup, &info)) {
        WaitForSingleObject(info.hProcess, INFINITE);
        CloseHandle(info.hThread);
        CloseHandle(info.hProcess);
    }
    CloseHandle(log);
}

}  // namespace

double RunConversions(const std::wstring& converter, const std::vector<std::wstring>& inputs,
                      const std::wstring& logFile) {
    LARGE_INTEGER frequency, start, end;
    QueryPerformanceFrequency(&frequency);
    QueryPerformanceCounter(&start);
    for (const std::wstring& input : inputs) RunOne(converter, input, logFile);
    QueryPerformanceCounter(&end);
    return 1000.0 * static_cast<double>(end.QuadPart - start.QuadPart) /
           static_cast<double>(frequency.QuadPart);
}
