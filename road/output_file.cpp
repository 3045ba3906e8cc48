#include "output_file.h"

#include <ntsecapi.h>

#include "conversion_request.h"
#include "converter_contract.h"
#include "file_path.h"
#include "file_messages.h"
#include "file_system_names.h"
#include "leftover_names.h"
#include "listed_wma.h"
#include "path_text.h"
#include "win32_error.h"

namespace {

// While the converter writes our file, it may read and write it too, but no
// other program can delete or rename it. The handle itself has no delete
// access: the converter's own open shares no deleting and would fail.
constexpr DWORD kWritingAccess = GENERIC_READ | GENERIC_WRITE;
constexpr DWORD kWritingSharing = FILE_SHARE_READ | FILE_SHARE_WRITE;
// Once the converter has ended: ours alone to change, to rename and delete.
constexpr DWORD kFinishingAccess = DELETE | GENERIC_READ | GENERIC_WRITE;
constexpr DWORD kFinishingSharing = FILE_SHARE_READ;
constexpr DWORD kAnySharing = FILE_SHARE_READ | FILE_SHARE_WRITE | FILE_SHARE_DELETE;
constexpr int kNameAttempts = 16;
constexpr int kReplaceAttempts = 4;
constexpr DWORD kReplacePauseMs = 20;
constexpr std::uint64_t kMinFreeBytes = 1u << 20;

bool IsAbsence(DWORD error) {
    return error == ERROR_FILE_NOT_FOUND || error == ERROR_PATH_NOT_FOUND;
}

ConversionRequestError Refusal(const std::string& message) {
    return ConversionRequestError(message);
}

// A number that no other run of any process draws for the same folder: the
// system's random numbers, else the time counter mixed with the process id.
// A name that is taken all the same is drawn again. RtlGenRandom rather than
// BCrypt: under Wine, linking BCrypt's library loads a TLS library into every
// run of the program, about 2 MB of memory.
std::uint64_t RandomNumber() {
    std::uint64_t value = 0;
    if (RtlGenRandom(&value, sizeof value)) return value;
    LARGE_INTEGER counter = {};
    QueryPerformanceCounter(&counter);
    value = static_cast<std::uint64_t>(counter.QuadPart) ^
            (static_cast<std::uint64_t>(GetCurrentProcessId()) << 40);
    // splitmix64's finaliser spreads the counter's low bits over all 64
    value = (value ^ (value >> 30)) * 0xBF58476D1CE4E5B9ull;
    value = (value ^ (value >> 27)) * 0x94D049BB133111EBull;
    return value ^ (value >> 31);
}

// The path of a file in the folder as file calls take it: in the extended
// form, which keeps the folder's names as they are, whichever form the
// folder was given in.
std::wstring PathInFolder(const std::wstring& folder, const std::wstring& name) {
    const std::wstring joined = JoinPath(folder, name);
    const std::optional<FilePath> whole = FilePath::OfWhole(joined);
    return whole ? whole->ForCalls() : joined;
}

bool SameFile(const FileFacts& a, const FileFacts& b) {
    return a.volume == b.volume && a.index == b.index;
}

}  // namespace

OwnOutputFile::OwnOutputFile(const std::wstring& outputPath, const ListedWma* listed)
    : outputName_(FileNameOf(outputPath)) {
    const std::wstring folder = FolderOf(outputPath);
    // What the listing showed at the name is taken as it was: nothing there
    // is not looked up again (where something came since, the final rename
    // does not replace it); an entry there is looked at under its spelling.
    if (listed == nullptr) {
        CheckOutput(outputPath, false);
    } else if (listed->atOutputName) {
        outputName_ = listed->atOutputName->name;
        CheckOutput(PathInFolder(folder, outputName_), true);
    }
    MakeOwnFile(folder);
}

void OwnOutputFile::CheckOutput(const std::wstring& outputPath, bool spellingListed) {
    // Only "not found" means that nothing is there: on any other error the
    // final rename could replace whatever it is.
    const DWORD attributes = GetFileAttributesW(outputPath.c_str());
    if (attributes == INVALID_FILE_ATTRIBUTES) {
        const DWORD error = GetLastError();
        if (!IsAbsence(error)) throw Refusal(OutputUnknownMessage(SystemErrorText(error), error));
        return;
    }
    if ((attributes & FILE_ATTRIBUTE_DIRECTORY) != 0) throw Refusal(OutputIsFolderMessage());
    // The only guard against replacing a read-only MP3: a rename over it
    // is refused on Windows, but not everywhere.
    if ((attributes & FILE_ATTRIBUTE_READONLY) != 0) throw Refusal(ReadOnlyOutputMessage());
    // "MY_S~XUH.mp3" may be the short name of "My Song Remix.mp3": that
    // file is no old version of this one. The search also gives the old
    // MP3's own spelling; a name without '~' is nobody's short name, but
    // may differ in case. A name as listed is the file's own already.
    if (!spellingListed) {
        WIN32_FIND_DATAW found;
        const HANDLE search = FindFirstFileW(outputPath.c_str(), &found);
        if (search != INVALID_HANDLE_VALUE) {
            FindClose(search);
            if (!SameFileSystemName(found.cFileName, outputName_))
                throw Refusal(ShortNameOfAnotherFileMessage(found.cFileName));
            outputName_ = found.cFileName;
        }
    }
    // The final rename needs to delete the old MP3; a player that holds
    // it sharing only reading refuses that, now as then.
    const ScopedHandle old(CreateFileW(outputPath.c_str(), DELETE, kAnySharing, nullptr,
                                       OPEN_EXISTING, FILE_FLAG_OPEN_REPARSE_POINT, nullptr));
    if (!old) throw Refusal(CannotReplaceMessage(GetLastError()));
    oldMp3_ = true;
}

void OwnOutputFile::MakeOwnFile(const std::wstring& folder) {
    // Visible: on Windows the converter's open, which replaces the file's
    // attributes, fails on a hidden file (Wine lets it through, so no test
    // here can show it).
    if (const DWORD error = MakeOwnFileIn(folder, kWritingAccess, kWritingSharing, file_, path_))
        throw Refusal(FolderNotWritableMessage(SystemErrorText(error), error));
    if (const DWORD error = ReadFileFacts(file_.Get(), identity_)) {
        Discard();
        throw Refusal(FolderNotWritableMessage(SystemErrorText(error), error));
    }
}

OwnOutputFile::~OwnOutputFile() { Discard(); }

HANDLE OwnOutputFile::Reopen() {
    if (reopened_) return file_.Get();
    // Where the file is now: its folder may have been renamed meanwhile, and
    // the MP3 goes beside its input, wherever that went.
    // Under Wine the system's name for a file in a folder whose name ends in
    // a dot or a blank names nothing; the name it was made under still does.
    std::wstring current;
    if (CurrentPathOf(file_.Get(), current) == 0 &&
        (GetFileAttributesW(current.c_str()) != INVALID_FILE_ATTRIBUTES ||
         GetFileAttributesW(path_.c_str()) == INVALID_FILE_ATTRIBUTES))
        path_ = current;
    // The writing handle stays open until the reopen is possible: where the
    // system cannot say where the folder went (Wine gives the name the file
    // was made under), our file can no longer be named, and is emptied through
    // it, so that what is left takes no room until a later run deletes it.
    if (GetFileAttributesW(path_.c_str()) == INVALID_FILE_ATTRIBUTES && IsAbsence(GetLastError())) {
        const LARGE_INTEGER start = {};
        if (SetFilePointerEx(file_.Get(), start, nullptr, FILE_BEGIN)) SetEndOfFile(file_.Get());
        file_.Close();
        settled_ = true;
        throw ConverterRunError(FolderMovedMessage());
    }
    file_.Close();
    file_ = ScopedHandle(CreateFileW(path_.c_str(), kFinishingAccess, kFinishingSharing, nullptr,
                                     OPEN_EXISTING, FILE_FLAG_OPEN_REPARSE_POINT, nullptr));
    if (!file_) {
        const DWORD error = GetLastError();
        settled_ = true;  // a later sweep deletes it once nobody holds it
        throw ConverterRunError(ConvertedFileLostMessage(SystemErrorText(error), error));
    }
    FileFacts facts;
    if (ReadFileFacts(file_.Get(), facts) != 0 || !SameFile(facts, identity_)) {
        // Another file took its name meanwhile: it is not ours to delete.
        file_.Close();
        settled_ = true;
        throw ConverterRunError(ConvertedFileLostMessage({}, ERROR_FILE_NOT_FOUND));
    }
    reopened_ = true;
    return file_.Get();
}

std::wstring OwnOutputFile::TargetPath() const {
    return PathInFolder(FolderOf(path_), outputName_);
}

void OwnOutputFile::PutInPlace() {
    Reopen();
    // Read-only is checked again at the last moment: the rename over a
    // read-only file is refused on Windows, but not everywhere.
    const DWORD attributes = GetFileAttributesW(TargetPath().c_str());
    if (attributes != INVALID_FILE_ATTRIBUTES && (attributes & FILE_ATTRIBUTE_READONLY) != 0) {
        Discard();
        throw ConverterRunError(ReadOnlyOutputMessage());
    }
    // Something that has the old MP3 open for a moment (a second window's
    // check of it, a preview) refuses the replace for that moment; a player
    // that holds it refuses it every time.
    DWORD error = 0;
    for (int attempt = 1; attempt <= kReplaceAttempts; ++attempt) {
        error = RenameOpenFile(file_.Get(), TargetPath(), true);
        if (error != ERROR_ACCESS_DENIED && error != ERROR_SHARING_VIOLATION) break;
        if (attempt < kReplaceAttempts) Sleep(kReplacePauseMs);
    }
    if (error != 0) {
        Discard();
        throw ConverterRunError(ReplaceFailedMessage(SystemErrorText(error), error));
    }
    settled_ = true;
    file_.Close();
}

bool OwnOutputFile::PutInPlaceUnlessTaken() {
    if (TryPutInPlaceUnlessTaken()) return true;
    Discard();
    return false;
}

bool OwnOutputFile::TryPutInPlaceUnlessTaken() {
    Reopen();
    if (const DWORD error = RenameOpenFile(file_.Get(), TargetPath(), false)) {
        if (error == ERROR_ALREADY_EXISTS || error == ERROR_FILE_EXISTS) return false;
        Discard();
        throw ConverterRunError(ReplaceFailedMessage(SystemErrorText(error), error));
    }
    settled_ = true;
    file_.Close();
    return true;
}

void OwnOutputFile::Discard() noexcept {
    if (settled_) return;
    settled_ = true;
    if (!reopened_) {
        // The handle the converter wrote beside has no delete access: the
        // file is opened again, and deleted only if it is still ours.
        file_.Close();
        file_ = ScopedHandle(CreateFileW(path_.c_str(), DELETE | FILE_READ_ATTRIBUTES, kAnySharing,
                                         nullptr, OPEN_EXISTING, FILE_FLAG_OPEN_REPARSE_POINT,
                                         nullptr));
        FileFacts facts;
        if (!file_ || ReadFileFacts(file_.Get(), facts) != 0 || !SameFile(facts, identity_)) {
            file_.Close();
            return;
        }
    }
    DeleteOpenFile(file_.Get());
    file_.Close();
}

bool OwnOutputFile::LacksSpace() const {
    ULARGE_INTEGER freeToCaller = {}, total = {}, freeOnDisk = {};
    const std::wstring folder = JoinPath(FolderOf(path_), L"");
    if (!GetDiskFreeSpaceExW(folder.c_str(), &freeToCaller, &total, &freeOnDisk)) return false;
    return freeToCaller.QuadPart < kMinFreeBytes;
}

DWORD MakeOwnFileIn(const std::wstring& folder, DWORD access, DWORD sharing, ScopedHandle& file,
                    std::wstring& path) {
    for (int attempt = 1;; ++attempt) {
        const std::wstring candidate =
            PathInFolder(folder, OwnFileName(GetCurrentProcessId(), RandomNumber()));
        file = ScopedHandle(CreateFileW(candidate.c_str(), access, sharing, nullptr, CREATE_NEW,
                                        FILE_ATTRIBUTE_NORMAL, nullptr));
        if (file) {
            path = candidate;
            return 0;
        }
        const DWORD error = GetLastError();
        if (error != ERROR_FILE_EXISTS || attempt == kNameAttempts) return error;
    }
}
