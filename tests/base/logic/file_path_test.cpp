// A path as it enters Velmora: whole paths taken as they are, every name
// kept, in the extended form for file calls; the rest left to be made whole.

#include <gtest/gtest.h>

#include <optional>
#include <string>

#include "file_path.h"

namespace {

// Makes a path printable in a failure message, each wchar_t beyond ASCII becoming '?'; the checks
// themselves compare the wide text.
std::string Narrow(const std::wstring& text) {
    std::string narrow;
    for (wchar_t c : text) narrow += c < 128 ? static_cast<char>(c) : '?';
    return narrow;
}

TEST(FilePath, TakesWholePathsAsTheyAreEveryNameKept) {
    const struct {
        const wchar_t* given;
        const wchar_t* forCalls;
        const wchar_t* shown;
    } cases[] = {
        {L"C:\\Music\\01.wma", L"\\\\?\\C:\\Music\\01.wma", L"C:\\Music\\01.wma"},
        // Trailing dots and blanks are names of their own, not to be dropped.
        {L"C:\\앨범.\\01.wma", L"\\\\?\\C:\\앨범.\\01.wma", L"C:\\앨범.\\01.wma"},
        {L"C:\\폴더 \\01 .wma", L"\\\\?\\C:\\폴더 \\01 .wma", L"C:\\폴더 \\01 .wma"},
        {L"C:\\", L"\\\\?\\C:\\", L"C:\\"},
        {L"d:\\a\\", L"\\\\?\\d:\\a\\", L"d:\\a\\"},
        {L"\\\\server\\share\\가수\\1.wma", L"\\\\?\\UNC\\server\\share\\가수\\1.wma",
         L"\\\\server\\share\\가수\\1.wma"},
        {L"\\\\server\\share", L"\\\\?\\UNC\\server\\share", L"\\\\server\\share"},
        {L"\\\\?\\C:\\a..\\b", L"\\\\?\\C:\\a..\\b", L"C:\\a..\\b"},
        {L"\\\\?\\UNC\\s\\sh\\x", L"\\\\?\\UNC\\s\\sh\\x", L"\\\\s\\sh\\x"},
    };
    for (const auto& c : cases) {
        const std::optional<FilePath> path = FilePath::OfWhole(c.given);
        // Ends the test here, since the lines below dereference the optional.
        ASSERT_TRUE(path) << Narrow(c.given);
        EXPECT_EQ(path->ForCalls(), c.forCalls) << Narrow(c.given);
        EXPECT_EQ(path->Shown(), c.shown) << Narrow(c.given);
    }
}

// Refused are paths that depend on a current folder or drive, hold forward slashes, dot components
// or doubled backslashes, or lack a share name. The extended prefix excuses none of this:
// \\?\C:\a\..\b is refused too, as is \\?\C: for want of its root backslash.
TEST(FilePath, LeavesEveryOtherPathToBeMadeWhole) {
    for (const wchar_t* given :
         {L"", L"01.wma", L"Music\\01.wma", L"C:01.wma", L"\\Music\\01.wma", L"C:/Music/01.wma",
          L"C:\\Music\\..\\01.wma", L"C:\\.\\01.wma", L"C:\\Music\\\\01.wma", L"\\\\server",
          L"\\\\server\\", L"\\\\\\share", L"\\\\?\\C:\\a\\..\\b", L"\\\\?\\C:", L"\\\\.\\pipe\\x",
          L"\\\\?\\Volume{1}\\a"}) {
        EXPECT_FALSE(FilePath::OfWhole(given)) << Narrow(given);
    }
}

TEST(FilePath, JoinsListedNamesAndFindsItsFolder) {
    // Dereferenced unchecked, so the literal has to be one that OfWhole takes.
    const FilePath album = *FilePath::OfWhole(L"C:\\음악\\앨범.");
    const FilePath song = album.Joined(L"01 .wma");
    EXPECT_EQ(song.ForCalls(), L"\\\\?\\C:\\음악\\앨범.\\01 .wma");
    EXPECT_EQ(song.Name(), L"01 .wma");
    EXPECT_EQ(song.Folder(), album);
    EXPECT_EQ(album.Folder().Shown(), L"C:\\음악");
    // A drive's root keeps its backslash, as C: alone would mean the current folder on that drive.
    EXPECT_EQ(album.Folder().Folder().Shown(), L"C:\\");
    EXPECT_EQ(album.Folder().Folder().Folder().Shown(), L"C:\\") << "a root is its own folder";
    const FilePath share = *FilePath::OfWhole(L"\\\\server\\share\\가수\\1.wma");
    // Reached by climbing, the share's root ends in a backslash, though OfWhole shows
    // \\server\share without one when given so.
    EXPECT_EQ(share.Folder().Folder().Shown(), L"\\\\server\\share\\");
    // The root already ends in a backslash, so joining must not add a second.
    EXPECT_EQ(FilePath::OfWhole(L"C:\\")->Joined(L"a.wma").ForCalls(), L"\\\\?\\C:\\a.wma");
}

}  // namespace
