#include "dropped_files.h"

#include <windows.h>

#include <algorithm>
#include <unordered_map>

#include "conversion_request.h"
#include "file_system_names.h"
#include "folder_entry.h"
#include "folder_listing.h"
#include "leftover_names.h"
#include "long_path.h"
#include "natural_order.h"
#include "path_text.h"
#include "playlist_format.h"
#include "win32_error.h"

namespace {

static_assert(kAttributeDirectory == FILE_ATTRIBUTE_DIRECTORY);
static_assert(kAttributeReparsePoint == FILE_ATTRIBUTE_REPARSE_POINT);

constexpr wchar_t kWmaExtension[] = L".wma";
constexpr wchar_t kMp3Extension[] = L".mp3";

bool IsFolder(DWORD attributes) { return (attributes & FILE_ATTRIBUTE_DIRECTORY) != 0; }

// Files a folder of music holds beside its WMAs that nobody meant to
// convert: MP3s (converted ones among them), hidden and system files (a
// media player's Folder.jpg and desktop.ini), and this program's own.
bool IsNoneOfTheUsersConcern(const std::wstring& path, DWORD attributes) {
    const std::wstring name = FileNameOf(path);
    return HasExtension(name, kMp3Extension) ||
           (attributes & (FILE_ATTRIBUTE_HIDDEN | FILE_ATTRIBUTE_SYSTEM)) != 0 ||
           OwnFileProcess(name) || EarlierLeftoverOf(name);
}

void TakeFile(const FilePath& path, DWORD attributes, bool inFolder, DroppedFiles& dropped,
              std::optional<ListedFile> listed = std::nullopt) {
    const std::wstring name = path.Name();
    if (HasExtension(name, kWmaExtension)) {
        dropped.wmaFiles.push_back(path);
        dropped.inFolder.push_back(inFolder);
        dropped.listed.push_back(std::move(listed));
    } else if (PlaylistFormatOf(name)) {
        dropped.playlists.push_back(path);
    } else if (!IsNoneOfTheUsersConcern(name, attributes)) {
        ++dropped.leftOut.otherFiles;
    }
}

struct FoundFile {
    FilePath path;
    DWORD attributes;
    // Its place in its folder's listing, for a file found there.
    const FolderListingEntry* listed = nullptr;
};

std::vector<FoundFile> FilesInNaturalOrder(std::vector<FoundFile> files) {
    std::stable_sort(files.begin(), files.end(), [](const FoundFile& a, const FoundFile& b) {
        return NaturalLess(a.path.Shown(), b.path.Shown());
    });
    return files;
}

std::vector<FilePath> FoldersInNaturalOrder(std::vector<FilePath> folders) {
    std::stable_sort(folders.begin(), folders.end(), [](const FilePath& a, const FilePath& b) {
        return NaturalLess(a.Shown(), b.Shown());
    });
    return folders;
}

void NoteUnlisted(const FilePath& folder, DWORD error, DroppedFiles& dropped) {
    dropped.leftOut.unlistedFolders.push_back({folder.Shown(), error, SystemErrorText(error)});
}

// The entries of a listing by their names as the file system compares them.
class EntriesByName {
public:
    explicit EntriesByName(const FolderListing& listing) {
        for (const FolderListingEntry& entry : listing.entries)
            byKey_.emplace(FileSystemKey(entry.entry.name), &entry.entry);
    }

    const ListedEntry* Find(const std::wstring& name) const {
        const auto found = byKey_.find(FileSystemKey(name));
        return found == byKey_.end() ? nullptr : found->second;
    }

private:
    std::unordered_map<std::wstring, const ListedEntry*> byKey_;
};

// What the listing tells of a WMA in it: its identity, and where the listing
// answers for its MP3's name, its own facts and what stands at that name.
ListedFile ListedFileOf(const FolderListing& listing, const FolderListingEntry& wma,
                        const EntriesByName& byName) {
    // A link is listed as itself, not as the file it leads to, which is what
    // opening it reaches: it is looked at as a file dropped by itself is.
    if ((wma.entry.attributes & FILE_ATTRIBUTE_REPARSE_POINT) != 0) return {};
    ListedFile listed{{listing.volume, wma.index}, std::nullopt};
    if (!listing.Whole()) return listed;
    const std::wstring mp3Name = MakeOutputFileName(wma.entry.name, SameFileSystemName);
    const ListedEntry* atMp3Name = byName.Find(mp3Name);
    if (atMp3Name == nullptr && !ListingAnswersForName(mp3Name)) return listed;
    listed.wma = ListedWma{wma.entry.size, wma.entry.lastWriteTime, std::nullopt};
    if (atMp3Name != nullptr) listed.wma->atOutputName = *atMp3Name;
    return listed;
}

// Every path found by listing is the folder's joined with the name as
// listed: never made whole again, so that "앨범." stays "앨범.", not the
// "앨범" beside it.
void TakeFolder(const FilePath& folder, DroppedFiles& dropped) {
    const FolderListing listing = ListFolder(folder);
    if (listing.openError != 0) {
        NoteUnlisted(folder, listing.openError, dropped);
        return;
    }
    dropped.folders.push_back(folder);
    std::vector<FoundFile> files;
    std::vector<FilePath> folders;
    for (const FolderListingEntry& listed : listing.entries) {
        const ListedEntry& entry = listed.entry;
        switch (KindOfFolderEntry(entry.attributes, listed.reparseTag)) {
            case FolderEntry::File:
                files.push_back({folder.Joined(entry.name), entry.attributes, &listed});
                break;
            case FolderEntry::Folder:
                folders.push_back(folder.Joined(entry.name));
                break;
            case FolderEntry::Skipped:
                break;
        }
    }
    // A listing that broke off is named too; what it gave is still taken.
    if (listing.endError != 0) NoteUnlisted(folder, listing.endError, dropped);
    const EntriesByName byName(listing);
    for (const FoundFile& file : FilesInNaturalOrder(files)) {
        const bool wma = HasExtension(file.path.Name(), kWmaExtension);
        TakeFile(file.path, file.attributes, true, dropped,
                 wma ? std::optional(ListedFileOf(listing, *file.listed, byName)) : std::nullopt);
    }
    for (const FilePath& subfolder : FoldersInNaturalOrder(folders)) TakeFolder(subfolder, dropped);
}

}  // namespace

DroppedFiles CollectDroppedFiles(const std::vector<std::wstring>& paths) {
    DroppedFiles dropped;
    std::vector<FoundFile> files;
    std::vector<FilePath> folders;
    for (const std::wstring& given : paths) {
        const FilePath path = PathGiven(given);
        const DWORD attributes = GetFileAttributesW(path.ForCalls().c_str());
        if (attributes == INVALID_FILE_ATTRIBUTES) {
            const DWORD error = GetLastError();
            dropped.leftOut.missingPaths.push_back({given, error, SystemErrorText(error)});
            continue;
        }
        // A folder dropped by the user is taken even when it is a link.
        if (IsFolder(attributes)) {
            folders.push_back(LongNameOf(path));
        } else {
            files.push_back({path, attributes});
        }
    }
    for (const FoundFile& file : FilesInNaturalOrder(files))
        TakeFile(file.path, file.attributes, false, dropped);
    for (const FilePath& folder : FoldersInNaturalOrder(folders)) TakeFolder(folder, dropped);
    return dropped;
}
