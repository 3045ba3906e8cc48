#include "playlist_files.h"

#include <windows.h>

#include <algorithm>

#include "file_by_handle.h"
#include "output_file.h"
#include "path_text.h"
#include "playlist_error.h"
#include "playlist_messages.h"
#include "win32_error.h"

namespace {

constexpr std::uint64_t kLargestPlaylist = 64ull << 20;
// Ours alone to write, rename and delete; others may read it meanwhile.
constexpr DWORD kTwinAccess = DELETE | GENERIC_READ | GENERIC_WRITE;
constexpr DWORD kTwinSharing = FILE_SHARE_READ;

PlaylistError NotWritten(DWORD error) {
    return PlaylistError(TwinNotWrittenMessage(SystemErrorText(error), error));
}

// The whole of the bytes into the file; 0 or the error.
DWORD WriteAll(HANDLE file, const std::string& bytes) {
    size_t written = 0;
    while (written < bytes.size()) {
        const DWORD chunk = static_cast<DWORD>(std::min<size_t>(bytes.size() - written, 1u << 20));
        DWORD done = 0;
        if (!WriteFile(file, bytes.data() + written, chunk, &done, nullptr)) return GetLastError();
        if (done == 0) return ERROR_WRITE_FAULT;
        written += done;
    }
    // On its disk before it takes the twin's name: a twin cut by a power
    // failure would look changed by the user, and never be written again.
    return FlushFileBuffers(file) ? 0 : GetLastError();
}

}  // namespace

std::string ReadPlaylistFile(const std::wstring& path) {
    const ScopedHandle file = OpenToRead(path);
    if (!file) {
        const DWORD error = GetLastError();
        throw PlaylistError(PlaylistUnreadableMessage(SystemErrorText(error), error));
    }
    FileFacts facts;
    if (const DWORD error = ReadFileFacts(file.Get(), facts))
        throw PlaylistError(PlaylistUnreadableMessage(SystemErrorText(error), error));
    if (facts.size > kLargestPlaylist) throw PlaylistError(PlaylistTooLargeMessage());
    std::string bytes = ReadAt(file.Get(), 0, static_cast<size_t>(facts.size));
    if (bytes.size() != facts.size) {
        // Cut while it was read: no error of the system's then.
        const DWORD error = GetLastError() != 0 ? GetLastError() : ERROR_HANDLE_EOF;
        throw PlaylistError(PlaylistUnreadableMessage(SystemErrorText(error), error));
    }
    return bytes;
}

bool WriteTwinFile(const std::wstring& twinPath, const std::string& bytes, bool replace) {
    ScopedHandle file;
    std::wstring ownPath;
    if (const DWORD error =
            MakeOwnFileIn(FolderOf(twinPath), kTwinAccess, kTwinSharing, file, ownPath))
        throw NotWritten(error);
    DWORD error = WriteAll(file.Get(), bytes);
    if (error == 0) error = RenameOpenFile(file.Get(), twinPath, replace);
    if (error == 0) return true;
    DeleteOpenFile(file.Get());
    if (!replace && (error == ERROR_ALREADY_EXISTS || error == ERROR_FILE_EXISTS)) return false;
    throw NotWritten(error);
}
