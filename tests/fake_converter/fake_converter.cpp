// A stand-in for the converter, run by the tests as ffmpeg.exe. It takes the
// same command line; the file named after "-i" is a script, one step a line:
//
//   out TEXT            write TEXT to standard output (\r \n \t \\ \xHH escapes)
//   err TEXT            write TEXT to standard error
//   repeat N TEXT       write TEXT to standard output N times
//   sleep MS            pause
//   pidfile PATH        write this process's id to PATH
//   waitfile PATH       pause until PATH exists (at most 10 s)
//   touch               create the output file (the last argument)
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

void Spawn(const std::string& script) {
    char self[MAX_PATH];
    GetModuleFileNameA(nullptr, self, MAX_PATH);
    std::string commandLine = "ffmpeg.exe -i \"" + script + "\" -ab 128k -y -f mp3 \"NUL\"";
    STARTUPINFOA startup = {};
    startup.cb = sizeof startup;
    startup.dwFlags = STARTF_USESTDHANDLES;
    startup.hStdOutput = GetStdHandle(STD_OUTPUT_HANDLE);
    startup.hStdError = GetStdHandle(STD_ERROR_HANDLE);
    PROCESS_INFORMATION info = {};
    if (CreateProcessA(self, commandLine.data(), nullptr, nullptr, TRUE, 0, nullptr, nullptr,
                       &startup, &info)) {
        CloseHandle(info.hThread);
        CloseHandle(info.hProcess);
    }
}

}  // namespace

int main(int argc, char** argv) {
    if (argc < 3 || std::string(argv[1]) != "-i") return 2;
    const std::string outputPath = argv[argc - 1];
    std::ifstream script(argv[2]);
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
            std::ofstream(rest) << GetCurrentProcessId();
        } else if (command == "waitfile") {
            for (int i = 0; i < 1000 && GetFileAttributesA(rest.c_str()) == INVALID_FILE_ATTRIBUTES;
                 ++i) {
                Sleep(10);
            }
        } else if (command == "touch") {
            std::ofstream(outputPath, std::ios::binary) << "fake mp3";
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
