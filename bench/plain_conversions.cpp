#include "plain_conversions.h"

#include "conversion_request.h"
#include "file_system_names.h"

HANDLE StartConverter(const std::wstring& converter, const std::wstring& input,
                      const std::wstring& output, HANDLE log) {
    STARTUPINFOW startup = {};
    startup.cb = sizeof startup;
    startup.dwFlags = STARTF_USESHOWWINDOW | STARTF_USESTDHANDLES;
    startup.wShowWindow = SW_HIDE;
    startup.hStdOutput = log;
    startup.hStdError = log;
    std::wstring command = MakeConverterCommand(input, output);
    PROCESS_INFORMATION info = {};
    if (!CreateProcessW(converter.c_str(), command.data(), nullptr, nullptr, TRUE,
                        NORMAL_PRIORITY_CLASS, nullptr, nullptr, &startup, &info)) {
        return nullptr;
    }
    CloseHandle(info.hThread);
    return info.hProcess;
}

void RunPlain(const std::wstring& converter, const std::wstring& input, const std::wstring& output,
              const std::wstring& logFile) {
    SECURITY_ATTRIBUTES inheritable = {sizeof inheritable, nullptr, TRUE};
    const HANDLE log = CreateFileW(logFile.c_str(), GENERIC_WRITE, FILE_SHARE_READ, &inheritable,
                                   CREATE_ALWAYS, FILE_ATTRIBUTE_NORMAL, nullptr);
    if (const HANDLE process = StartConverter(converter, input, output, log)) {
        WaitForSingleObject(process, INFINITE);
        CloseHandle(process);
    }
    CloseHandle(log);
}

double RunConversions(const std::wstring& converter, const std::vector<std::wstring>& inputs,
                      const std::wstring& logFile) {
    LARGE_INTEGER frequency, start, end;
    QueryPerformanceFrequency(&frequency);
    QueryPerformanceCounter(&start);
    for (const std::wstring& input : inputs)
        RunPlain(converter, input, MakeOutputFileName(input, SameFileSystemName), logFile);
    QueryPerformanceCounter(&end);
    return 1000.0 * static_cast<double>(end.QuadPart - start.QuadPart) /
           static_cast<double>(frequency.QuadPart);
}
