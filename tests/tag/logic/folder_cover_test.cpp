// Which picture of its folder a WMA without one of its own gets.

#include <gtest/gtest.h>

#include "folder_cover.h"

namespace {

// Checks how a cover is picked from a folder's file names. The large album art whose name holds
// the WMA's collection id wins; otherwise Folder.jpg is taken, but only if the folder is one
// album. FolderCoverName gets that second answer through a callback, and IsOneAlbum, tested last,
// works it out from the album titles.
constexpr char kId[] = "{0FB2D6B2-6A4D-4B57-9C1E-3D5A7F0E1C2B}";

TEST(FolderCover, ChoosesByCollectionIdThenByOneAlbum) {
    // Names match in any case and come back as the folder spells them. Art with another id is
    // passed over, so that case falls through to folder.jpg because oneAlbum is true. The small
    // art finds neither name and gives no cover.
    const struct {
        const char* what;
        std::vector<std::wstring> names;
        std::optional<std::string> collectionId;
        bool oneAlbum;
        std::optional<std::wstring> cover;
    } cases[] = {
        {"the album art of the WMA's collection",
         {L"01.wma", L"Folder.jpg", L"AlbumArt_{0FB2D6B2-6A4D-4B57-9C1E-3D5A7F0E1C2B}_Large.jpg"},
         kId,
         false,
         L"AlbumArt_{0FB2D6B2-6A4D-4B57-9C1E-3D5A7F0E1C2B}_Large.jpg"},
        {"its name in another case",
         {L"albumart_{0fb2d6b2-6a4d-4b57-9c1e-3d5a7f0e1c2b}_large.JPG"},
         kId,
         false,
         L"albumart_{0fb2d6b2-6a4d-4b57-9c1e-3d5a7f0e1c2b}_large.JPG"},
        {"another collection's art, one album",
         {L"AlbumArt_{11111111-2222-3333-4444-555555555555}_Large.jpg", L"folder.jpg"},
         kId,
         true,
         L"folder.jpg"},
        {"the small art is not the large",
         {L"AlbumArt_{0FB2D6B2-6A4D-4B57-9C1E-3D5A7F0E1C2B}_Small.jpg"},
         kId,
         true,
         std::nullopt},
        {"no collection id, one album",
         {L"01.wma", L"Folder.jpg"},
         std::nullopt,
         true,
         L"Folder.jpg"},
        {"no collection id, two albums",
         {L"01.wma", L"Folder.jpg"},
         std::nullopt,
         false,
         std::nullopt},
        {"one album, no Folder.jpg", {L"01.wma", L"cover.jpg"}, std::nullopt, true, std::nullopt},
        {"a Folder.jpg by another name",
         {L"Folder.jpeg", L"Folder.jpg.txt"},
         std::nullopt,
         true,
         std::nullopt},
    };
    for (const auto& c : cases) {
        int asked = 0;
        // The comma expression counts the call and then returns the case's answer, so asked tells
        // whether the callback was used at all.
        const std::optional<std::wstring> cover =
            FolderCoverName(c.names, c.collectionId, [&] { return ++asked, c.oneAlbum; });
        EXPECT_EQ(cover, c.cover) << c.what;
        // The folder's albums are read only when the collection's art is not there.
        if (cover && cover->rfind(L"AlbumArt_", 0) == 0) EXPECT_EQ(asked, 0) << c.what;
    }
}

TEST(FolderCover, IsOneAlbumWhenEveryWmaCarriesTheSameTitle) {
    using Albums = std::vector<std::optional<std::string>>;
    EXPECT_TRUE(IsOneAlbum(Albums{"앨범"}));
    EXPECT_TRUE(IsOneAlbum(Albums{"앨범", "앨범", "앨범"}));
    EXPECT_FALSE(IsOneAlbum(Albums{"앨범", "앨범 2"}));
    // Titles are compared exactly, unlike file names, where case is ignored.
    EXPECT_FALSE(IsOneAlbum(Albums{"Album", "album"}));
    EXPECT_FALSE(IsOneAlbum(Albums{"앨범", std::nullopt})) << "a WMA that could not be read";
    EXPECT_FALSE(IsOneAlbum(Albums{"", ""})) << "no title is no album";
    // A folder without any WMA has no title to agree on, so it is not an album.
    EXPECT_FALSE(IsOneAlbum(Albums{}));
}

}  // namespace
