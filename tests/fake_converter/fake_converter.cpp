// A stand-in for the converter, run by the tests as ffmpeg.exe. It takes the
// same command line; the file named after "-i" is a script, one step a line,
// read whole (its first 16 MB) before the first step, as a converter reads
// its input before it has written all of its output:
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
//   mp3 SECONDS         write, over the output file, an MP3 of that length
//                       (frames of silence, 128 kbit/s, 44.1 kHz)
//   enter FOLDER        write the time this process was made and how many
//                       others are inside FOLDER to FOLDER\<script>.start,
//                       then be inside it (FOLDER\<script>.running)
//   leave FOLDER        no longer be inside FOLDER
//   killparent          end the process that started this one, as Task
//                       Manager would
//   note TEXT           add the line TEXT to notes.txt in the script's folder
//   args PATH           write each argument this process was given, a line
//                       each in UTF-8, to PATH
//   spawn SCRIPT        start another copy of this program on SCRIPT, sharing
//                       this one's standard handles, and do not wait for it
//   crash               die of an access violation
//   grow                add a line to the end of the script, as an editor
//                       saving the input would (its size and time change)
//   retime              move the script's last-write time ten seconds on,
//                       its size and content unchanged
//   renew               put a copy of the script in its place in one step:
//                       the same bytes and times, another file
//   readonly PATH       set the read-only attribute of PATH
//   exit CODE           end with CODE (decimal or 0x hex); the default is 0

#include <windows.h>

#include <tlhelp32.h>

#include <cstdint>
#include <cstdlib>
#include <fstream>
#include <sstream>
#include <string>

#include "win32/fake_mp3.h"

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

std::string Narrow(const std::wstring& wide) {
    const int length =
        WideCharToMultiByte(CP_UTF8, 0, wide.c_str(), -1, nullptr, 0, nullptr, nullptr);
    std::string narrow(static_cast<size_t>(length), '\0');
    WideCharToMultiByte(CP_UTF8, 0, wide.c_str(), -1, narrow.data(), length, nullptr, nullptr);
    narrow.pop_back();
    return narrow;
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

void WriteMp3(const std::wstring& path, double seconds) {
    // Truncated, not replaced, as the converter does: the file stays the same file.
    std::ofstream(path.c_str(), std::ios::binary | std::ios::trunc) << FakeMp3(seconds);
}

std::wstring ScriptName(const std::wstring& script) {
    return script.substr(script.find_last_of(L"\\/") + 1);
}

int CountRunning(const std::wstring& folder) {
    WIN32_FIND_DATAW found;
    const HANDLE search = FindFirstFileW((folder + L"\\*.running").c_str(), &found);
    if (search == INVALID_HANDLE_VALUE) return 0;
    int count = 0;
    do ++count;
    while (FindNextFileW(search, &found));
    FindClose(search);
    return count;
}

void Enter(const std::wstring& folder, const std::wstring& script) {
    FILETIME created, exited, kernel, user;
    GetProcessTimes(GetCurrentProcess(), &created, &exited, &kernel, &user);
    const std::uint64_t made =
        static_cast<std::uint64_t>(created.dwHighDateTime) << 32 | created.dwLowDateTime;
    std::ofstream((folder + L"\\" + ScriptName(script) + L".start").c_str())
        << made << " " << CountRunning(folder);
    std::ofstream((folder + L"\\" + ScriptName(script) + L".running").c_str()) << "inside";
}

// The script's bytes, at most its first 16 MB: the tests' scripts are
// short, but a test may put one at the start of a far larger file.
std::string ReadScript(const std::wstring& path) {
    constexpr size_t kMostRead = 16u << 20;
    std::ifstream file(path.c_str(), std::ios::binary);
    std::string bytes(kMostRead, '\0');
    file.read(bytes.data(), static_cast<std::streamsize>(bytes.size()));
    bytes.resize(static_cast<size_t>(file.gcount()));
    return bytes;
}

void MoveLastWriteTime(const std::wstring& path) {
    const HANDLE file = CreateFileW(path.c_str(), FILE_WRITE_ATTRIBUTES,
                                    FILE_SHARE_READ | FILE_SHARE_WRITE | FILE_SHARE_DELETE, nullptr,
                                    OPEN_EXISTING, 0, nullptr);
    FILETIME written;
    if (GetFileTime(file, nullptr, nullptr, &written)) {
        ULARGE_INTEGER ticks = {{written.dwLowDateTime, written.dwHighDateTime}};
        ticks.QuadPart += 10ull * 10000000ull;
        written = {ticks.LowPart, ticks.HighPart};
        SetFileTime(file, nullptr, nullptr, &written);
    }
    CloseHandle(file);
}

void Renew(const std::wstring& path) {
    const std::wstring copy = path + L".copy";
    if (CopyFileW(path.c_str(), copy.c_str(), FALSE))
        MoveFileExW(copy.c_str(), path.c_str(), MOVEFILE_REPLACE_EXISTING);
}

void KillParent() {
    const DWORD self = GetCurrentProcessId();
    const HANDLE snapshot = CreateToolhelp32Snapshot(TH32CS_SNAPPROCESS, 0);
    PROCESSENTRY32W entry = {};
    entry.dwSize = sizeof entry;
    DWORD parent = 0;
    for (BOOL more = Process32FirstW(snapshot, &entry); more;
         more = Process32NextW(snapshot, &entry)) {
        if (entry.th32ProcessID == self) parent = entry.th32ParentProcessID;
    }
    CloseHandle(snapshot);
    const HANDLE process = OpenProcess(PROCESS_TERMINATE | SYNCHRONIZE, FALSE, parent);
    if (process == nullptr) return;
    TerminateProcess(process, 1);
    WaitForSingleObject(process, 10000);
    CloseHandle(process);
}

}  // namespace

// Reads its wide command line, as the real converter does, so that any file
// name reaches it whole.
int wmain(int argc, wchar_t** argv) {
    if (argc < 3 || std::wstring(argv[1]) != L"-i") return 2;
    const std::wstring outputPath = argv[argc - 1];
    const std::wstring scriptPath = argv[2];
    std::istringstream script(ReadScript(scriptPath));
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
            // One converter at a time appends, so that converters running at
            // once lose no line: under Wine an append is a write at the end
            // as it was a moment before, which another's append may take.
            // Readers are let in meanwhile.
            HANDLE file = INVALID_HANDLE_VALUE;
            for (int attempt = 0; attempt < 1000; ++attempt) {
                file = CreateFileW(notes.c_str(), FILE_APPEND_DATA, FILE_SHARE_READ, nullptr,
                                   OPEN_ALWAYS, FILE_ATTRIBUTE_NORMAL, nullptr);
                if (file != INVALID_HANDLE_VALUE || GetLastError() != ERROR_SHARING_VIOLATION)
                    break;
                Sleep(5);
            }
            const std::string noted = rest + "\n";
            DWORD written = 0;
            WriteFile(file, noted.data(), static_cast<DWORD>(noted.size()), &written, nullptr);
            CloseHandle(file);
        } else if (command == "args") {
            std::ofstream arguments(Wide(rest).c_str(), std::ios::binary);
            for (int i = 1; i < argc; ++i) arguments << Narrow(argv[i]) << "\n";
        } else if (command == "append") {
            std::ofstream(outputPath.c_str(), std::ios::binary | std::ios::app) << Unescape(rest);
        } else if (command == "mp3") {
            WriteMp3(outputPath, std::strtod(rest.c_str(), nullptr));
        } else if (command == "enter") {
            Enter(Wide(rest), argv[2]);
        } else if (command == "leave") {
            DeleteFileW((Wide(rest) + L"\\" + ScriptName(argv[2]) + L".running").c_str());
        } else if (command == "killparent") {
            KillParent();
        } else if (command == "spawn") {
            Spawn(rest);
        } else if (command == "crash") {
            SetErrorMode(SEM_NOGPFAULTERRORBOX);  // no crash dialog or debugger
            volatile std::uintptr_t nowhere = 0;
            *reinterpret_cast<volatile int*>(nowhere) = 0;
        } else if (command == "grow") {
            std::ofstream(scriptPath.c_str(), std::ios::binary | std::ios::app) << "\ngrown\n";
        } else if (command == "retime") {
            MoveLastWriteTime(scriptPath);
        } else if (command == "renew") {
            Renew(scriptPath);
        } else if (command == "readonly") {
            const std::wstring path = Wide(rest);
            SetFileAttributesW(path.c_str(),
                               GetFileAttributesW(path.c_str()) | FILE_ATTRIBUTE_READONLY);
        } else if (command == "exit") {
            return static_cast<int>(std::strtoul(rest.c_str(), nullptr, 0));
        }
    }
    return 0;
}
