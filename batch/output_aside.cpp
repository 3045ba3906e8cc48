#include "output_aside.h"

#include <optional>
#include <vector>

#include "conversion_request.h"
#include "converter_contract.h"
#include "file_by_handle.h"
#include "file_messages.h"
#include "file_system_names.h"
#include "path_text.h"
#include "win32_error.h"

namespace {

constexpr DWORD kAsideAccess = DELETE | FILE_READ_ATTRIBUTES | FILE_WRITE_ATTRIBUTES | SYNCHRONIZE;
// Others may read and write the aside, but neither rename nor delete it.
constexpr DWORD kAsideSharing = FILE_SHARE_READ | FILE_SHARE_WRITE;
constexpr DWORD kAnySharing = FILE_SHARE_READ | FILE_SHARE_WRITE | FILE_SHARE_DELETE;
constexpr int kKeptBesideAttempts = 100;

ConversionRequestError Refusal(const std::string& message) {
    return ConversionRequestError(message);
}

bool IsAbsence(DWORD error) {
    return error == ERROR_FILE_NOT_FOUND || error == ERROR_PATH_NOT_FOUND;
}
bool IsTakenName(DWORD error) {
    return error == ERROR_ALREADY_EXISTS || error == ERROR_FILE_EXISTS;
}

// The name as the file system compares names: without regard to case.
std::wstring Folded(const std::wstring& name) {
    const int length =
        LCMapStringEx(LOCALE_NAME_INVARIANT, LCMAP_UPPERCASE, name.c_str(),
                      static_cast<int>(name.size()), nullptr, 0, nullptr, nullptr, 0);
    if (length <= 0) return name;
    std::wstring folded(static_cast<size_t>(length), L'\0');
    LCMapStringEx(LOCALE_NAME_INVARIANT, LCMAP_UPPERCASE, name.c_str(),
                  static_cast<int>(name.size()), folded.data(), length, nullptr, nullptr, 0);
    return folded;
}

// What stands at a path: its facts, nothing (error 0), or the error that
// says neither.
std::optional<FileFacts> FactsAt(const std::wstring& path, DWORD& error) {
    FileFacts facts;
    error = ReadFileFactsAt(path, facts);
    if (error == 0) return facts;
    if (IsAbsence(error)) error = 0;
    return std::nullopt;
}

OutputState StateOf(const std::optional<FileFacts>& facts) {
    if (!facts) return {};
    return {true, facts->index, facts->size};
}

// Makes an aside that is held open visible again, its other attributes kept.
DWORD MakeVisible(HANDLE aside) {
    FileFacts facts;
    if (const DWORD error = ReadFileFacts(aside, facts)) return error;
    return SetOpenFileAttributes(aside,
                                 facts.attributes & ~static_cast<DWORD>(FILE_ATTRIBUTE_HIDDEN));
}

}  // namespace

std::uint64_t OutputKeyOf(const std::wstring& outputPath) {
    return OutputKey(Folded(FileNameOf(outputPath)));
}

std::vector<AsideIndex::Leftover> AsideIndex::LeftoversOf(const std::wstring& outputPath) {
    const std::wstring folder = FolderOf(outputPath);
    auto [entry, listNow] = folders_.try_emplace(Folded(folder));
    std::multimap<std::uint64_t, Leftover>& asides = entry->second;
    if (listNow) {
        WIN32_FIND_DATAW found;
        const HANDLE search =
            FindFirstFileExW(JoinPath(folder, std::wstring(kAsideNamePrefix) + L"*").c_str(),
                             FindExInfoBasic, &found, FindExSearchNameMatch, nullptr, 0);
        if (search != INVALID_HANDLE_VALUE) {
            do {
                if (const auto record = ParseAsideFileName(found.cFileName))
                    asides.emplace(record->outputKey,
                                   Leftover{*record, JoinPath(folder, found.cFileName)});
            } while (FindNextFileW(search, &found));
            FindClose(search);
        }
    }
    std::vector<Leftover> leftovers;
    const auto [first, last] = asides.equal_range(OutputKeyOf(outputPath));
    for (auto it = first; it != last; ++it) leftovers.push_back(it->second);
    return leftovers;
}

OutputAside::OutputAside(std::wstring outputPath,
                         const std::vector<AsideIndex::Leftover>& leftovers)
    : outputPath_(std::move(outputPath)),
      outputName_(FileNameOf(outputPath_)),
      folder_(FolderOf(outputPath_)) {
    record_.outputKey = OutputKeyOf(outputPath_);
    for (const AsideIndex::Leftover& leftover : leftovers) Recover(leftover.record, leftover.path);

    // Only "not found" means that nothing is there: on any other error a
    // failure would remove whatever it is.
    const DWORD attributes = GetFileAttributesW(outputPath_.c_str());
    if (attributes == INVALID_FILE_ATTRIBUTES) {
        const DWORD error = GetLastError();
        if (!IsAbsence(error)) throw Refusal(OutputUnknownMessage(SystemErrorText(error), error));
        MarkNothingThere();
    } else {
        if ((attributes & FILE_ATTRIBUTE_DIRECTORY) != 0) throw Refusal(OutputIsFolderMessage());
        if ((attributes & FILE_ATTRIBUTE_READONLY) != 0) throw Refusal(ReadOnlyOutputMessage());
        // "MY_S~XUH.mp3" may be the short name of "My Song Remix.mp3": that
        // file is no old version of this one.
        WIN32_FIND_DATAW found;
        const HANDLE search = FindFirstFileW(outputPath_.c_str(), &found);
        if (search != INVALID_HANDLE_VALUE) {
            FindClose(search);
            if (!SameFileSystemName(found.cFileName, outputName_))
                throw Refusal(ShortNameOfAnotherFileMessage(found.cFileName));
        }
        SetAside(attributes);
    }
    try {
        MakeOutputFile();
    } catch (...) {
        PutOldBack();
        throw;
    }
}

OutputAside::~OutputAside() {
    if (!settled_) PutOldBack();
}

void OutputAside::Recover(const AsideRecord& leftover, const std::wstring& leftoverPath) {
    const ScopedHandle aside(CreateFileW(leftoverPath.c_str(), kAsideAccess, kAsideSharing, nullptr,
                                         OPEN_EXISTING, 0, nullptr));
    if (!aside) {
        const DWORD error = GetLastError();
        if (IsAbsence(error)) return;
        // Held open without sharing delete: the aside of a run still going.
        if (error == ERROR_SHARING_VIOLATION) throw Refusal(OutputOfAnotherRunMessage());
        throw Refusal(CannotRecoverMessage(error));
    }
    DWORD error = 0;
    const std::optional<FileFacts> output = FactsAt(outputPath_, error);
    if (error != 0) throw Refusal(OutputUnknownMessage(SystemErrorText(error), error));

    const auto check = [&](DWORD stepError) {
        if (stepError != 0) throw Refusal(CannotRecoverMessage(stepError));
    };
    const auto removeOutput = [&] { check(DeleteFileW(outputPath_.c_str()) ? 0 : GetLastError()); };
    switch (DecideRecovery(leftover, StateOf(output))) {
        case Recovery::RemoveOutputAndMarker:
            removeOutput();
            [[fallthrough]];
        case Recovery::RemoveMarker:
            check(DeleteOpenFile(aside.Get()));
            return;
        case Recovery::RemoveOutputPutOldBack:
            removeOutput();
            [[fallthrough]];
        case Recovery::PutOldFileBack:
            // Visible first: a kill between the two steps leaves the user's
            // file visible under the aside's name, never hidden under its own.
            check(MakeVisible(aside.Get()));
            check(RenameOpenFile(aside.Get(), outputPath_));
            return;
        case Recovery::KeepBoth:
            check(MakeVisible(aside.Get()));
            for (int attempt = 1; attempt <= kKeptBesideAttempts; ++attempt) {
                const std::wstring keptName = KeptBesideName(outputName_, attempt);
                const DWORD renameError = RenameOpenFile(aside.Get(), JoinPath(folder_, keptName));
                if (renameError == 0) throw Refusal(KeptBesideMessage(outputName_, keptName));
                if (!IsTakenName(renameError)) check(renameError);
            }
            check(ERROR_FILE_EXISTS);
    }
}

void OutputAside::SetAside(DWORD attributes) {
    record_.kind = AsideKind::OldFile;
    ScopedHandle old(CreateFileW(outputPath_.c_str(), kAsideAccess, kAsideSharing, nullptr,
                                 OPEN_EXISTING, FILE_FLAG_OPEN_REPARSE_POINT, nullptr));
    if (!old) throw Refusal(CannotSetAsideMessage(GetLastError()));
    // The rename never replaces a file, so no file of the user's is touched.
    if (const DWORD error = RenameOpenFile(old.Get(), JoinPath(folder_, AsideName())))
        throw Refusal(CannotSetAsideMessage(error));
    aside_ = std::move(old);
    oldAttributes_ = attributes;
    // Hidden so that the user does not take it for a second copy; should the
    // system refuse, a visible aside does no harm.
    SetOpenFileAttributes(aside_.Get(), attributes | FILE_ATTRIBUTE_HIDDEN);
}

void OutputAside::MarkNothingThere() {
    record_.kind = AsideKind::NothingThere;
    aside_ = ScopedHandle(CreateFileW(JoinPath(folder_, AsideName()).c_str(), kAsideAccess,
                                      kAsideSharing, nullptr, CREATE_NEW, FILE_ATTRIBUTE_HIDDEN,
                                      nullptr));
    if (!aside_) throw Refusal(CannotSetAsideMessage(GetLastError()));
}

void OutputAside::MakeOutputFile() {
    ScopedHandle output(CreateFileW(outputPath_.c_str(), GENERIC_READ | GENERIC_WRITE, kAnySharing,
                                    nullptr, CREATE_NEW, FILE_ATTRIBUTE_NORMAL, nullptr));
    if (!output) throw Refusal(CannotSetAsideMessage(GetLastError()));
    FileFacts facts;
    if (const DWORD error = ReadFileFacts(output.Get(), facts))
        throw Refusal(CannotSetAsideMessage(error));
    output.Close();
    madeOutputIndex_ = facts.index;
    AsideRecord recorded = record_;
    recorded.outputIndex = facts.index;
    if (const DWORD error =
            RenameOpenFile(aside_.Get(), JoinPath(folder_, AsideFileName(recorded))))
        throw Refusal(CannotSetAsideMessage(error));
    record_ = recorded;
}

void OutputAside::AcceptNew() {
    settled_ = true;
    if (aside_) DeleteOpenFile(aside_.Get());
    aside_.Close();
}

bool OutputAside::PutOldBack() {
    settled_ = true;
    if (!aside_) return true;
    // Our output goes, and only ours: a file someone put there meanwhile stays.
    bool outputGone = true;
    if (madeOutputIndex_) {
        DWORD error = 0;
        const std::optional<FileFacts> output = FactsAt(outputPath_, error);
        if (output) {
            outputGone = output->index == *madeOutputIndex_ && DeleteFileW(outputPath_.c_str());
        } else if (error != 0) {
            outputGone = false;
        }
    }
    if (!outputGone) {
        // The aside stays for the next run to recover; an old file visible.
        if (HoldsOldFile()) SetOpenFileAttributes(aside_.Get(), oldAttributes_);
        aside_.Close();
        return false;
    }
    bool putBack = true;
    if (HoldsOldFile()) {
        // Visible first, then under its name: see the road's steps above.
        SetOpenFileAttributes(aside_.Get(), oldAttributes_);
        putBack = RenameOpenFile(aside_.Get(), outputPath_) == 0;
    } else {
        DeleteOpenFile(aside_.Get());
    }
    aside_.Close();
    return putBack;
}
