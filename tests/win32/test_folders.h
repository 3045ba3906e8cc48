#pragma once

// Folders and files for tests that run as Windows programs. Paths are wide,
// as the program's own are.

#include <windows.h>

#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

// The folder of the running test program, without a final '\'.
inline std::wstring ProgramFolder() {
    wchar_t path[MAX_PATH];
    const DWORD length = GetModuleFileNameW(nullptr, path, MAX_PATH);
    std::wstring folder(path, length);
    return folder.substr(0, folder.find_last_of(L'\\'));
}

inline void WriteTextFile(const std::wstring& path, const std::string& text) {
    std::ofstream(path.c_str(), std::ios::binary) << text;
}

inline std::string ReadTextFile(const std::wstring& path) {
    std::ifstream file(path.c_str(), std::ios::binary);
    return std::string(std::istreambuf_iterator<char>(file), std::istreambuf_iterator<char>());
}

inline bool FileExists(const std::wstring& path) {
    return GetFileAttributesW(path.c_str()) != INVALID_FILE_ATTRIBUTES;
}

// A whole path as file calls take it literally: every name kept, trailing
// dots and blanks included, whatever the length.
inline std::wstring Literal(const std::wstring& path) {
    return path.rfind(L"\\\\?\\", 0) == 0 ? path : L"\\\\?\\" + path;
}

// Removes a folder tree by the literal names of its files and folders: the
// C++ library's own removal takes neither a name that ends in a dot or a
// blank nor a path past MAX_PATH. Read-only files go too; a link is removed
// itself, never what it leads to.
inline void RemoveTreeLiterally(const std::wstring& folder) {
    WIN32_FIND_DATAW found;
    const HANDLE search = FindFirstFileW(Literal(folder + L"\\*").c_str(), &found);
    if (search != INVALID_HANDLE_VALUE) {
        do {
            const std::wstring name = found.cFileName;
            if (name == L"." || name == L"..") continue;
            const std::wstring path = Literal(folder + L"\\" + name);
            const DWORD attributes = found.dwFileAttributes;
            if ((attributes & FILE_ATTRIBUTE_READONLY) != 0)
                SetFileAttributesW(path.c_str(), attributes & ~FILE_ATTRIBUTE_READONLY);
            if ((attributes & FILE_ATTRIBUTE_DIRECTORY) == 0) {
                DeleteFileW(path.c_str());
            } else if ((attributes & FILE_ATTRIBUTE_REPARSE_POINT) != 0) {
                RemoveDirectoryW(path.c_str());
            } else {
                RemoveTreeLiterally(folder + L"\\" + name);
            }
        } while (FindNextFileW(search, &found));
        FindClose(search);
    }
    RemoveDirectoryW(Literal(folder).c_str());
}

// Text in a code page (CP_ACP, CP_UTF8).
inline std::string Encoded(UINT codePage, const std::wstring& text) {
    const int length =
        WideCharToMultiByte(codePage, 0, text.c_str(), -1, nullptr, 0, nullptr, nullptr);
    std::string encoded(static_cast<size_t>(length), '\0');
    WideCharToMultiByte(codePage, 0, text.c_str(), -1, encoded.data(), length, nullptr, nullptr);
    encoded.pop_back();
    return encoded;
}

// A path as UTF-8, for the fake converter's scripts.
inline std::string Utf8(const std::wstring& text) { return Encoded(CP_UTF8, text); }

// A new empty folder under the temporary folder, removed with its contents at
// the end. A name can be given, to test folders with any characters. Removed
// by literal names: a folder left by an earlier run under the same process id
// may hold names that end in a dot or a blank, on which the C++ library's
// removal never ends under Wine.
class ScratchFolder {
public:
    explicit ScratchFolder(const std::wstring& name = L"") {
        wchar_t temp[MAX_PATH];
        GetTempPathW(MAX_PATH, temp);
        static int counter = 0;
        root_ = std::wstring(temp) + L"velmora-test-" + std::to_wstring(GetCurrentProcessId()) +
                L"-" + std::to_wstring(++counter);
        path_ = name.empty() ? root_ : root_ + L"\\" + name;
        RemoveTreeLiterally(root_);
        std::filesystem::create_directories(path_);
    }
    ~ScratchFolder() { RemoveTreeLiterally(root_); }
    ScratchFolder(const ScratchFolder&) = delete;
    ScratchFolder& operator=(const ScratchFolder&) = delete;

    const std::wstring& Path() const { return path_; }
    std::wstring operator/(const std::wstring& name) const { return path_ + L"\\" + name; }

    // The names in the folder, hidden ones included.
    std::vector<std::wstring> Names() const {
        std::vector<std::wstring> names;
        for (const auto& entry : std::filesystem::directory_iterator(path_))
            names.push_back(entry.path().filename().wstring());
        return names;
    }

private:
    std::wstring path_;
    std::wstring root_;
};
