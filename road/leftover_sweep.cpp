#include "leftover_sweep.h"

#include <windows.h>

#include <cstdint>
#include <optional>

#include "file_by_handle.h"
#include "file_system_names.h"
#include "path_text.h"
#include "scoped_handle.h"

namespace {

constexpr DWORD kAnySharing = FILE_SHARE_READ | FILE_SHARE_WRITE | FILE_SHARE_DELETE;
// A marker is looked into and deleted with nobody writing it meanwhile.
constexpr DWORD kNoWriterSharing = FILE_SHARE_READ | FILE_SHARE_DELETE;
constexpr DWORD kNoFileOfOurs = FILE_ATTRIBUTE_DIRECTORY | FILE_ATTRIBUTE_REPARSE_POINT;

std::uint64_t Ticks(const FILETIME& time) {
    return static_cast<std::uint64_t>(time.dwHighDateTime) << 32 | time.dwLowDateTime;
}

// Whether the process that made a file of ours, made at that time, still
// runs. A process of that id that started after the file was made is another
// one, the id used again. Where the system will not say, it runs.
bool MakerRuns(std::uint32_t processId, const FILETIME& fileMade) {
    const ScopedHandle process(
        OpenProcess(PROCESS_QUERY_LIMITED_INFORMATION | SYNCHRONIZE, FALSE, processId));
    if (!process) return GetLastError() != ERROR_INVALID_PARAMETER;
    if (WaitForSingleObject(process.Get(), 0) == WAIT_OBJECT_0) return false;
    FILETIME started, exited, kernel, user;
    if (!GetProcessTimes(process.Get(), &started, &exited, &kernel, &user)) return true;
    return Ticks(started) <= Ticks(fileMade);
}

// A folder being swept, whose listed files are opened as themselves, never
// through a link.
class SweptFolder {
public:
    explicit SweptFolder(const std::wstring& folder) : folder_(folder) {}

    // The listed file opened with the access asked (and its attributes'),
    // with its facts; no handle when it is a reparse point or a folder, when
    // it is not the file listed at that place, or when it cannot be opened
    // so. On Windows a handle opened with FILE_FLAG_OPEN_REPARSE_POINT is
    // the link itself, which shows as a reparse point. Under Wine a symbolic
    // link to a file shows as a plain file, in the listing and through the
    // handle, which is its target's: only the handle's path, the target's,
    // tells it.
    ScopedHandle Open(const std::wstring& name, DWORD access, DWORD sharing, FileFacts& facts) {
        ScopedHandle file(CreateFileW(JoinPath(folder_, name).c_str(),
                                      access | FILE_READ_ATTRIBUTES, sharing, nullptr,
                                      OPEN_EXISTING, FILE_FLAG_OPEN_REPARSE_POINT, nullptr));
        if (!file || ReadFileFacts(file.Get(), facts) != 0 ||
            (facts.attributes & kNoFileOfOurs) != 0 || !IsAtListedPlace(file.Get(), name))
            return ScopedHandle();
        return file;
    }

private:
    bool IsAtListedPlace(HANDLE file, const std::wstring& name) {
        if (!folderNow_) folderNow_ = FolderNow(CurrentPathOf);
        std::wstring path;
        if (CurrentPathOf(file, path) == 0)
            return !folderNow_->empty() &&
                   SameFileSystemName(WithoutExtendedPrefix(path), JoinPath(*folderNow_, name));
        // Where the system gives no whole path (Wine, past MAX_PATH), the
        // path on the volume tells as much.
        if (!folderOnVolume_) folderOnVolume_ = FolderNow(PathOnVolumeOf);
        return !folderOnVolume_->empty() && PathOnVolumeOf(file, path) == 0 &&
               SameFileSystemName(path, JoinPath(*folderOnVolume_, name));
    }

    // The folder's path as the system gives it for a handle, as the file's
    // path is given (a folder reached through a junction is named where it
    // is); empty when it cannot be told.
    std::wstring FolderNow(DWORD (*pathOf)(HANDLE, std::wstring&)) const {
        const ScopedHandle folder(CreateFileW(folder_.c_str(), FILE_READ_ATTRIBUTES, kAnySharing,
                                              nullptr, OPEN_EXISTING, FILE_FLAG_BACKUP_SEMANTICS,
                                              nullptr));
        std::wstring path;
        if (!folder || pathOf(folder.Get(), path) != 0) return {};
        return WithoutExtendedPrefix(path);
    }

    std::wstring folder_;
    std::optional<std::wstring> folderNow_;
    std::optional<std::wstring> folderOnVolume_;
};

// A file of ours whose maker no longer runs: deleted unless someone holds it
// without sharing delete (a live run holds its own file so, too).
void DeleteOwnLeftover(SweptFolder& folder, const std::wstring& name) {
    FileFacts facts;
    const ScopedHandle file = folder.Open(name, DELETE, kAnySharing, facts);
    if (file) DeleteOpenFile(file.Get());
}

// A marker of the earlier way is deleted when empty, as it was made. One
// that holds anything is not a marker alone: it is shown, when hidden, and
// kept. True when it was made visible.
bool SweepMarker(SweptFolder& folder, const std::wstring& name) {
    FileFacts facts;
    const ScopedHandle file =
        folder.Open(name, DELETE | FILE_WRITE_ATTRIBUTES, kNoWriterSharing, facts);
    if (!file) return false;
    if (facts.size == 0) {
        DeleteOpenFile(file.Get());
        return false;
    }
    return (facts.attributes & FILE_ATTRIBUTE_HIDDEN) != 0 &&
           SetOpenFileAttributes(file.Get(), facts.attributes & ~DWORD{FILE_ATTRIBUTE_HIDDEN}) == 0;
}

// An old MP3 the earlier way left hidden is made visible where it is, its
// other attributes kept. True when it was.
bool ShowOldMp3(SweptFolder& folder, const std::wstring& name) {
    FileFacts facts;
    const ScopedHandle file = folder.Open(name, FILE_WRITE_ATTRIBUTES, kAnySharing, facts);
    return file && (facts.attributes & FILE_ATTRIBUTE_HIDDEN) != 0 &&
           SetOpenFileAttributes(file.Get(), facts.attributes & ~DWORD{FILE_ATTRIBUTE_HIDDEN}) == 0;
}

}  // namespace

std::vector<ShownLeftover> LeftoverSweep::Sweep(const std::wstring& folder) {
    std::vector<ShownLeftover> shown;
    if (!swept_.insert(FileSystemKey(WithoutExtendedPrefix(folder))).second) return shown;
    WIN32_FIND_DATAW found;
    const HANDLE search =
        FindFirstFileExW(JoinPath(folder, std::wstring(kLeftoverNamePrefix) + L"*").c_str(),
                         FindExInfoBasic, &found, FindExSearchNameMatch, nullptr, 0);
    if (search == INVALID_HANDLE_VALUE) return shown;
    SweptFolder swept(folder);
    do {
        // A link or a junction at one of our names is nobody's leftover.
        if ((found.dwFileAttributes & kNoFileOfOurs) != 0) continue;
        const std::wstring name = found.cFileName;
        if (const auto maker = OwnFileProcess(name)) {
            if (!MakerRuns(*maker, found.ftCreationTime)) DeleteOwnLeftover(swept, name);
        } else if (const auto earlier = EarlierLeftoverOf(name)) {
            // Only what the listing shows hidden, or may be emptied, is opened.
            const bool hidden = (found.dwFileAttributes & FILE_ATTRIBUTE_HIDDEN) != 0;
            if (*earlier == EarlierLeftover::Marker ? SweepMarker(swept, name)
                                                    : hidden && ShowOldMp3(swept, name))
                shown.push_back({name, *earlier});
        }
    } while (FindNextFileW(search, &found));
    FindClose(search);
    return shown;
}
