// What a batch converts, under Wine: what a drop of a real folder tree gives
// (made by batch_tests.sh, with symbolic links in it and a folder too deep
// to list), and the inputs each under its long name, each file once.

#include <gtest/gtest.h>

#include <windows.h>

#include <cstdint>
#include <string>
#include <vector>

#include "command_line_paths.h"
#include "dropped_files.h"
#include "input_files.h"
#include "long_path.h"
#include "natural_order.h"
#include "path_text.h"
#include "text_encoding.h"
#include "win32/expected_environment.h"
#include "win32/test_folders.h"

namespace {

using Names = std::vector<std::wstring>;

// Paths as the user knows them, and as they are given.
Names Shown(const std::vector<FilePath>& paths) {
    Names shown;
    for (const FilePath& path : paths) shown.push_back(path.Shown());
    return shown;
}
std::vector<FilePath> Given(const Names& paths) {
    std::vector<FilePath> given;
    for (const std::wstring& path : paths) given.push_back(PathGiven(path));
    return given;
}

// The order itself is tested on the host, whose wchar_t has 32 bits; here,
// with UTF-16 code units, it must come out the same.
TEST(NaturalOrder, IsTheSameInUtf16) {
    EXPECT_EQ(InNaturalOrder({L"\uF900.wma", L"\U0001F3B5 10.wma", L"\U0001F3B5 2.wma",
                              L"\uD7A3.wma", L"A4294967296.wma", L"a0.wma", L"_.wma"}),
              (Names{L"_.wma", L"a0.wma", L"A4294967296.wma", L"\uD7A3.wma", L"\U0001F3B5 2.wma",
                     L"\U0001F3B5 10.wma", L"\uF900.wma"}));
}

class Drop : public testing::Test {
protected:
    std::wstring In(const std::wstring& path) const { return tree_ + L"\\" + path; }
    Names InTree(const Names& paths) const {
        Names full;
        for (const std::wstring& path : paths) full.push_back(In(path));
        return full;
    }

    const std::wstring tree_ = ExpectedEnvironment::Variable(L"VELMORA_TREE");
};

TEST_F(Drop, FolderGivesItsWmaFilesFolderByFolderWithoutFollowingLinks) {
    ASSERT_FALSE(tree_.empty()) << "VELMORA_TREE names the tree batch_tests.sh made";
    const DroppedFiles dropped = CollectDroppedFiles({tree_});
    EXPECT_EQ(Shown(dropped.wmaFiles),
              InTree({L"Loose.wma", L"Album 2\\9 Track.WMA", L"Album 2\\10 Track.wma",
                      L"Album 2\\CD 1\\1 First.wma", L"Album 10\\Song.Wma"}));
    EXPECT_EQ(dropped.leftOut.otherFiles, 2) << "cover.jpg and notes.txt";
    EXPECT_TRUE(dropped.leftOut.unlistedFolders.empty());
}

TEST_F(Drop, DroppedFilesComeBeforeDroppedFoldersEachInOrder) {
    const DroppedFiles dropped = CollectDroppedFiles(
        {In(L"notes.txt"), In(L"Album 10"), In(L"Loose.wma"), In(L"Album 2\\CD 1")});
    EXPECT_EQ(Shown(dropped.wmaFiles),
              InTree({L"Loose.wma", L"Album 2\\CD 1\\1 First.wma", L"Album 10\\Song.Wma"}));
    EXPECT_EQ(dropped.leftOut.otherFiles, 1);
}

TEST_F(Drop, ALinkDroppedByTheUserIsTaken) {
    const DroppedFiles dropped = CollectDroppedFiles({In(L"elsewhere")});
    EXPECT_EQ(Shown(dropped.wmaFiles), InTree({L"elsewhere\\Far.wma"}));
}

// An empty drive's root lists not even "." and ".."; it holds nothing, and
// is no folder that could not be opened.
TEST_F(Drop, AnEmptyDriveRootHoldsNothingToTell) {
    const std::wstring root = ExpectedEnvironment::Variable(L"VELMORA_EMPTY_DRIVE");
    ASSERT_FALSE(root.empty()) << "VELMORA_EMPTY_DRIVE names the drive inputs_tests.sh made";
    ASSERT_NE(GetFileAttributesW(root.c_str()), INVALID_FILE_ATTRIBUTES) << Utf8(root);
    WIN32_FIND_DATAW found;
    ASSERT_EQ(FindFirstFileW((root + L"*").c_str(), &found), INVALID_HANDLE_VALUE);
    ASSERT_EQ(GetLastError(), static_cast<DWORD>(ERROR_FILE_NOT_FOUND)) << "as Windows lists it";
    const DroppedFiles dropped = CollectDroppedFiles({root});
    EXPECT_TRUE(dropped.wmaFiles.empty());
    EXPECT_TRUE(dropped.leftOut.Nothing())
        << dropped.leftOut.unlistedFolders.size() << " folders named";
}

// A name gone since it was dropped, or mistyped on the command line: named
// with the system's error, in the order given, the others taken all the same.
TEST_F(Drop, PathsThatCannotBeReachedAreNamedWithTheirError) {
    const DroppedFiles dropped = CollectDroppedFiles(
        {In(L"gone.wma"), In(L"Loose.wma"), In(L"no such folder\\song.wma"), In(L"Album 10")});
    EXPECT_EQ(Shown(dropped.wmaFiles), InTree({L"Loose.wma", L"Album 10\\Song.Wma"}));
    ASSERT_EQ(dropped.leftOut.missingPaths.size(), 2u);
    const MissingPath& file = dropped.leftOut.missingPaths[0];
    const MissingPath& inFolder = dropped.leftOut.missingPaths[1];
    EXPECT_EQ(file.path, In(L"gone.wma"));
    EXPECT_EQ(file.errorCode, static_cast<std::uint32_t>(ERROR_FILE_NOT_FOUND));
    EXPECT_FALSE(file.reason.empty());
    EXPECT_EQ(inFolder.path, In(L"no such folder\\song.wma"));
    EXPECT_EQ(inFolder.errorCode, static_cast<std::uint32_t>(ERROR_PATH_NOT_FOUND));
    EXPECT_EQ(dropped.leftOut.otherFiles, 0);
    EXPECT_TRUE(dropped.leftOut.unlistedFolders.empty());
}

// The walk reaches a folder whose path is longer than the file system takes
// (on Windows beyond MAX_PATH, under Wine beyond what Linux opens): it cannot
// be listed, and is named with the error instead of vanishing.
TEST_F(Drop, AFolderThatCannotBeListedIsNamed) {
    const std::wstring deep = ExpectedEnvironment::Variable(L"VELMORA_DEEP_TREE");
    ASSERT_FALSE(deep.empty()) << "VELMORA_DEEP_TREE names the deep tree batch_tests.sh made";
    const DroppedFiles dropped = CollectDroppedFiles({deep});
    EXPECT_EQ(Shown(dropped.wmaFiles), Names{deep + L"\\Top.wma"});
    EXPECT_EQ(dropped.leftOut.otherFiles, 0);
    ASSERT_EQ(dropped.leftOut.unlistedFolders.size(), 1u);
    const UnlistedFolder& folder = dropped.leftOut.unlistedFolders.front();
    EXPECT_EQ(folder.path.rfind(deep + L"\\d", 0), 0u) << WideToUtf8(folder.path);
    EXPECT_GT(folder.path.size(), 3000u) << WideToUtf8(folder.path);
    EXPECT_NE(folder.errorCode, 0u);
}

// A folder as a music library holds it: only what the user could have meant
// to convert counts as left out.
TEST_F(Drop, CountsAsLeftOutOnlyFilesTheUserMightHaveMeant) {
    ScratchFolder folder;
    for (const wchar_t* name :
         {L"song.wma", L"song.mp3", L"OLD.MP3", L"notes.txt", L"clip.m4a",
          L"~velmora-4242-0123456789abcdef.tmp", L"~velmora-0123456789abcdef.mp3",
          L"~velmora-fedcba9876543210-2.none", L"Folder.jpg", L"desktop.ini", L"Thumbs.db"})
        WriteTextFile(folder / name, "x");
    SetFileAttributesW((folder / L"Folder.jpg").c_str(), FILE_ATTRIBUTE_HIDDEN);
    SetFileAttributesW((folder / L"desktop.ini").c_str(),
                       FILE_ATTRIBUTE_HIDDEN | FILE_ATTRIBUTE_SYSTEM);
    // System, not hidden; and the earlier way's marker, left visible.
    ASSERT_TRUE(SetFileAttributesW((folder / L"Thumbs.db").c_str(), FILE_ATTRIBUTE_SYSTEM));
    ASSERT_EQ(GetFileAttributesW((folder / L"Thumbs.db").c_str()) & FILE_ATTRIBUTE_HIDDEN, 0u);
    const DroppedFiles dropped = CollectDroppedFiles({folder.Path()});
    EXPECT_EQ(Shown(dropped.wmaFiles), Names{folder / L"song.wma"});
    EXPECT_EQ(dropped.leftOut.otherFiles, 2) << "notes.txt and clip.m4a";
    // Dropped by themselves, the same.
    const DroppedFiles alone = CollectDroppedFiles({folder / L"song.mp3", folder / L"clip.m4a"});
    EXPECT_TRUE(alone.wmaFiles.empty());
    EXPECT_EQ(alone.leftOut.otherFiles, 1);
}

// Playlists are neither converted nor left out: the batch makes their MP3
// twins. Dropped by themselves or found in a dropped folder, in the order the
// WMAs come in.
TEST_F(Drop, TakesPlaylistsApartAndNeverCountsThemAsLeftOut) {
    ScratchFolder music;
    CreateDirectoryW((music / L"Playlists").c_str(), nullptr);
    for (const wchar_t* name :
         {L"Playlists\\10 Road.M3U", L"Playlists\\2 Walk.m3u8", L"Playlists\\Mix.wpl",
          L"Playlists\\notes.txt", L"Song.wma", L"밤.zpl", L"Old.ASX"})
        WriteTextFile(music / name, "x");
    const DroppedFiles dropped =
        CollectDroppedFiles({music / L"Playlists", music / L"밤.zpl", music / L"Song.wma"});
    EXPECT_EQ(Shown(dropped.wmaFiles), Names{music / L"Song.wma"});
    EXPECT_EQ(Shown(dropped.playlists),
              (Names{music / L"밤.zpl", music / L"Playlists\\2 Walk.m3u8",
                     music / L"Playlists\\10 Road.M3U", music / L"Playlists\\Mix.wpl"}));
    EXPECT_EQ(dropped.leftOut.otherFiles, 1) << "notes.txt";
    EXPECT_EQ(CollectDroppedFiles({music.Path()}).playlists.size(), 5u);
}

// Inputs in a scratch folder: each under its long name, each file once.
class Inputs : public testing::Test {
protected:
    std::wstring NewFile(const std::wstring& name) {
        const std::wstring path = In(name);
        WriteTextFile(path, Utf8(name));
        return path;
    }
    std::wstring HardLink(const std::wstring& name, const std::wstring& target) {
        const std::wstring path = In(name);
        EXPECT_TRUE(CreateHardLinkW(path.c_str(), target.c_str(), nullptr)) << GetLastError();
        return path;
    }
    static std::wstring ShortName(const std::wstring& path) {
        wchar_t buffer[MAX_PATH];
        const DWORD length = GetShortPathNameW(path.c_str(), buffer, MAX_PATH);
        EXPECT_GT(length, 0u) << GetLastError();
        return std::wstring(buffer, length);
    }
    static std::wstring UpperCase(std::wstring path) {
        CharUpperBuffW(path.data(), static_cast<DWORD>(path.size()));
        return path;
    }

    // The scratch folder under its long name: the temporary folder can be
    // given under a short one ("C:\\Users\\LONGNA~1\\AppData\\Local\\Temp").
    std::wstring In(const std::wstring& name) const { return JoinPath(folder_, name); }

    ScratchFolder scratch_{L"내 음악"};
    const std::wstring folder_ = [this] {
        wchar_t buffer[MAX_PATH];
        const DWORD length = GetLongPathNameW(scratch_.Path().c_str(), buffer, MAX_PATH);
        return length > 0 && length < MAX_PATH ? std::wstring(buffer, length) : scratch_.Path();
    }();
};

TEST_F(Inputs, EachFileOnceUnderItsLongNameAtItsFirstPlace) {
    const std::wstring song = NewFile(L"My Song Remix.wma");
    const std::wstring other = NewFile(L"다른 노래.wma");
    const std::wstring link = HardLink(L"같은 노래.wma", song);
    const std::wstring shortSong = ShortName(song);
    ASSERT_NE(FileNameOf(shortSong), FileNameOf(song)) << "a mangled 8.3 name";
    const std::wstring gone = In(L"지운 노래.wma");

    const struct {
        const char* what;
        Names given;
        Names converted;
    } cases[] = {
        {"distinct files", {song, other}, {song, other}},
        {"the same path twice", {song, other, song}, {song, other}},
        {"the same path in another case", {song, UpperCase(song)}, {song}},
        {"a hard link, the first name kept", {other, link, song}, {other, link}},
        {"a short name alone", {shortSong}, {song}},
        {"a short and a long name", {shortSong, other, song}, {song, other}},
        {"a file that is gone, by its name", {gone, other, UpperCase(gone)}, {gone, other}},
        {"files that are gone, each once", {gone, In(L"b.wma")}, {gone, In(L"b.wma")}},
    };
    for (const auto& c : cases) {
        EXPECT_EQ(Shown(UniqueInputs(Given(c.given))), c.converted) << c.what;
    }
}

TEST_F(Inputs, ADropGivesEachFileOnce) {
    const std::wstring song = NewFile(L"My Song Remix.wma");
    const std::wstring other = NewFile(L"b.wma");
    HardLink(L"c.wma", song);
    // The file dropped under its short name, and its folder with it.
    const DroppedFiles dropped = CollectDroppedFiles({folder_, ShortName(song)});
    ASSERT_EQ(dropped.wmaFiles.size(), 4u);
    EXPECT_EQ(Shown(UniqueInputs(dropped.wmaFiles)), (Names{song, other}));
}

// Each folder is listed once, and the listing tells each WMA what stood at
// its MP3's name (in any case: a folder too), its own size and last-write
// time, and its identity; a name the listing cannot answer for (one with
// '~', which may be another file's short name) is left to be looked up.
TEST_F(Inputs, TheListingTellsEachWmaWhatStandsAtItsMp3sName) {
    const std::wstring lone = NewFile(L"lone.wma");
    HardLink(L"link.wma", lone);
    NewFile(L"Song.wma");
    WriteTextFile(In(L"SONG.MP3"), "12345");
    NewFile(L"Album.wma");
    ASSERT_TRUE(CreateDirectoryW(In(L"album.mp3").c_str(), nullptr));
    NewFile(L"tilde~1.wma");
    NewFile(L"tilde~2.wma");
    WriteTextFile(In(L"tilde~2.mp3"), "x");
    const DroppedFiles dropped = CollectDroppedFiles({folder_, lone});
    ASSERT_EQ(Shown(dropped.wmaFiles),
              (Names{lone, In(L"Album.wma"), In(L"link.wma"), lone, In(L"Song.wma"),
                     In(L"tilde~1.wma"), In(L"tilde~2.wma")}));
    ASSERT_EQ(dropped.listed.size(), dropped.wmaFiles.size());
    EXPECT_FALSE(dropped.listed[0]) << "dropped by itself";
    for (size_t i = 1; i < dropped.listed.size(); ++i)
        ASSERT_TRUE(dropped.listed[i]) << Utf8(dropped.wmaFiles[i].Shown());

    const auto atMp3Name = [&](size_t i) { return dropped.listed[i]->wma->atOutputName; };
    ASSERT_TRUE(dropped.listed[1]->wma && atMp3Name(1));
    EXPECT_EQ(atMp3Name(1)->name, L"album.mp3");
    EXPECT_NE(atMp3Name(1)->attributes & FILE_ATTRIBUTE_DIRECTORY, 0u);
    ASSERT_TRUE(dropped.listed[3]->wma);
    EXPECT_FALSE(atMp3Name(3)) << "nothing at lone.mp3";
    WIN32_FILE_ATTRIBUTE_DATA facts;
    ASSERT_TRUE(GetFileAttributesExW(lone.c_str(), GetFileExInfoStandard, &facts));
    EXPECT_EQ(dropped.listed[3]->wma->size, facts.nFileSizeLow);
    EXPECT_EQ(dropped.listed[3]->wma->lastWriteTime,
              static_cast<std::uint64_t>(facts.ftLastWriteTime.dwHighDateTime) << 32 |
                  facts.ftLastWriteTime.dwLowDateTime);
    ASSERT_TRUE(dropped.listed[4]->wma && atMp3Name(4));
    EXPECT_EQ(atMp3Name(4)->name, L"SONG.MP3") << "as spelled";
    EXPECT_EQ(atMp3Name(4)->size, 5u);
    EXPECT_FALSE(dropped.listed[5]->wma) << "tilde~1.mp3 may stand for another file";
    ASSERT_TRUE(dropped.listed[6]->wma && atMp3Name(6));
    EXPECT_EQ(atMp3Name(6)->name, L"tilde~2.mp3");

    // The hard link and the file dropped by itself are one file, whose
    // identity the listing gave.
    EXPECT_EQ(dropped.listed[2]->identity.index, dropped.listed[3]->identity.index);
    EXPECT_NE(dropped.listed[2]->identity.index, 0u);
    std::vector<std::optional<FileIdentity>> identities;
    for (const std::optional<ListedFile>& listed : dropped.listed)
        identities.push_back(listed ? std::optional(listed->identity) : std::nullopt);
    Names unique;
    for (const UniqueInput& input : UniqueInputsAt(dropped.wmaFiles, identities))
        unique.push_back(input.path.Shown());
    EXPECT_EQ(unique, (Names{lone, In(L"Album.wma"), In(L"Song.wma"), In(L"tilde~1.wma"),
                             In(L"tilde~2.wma")}));
}

// The paths given on the program's command line, split as the system splits
// it and each made whole against the current folder, whatever the code page.
class CommandLine : public testing::Test {
protected:
    void SetUp() override {
        ASSERT_NE(GetCurrentDirectoryW(MAX_PATH, before_), 0u);
        ASSERT_TRUE(SetCurrentDirectoryW(folder_.Path().c_str()));
        wchar_t current[MAX_PATH];
        const DWORD length = GetCurrentDirectoryW(MAX_PATH, current);
        current_ = std::wstring(current, length);
    }
    void TearDown() override { SetCurrentDirectoryW(before_); }

    ScratchFolder folder_{L"명령줄 \U0001F3B5"};
    std::wstring current_;

private:
    wchar_t before_[MAX_PATH] = {};
};

TEST_F(CommandLine, GivesTheArgumentsAfterTheProgramEachMadeWhole) {
    const std::wstring parent = FolderOf(current_);
    const struct {
        const char* what;
        std::wstring line;
        Names paths;
    } cases[] = {
        {"the program alone", L"\"C:\\Program Files\\Velmora\\Velmora.exe\"", {}},
        {"nothing at all", L"", {}},
        {"full paths as Explorer quotes them",
         L"Velmora.exe \"D:\\음악\\내 노래.wma\" \"D:\\음악\\앨범\" E:\\a.wma",
         {L"D:\\음악\\내 노래.wma", L"D:\\음악\\앨범", L"E:\\a.wma"}},
        {"relative paths against the current folder",
         L"Velmora.exe \"새 폴더\\1.wma\" . ..\\2.wma",
         {current_ + L"\\새 폴더\\1.wma", current_, JoinPath(parent, L"2.wma")}},
        {"slashes and dots resolved", L"Velmora.exe D:/음악/./앨범/../1.wma", {L"D:\\음악\\1.wma"}},
        {"names beyond every code page",
         L"Velmora.exe \"\U0001F3B5 intro.wma\" Beyoncé.wma",
         {current_ + L"\\\U0001F3B5 intro.wma", current_ + L"\\Beyoncé.wma"}},
        {"an empty argument left out", L"Velmora.exe \"\" a.wma", {current_ + L"\\a.wma"}},
        {"the extended-length form as given",
         L"Velmora.exe \"\\\\?\\D:\\음악\\곡. \"",
         {L"\\\\?\\D:\\음악\\곡. "}},
        {"a share", L"Velmora.exe \\\\server\\음악\\a.wma", {L"\\\\server\\음악\\a.wma"}},
    };
    for (const auto& c : cases) {
        EXPECT_EQ(PathsOnCommandLine(c.line.c_str()), c.paths) << c.what;
    }
}

}  // namespace
