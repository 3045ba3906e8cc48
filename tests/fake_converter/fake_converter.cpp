// A stand-in for the converter, run by the tests as ffmpeg.exe. It takes the
// same command line; the file named after "-i" is a script, one step a line:
//
//   out TEXT            write TEXT to standard output (\r \n \t \\ \xHH escapes)
//   err TEXT            write TEXT to standard error
//   repeat N TEXT       write TEXT to standard output N times
//   sleep MS            pause
//   pidfile PATH        write this process's id to PATH
//   waitfile PATH       pause until PATH exists (at most 10 s)
//   touch               create the output file (the last argument), as the
//                       real converter does at its start with -y
//   append TEXT         add TEXT to the output file
//   note TEXT           add the line TEXT to notes.txt in the script's folder
//   spawn SCRIPT        start another copy of this program on SCRIPT, sharing
//                       this one's standard handles, and do not wait for it
//   crash               die of an access violation
//   exit CODE           end with CODE (decimal or 0x hex); the default is 0

#include <windows.h>

#include <cstdint>
#include <cstdlib>
#include <fstream>
#include <sstream>
#include <string>

namespace {

std::string Unescape(const std::string& text) {
    std::string result;
    for (size_t i = 0; i < text.size(); ++i) {
        if (text[i] != '\\' || i + 1 == text.size()) {
            result += text[i];
            continue;
        }
        const char code = text[++i];
        if (code == 'r') {
            result += '\r';
        } else if (code == 'n') {
            result += '\n';
        } else if (code == 't') {
            result += '\t';
        } else if (code == 'x' && i + 2 < text.size()) {
            result += static_cast<char>(std::strtoul(text.substr(i + 1, 2).c_str(), nullptr, 16));
            i += 2;
        } else {
            result += code;
        }
    }
    return result;
}

void Write(DWORD stream, const std::string& text) {
    DWORD written = 0;
    WriteFile(GetStdHandle(stream), text.data(), static_cast<DWORD>(text.size()), &written,
              nullptr);
}

// Paths in scripts are UTF-8.
std::wstring Wide(const std::string& utf8) {
    const int length = MultiByteToWideChar(CP_UTF8, 0, utf8.c_str(), -1, nullptr, 0);
    std::wstring wide(static_cast<size_t>(length), L'\0');
    MultiByteToWideChar(CP_UTF8, 0, utf8.c_str(), -1, wide.data(), length);
    wide.pop_back();
    return wide;
}

void Spawn(const std::string& script) {
    wchar_t self[MAX_PATH];
    GetModuleFileNameW(nullptr, self, MAX_PATH);
    std::wstring commandLine =
        L"ffmpeg.exe -i \"" + Wide(script) + L"\" -ab 128k -y -f mp3 \"NUL\"";
    STARTUPINFOW startup = {};
    startup.cb = sizeof startup;
    startup.dwFlags = STARTF_USESTDHANDLES;
    startup.hStdOutput = GetStdHandle(STD_OUTPUT_HANDLE);
    startup.hStdError = GetStdHandle(STD_ERROR_HANDLE);
    PROCESS_INFORMATION info = {};
    if (CreateProcessW(self, commandLine.data(), nullptr, nullptr, TRUE, 0, nullptr, nullptr,
                       &startup, &info)) {
        CloseHandle(info.hThread);
        CloseHandle(info.hProcess);
    }
}

}  // namespace

// Reads its wide command line, as the real converter does, so that any file
// name reaches it whole.
int wmain(int argc, wchar_t** argv) {
    if (argc < 3 || std::wstring(argv[1]) != L"-i") return 2;
    const std::wstring outputPath = argv[argc - 1];
    std::ifstream script(argv[2], std::ios::binary);
    std::string line;
    while (std::getline(script, line)) {
        if (!line.empty() && line.back() == '\r') line.pop_back();
        std::istringstream step(line);
        std::string command;
        step >> command;
        std::string rest;
        std::getline(step >> std::ws, rest);

        if (command == "out") {
            Write(STD_OUTPUT_HANDLE, Unescape(rest));
        } else if (command == "err") {
            Write(STD_ERROR_HANDLE, Unescape(rest));
        } else if (command == "repeat") {
            std::istringstream parts(rest);
            long count = 0;
            parts >> count;
            std::string text;
            std::getline(parts >> std::ws, text);
            const std::string unescaped = Unescape(text);
            for (long i = 0; i < count; ++i) Write(STD_OUTPUT_HANDLE, unescaped);
        } else if (command == "sleep") {
            Sleep(static_cast<DWORD>(std::strtoul(rest.c_str(), nullptr, 10)));
        } else if (command == "pidfile") {
            std::ofstream(Wide(rest).c_str()) << GetCurrentProcessId();
        } else if (command == "waitfile") {
            for (int i = 0;
                 i < 1000 && GetFileAttributesW(Wide(rest).c_str()) == INVALID_FILE_ATTRIBUTES;
                 ++i) {
                Sleep(10);
            }
        } else if (command == "touch") {
            std::ofstream(outputPath.c_str(), std::ios::binary) << "fake mp3";
        } else if (command == "note") {
            std::wstring notes = argv[2];
            notes = notes.substr(0, notes.find_last_of(L"\\/") + 1) + L"notes.txt";
            std::ofstream(notes.c_str(), std::ios::binary | std::ios::app) << rest << "\n";
        } else if (command == "append") {
            std::ofstream(outputPath.c_str(), std::ios::binary | std::ios::app) << Unescape(rest);
        } else if (command == "spawn") {
            Spawn(rest);
        } else if (command == "crash") {
            SetErrorMode(SEM_NOGPFAULTERRORBOX);  // no crash dialog or debugger
            volatile std::uintptr_t nowhere = 0;
            *reinterpret_cast<volatile int*>(nowhere) = 0;
        } else if (command == "exit") {
            return static_cast<int>(std::strtoul(rest.c_str(), nullptr, 0));
        }
    }
    return 0;
}
