#include "folder_entry.h"

namespace {

// The cloud files tags differ only in the four bits of this mask.
constexpr std::uint32_t kCloudFilesTag = 0x9000001A;
constexpr std::uint32_t kCloudFilesTagVariants = 0x0000F000;

}  // namespace

bool IsCloudFilesTag(std::uint32_t reparseTag) {
    return (reparseTag & ~kCloudFilesTagVariants) == kCloudFilesTag;
}

FolderEntry KindOfFolderEntry(std::uint32_t attributes, std::uint32_t reparseTag) {
    if ((attributes & kAttributeDirectory) == 0) return FolderEntry::File;
    if ((attributes & kAttributeReparsePoint) == 0) return FolderEntry::Folder;
    return IsCloudFilesTag(reparseTag) ? FolderEntry::Folder : FolderEntry::Skipped;
}
