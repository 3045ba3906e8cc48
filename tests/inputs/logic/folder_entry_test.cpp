/*
 * Checks how KindOfFolderEntry sorts a directory entry into Folder, Skipped or File from two
 * numbers alone, its attribute bits and its reparse tag, so no real folders or links are needed.
 * One table of cases drives the single test.
 */
#include <gtest/gtest.h>

#include <cstdint>

#include "folder_entry.h"

namespace {

constexpr std::uint32_t kFolder = kAttributeDirectory;
// With both bits set the tag decides. Tag 0xA000000C shows it: Skipped here, but Folder without
// the reparse bit and File without the directory bit.
constexpr std::uint32_t kLinkedFolder = kAttributeDirectory | kAttributeReparsePoint;

// The accepted tags differ only in bits 12 to 15, from 0x9000001A to 0x9000F01A. A match must
// ignore just those four: 0x9001001A sets bit 16 and 0xB000001A bit 29, and both are skipped.
TEST(FolderEntry, OnlyPlainAndCloudFilesFoldersAreWalkedInto) {
    const struct {
        const char* what;
        std::uint32_t attributes;
        std::uint32_t tag;
        FolderEntry kind;
    } cases[] = {
        {"a plain folder", kFolder, 0, FolderEntry::Folder},
        {"a plain folder, the tag field unset", kFolder, 0xA000000C, FolderEntry::Folder},
        {"a read-only, hidden folder", kFolder | 0x1 | 0x2, 0, FolderEntry::Folder},
        {"IO_REPARSE_TAG_CLOUD", kLinkedFolder, 0x9000001A, FolderEntry::Folder},
        {"IO_REPARSE_TAG_CLOUD_1", kLinkedFolder, 0x9000101A, FolderEntry::Folder},
        {"IO_REPARSE_TAG_CLOUD_7", kLinkedFolder, 0x9000701A, FolderEntry::Folder},
        {"IO_REPARSE_TAG_CLOUD_F", kLinkedFolder, 0x9000F01A, FolderEntry::Folder},
        {"a symbolic link", kLinkedFolder, 0xA000000C, FolderEntry::Skipped},
        {"a junction", kLinkedFolder, 0xA0000003, FolderEntry::Skipped},
        {"a symbolic link under Wine (tag 0)", kLinkedFolder, 0, FolderEntry::Skipped},
        {"a WSL symbolic link", kLinkedFolder, 0xA000001D, FolderEntry::Skipped},
        {"a projected file system folder", kLinkedFolder, 0x9000001C, FolderEntry::Skipped},
        {"an old OneDrive tag", kLinkedFolder, 0x80000021, FolderEntry::Skipped},
        {"a tag next to the cloud ones", kLinkedFolder, 0x9000001B, FolderEntry::Skipped},
        {"a cloud tag with another high bit", kLinkedFolder, 0xB000001A, FolderEntry::Skipped},
        {"a cloud tag with a bit beyond the variants", kLinkedFolder, 0x9001001A,
         FolderEntry::Skipped},
        {"an unknown tag", kLinkedFolder, 0x12345678, FolderEntry::Skipped},
        {"a file", 0x20, 0, FolderEntry::File},
        {"a symbolic link to a file", kAttributeReparsePoint, 0xA000000C, FolderEntry::File},
        {"a cloud files placeholder file", kAttributeReparsePoint, 0x9000001A, FolderEntry::File},
    };
    for (const auto& c : cases) {
        EXPECT_EQ(KindOfFolderEntry(c.attributes, c.tag), c.kind) << c.what;
    }
}

}  // namespace
