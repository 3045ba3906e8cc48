/*
 * Pins down how paths are split, joined, matched by extension and lengthened, as plain text: none
 * of the files named has to exist. Both separators, drive-relative paths such as "C:track.wma" and
 * names beyond ASCII recur through the cases. The tables are checked with EXPECT_EQ, so a failing
 * row reports its path and the rows after it still run.
 */
#include <gtest/gtest.h>

#include <string>

#include "path_text.h"
#include "text_encoding.h"

namespace {

// The result expected where the file name has no dot.
constexpr size_t kNone = std::wstring_view::npos;

TEST(PathText, ExtensionStartIsADotInTheFileNameOnly) {
    // The last dot of the file name counts, even when it is the first or last character there:
    // "trailing." starts at index 9 and its dot is at 17. The last row computes its index because
    // the emoji takes two units where wchar_t has 16 bits.
    const struct {
        const wchar_t* path;
        size_t start;
    } cases[] = {
        {LR"(C:\Music\song.wma)", 13},
        {LR"(C:\Music\live.2009.wma)", 18},
        {LR"(C:\my.music\track)", kNone},
        {L"C:/my.music/track", kNone},
        {L"C:track.wma", 7},
        {L"C:.wma", 2},
        {L"D:name", kNone},
        {LR"(C:\Music\.wma)", 9},
        {LR"(C:\Music\trailing.)", 17},
        {L"", kNone},
        {LR"(C:\음악\🎵.wma)", std::wstring_view(LR"(C:\음악\🎵)").size()},
    };
    for (const auto& c : cases) {
        EXPECT_EQ(ExtensionStart(c.path), c.start) << testing::PrintToString(c.path);
    }
}

TEST(PathText, FolderOfKeepsADriveRootWhole) {
    // The separator before the file name is dropped except at a drive's root. Without any
    // separator the folder is empty, so "C:Velmora.exe" loses its drive letter too.
    const struct {
        const wchar_t* path;
        const wchar_t* folder;
    } cases[] = {
        {LR"(C:\Program Files\Velmora\Velmora.exe)", LR"(C:\Program Files\Velmora)"},
        {LR"(C:\음악\🎵\Velmora.exe)", LR"(C:\음악\🎵)"},
        {L"C:/Tools/Velmora.exe", L"C:/Tools"},
        // The root of a drive needs its '\' to stay a full path: "D:" alone
        // means the current folder of drive D.
        {LR"(D:\Velmora.exe)", LR"(D:\)"},
        {L"D:/Velmora.exe", L"D:/"},
        {LR"(\\server\share\Velmora.exe)", LR"(\\server\share)"},
        {L"Velmora.exe", L""},
        {L"C:Velmora.exe", L""},
    };
    for (const auto& c : cases) {
        EXPECT_EQ(FolderOf(c.path), c.folder) << testing::PrintToString(c.path);
    }
}

TEST(PathText, FileNameOfFollowsTheLastSeparator) {
    EXPECT_EQ(FileNameOf(LR"(C:\Music\song.wma)"), L"song.wma");
    EXPECT_EQ(FileNameOf(L"C:/Music/song.wma"), L"song.wma");
    // A drive's colon ends the folder part just as a slash does.
    EXPECT_EQ(FileNameOf(L"C:song.wma"), L"song.wma");
    EXPECT_EQ(FileNameOf(LR"(C:\음악\🎵.wma)"), L"🎵.wma");
    EXPECT_EQ(FileNameOf(L"song.wma"), L"song.wma");
    EXPECT_EQ(FileNameOf(LR"(C:\Music\)"), L"");
}

TEST(PathText, JoinPathAddsOneSeparator) {
    EXPECT_EQ(JoinPath(LR"(C:\Music)", L"a.mp3"), LR"(C:\Music\a.mp3)");
    // A folder that already ends in either kind of slash gets no second one, so the drive roots
    // FolderOf returns can be joined directly.
    EXPECT_EQ(JoinPath(LR"(C:\Music\)", L"a.mp3"), LR"(C:\Music\a.mp3)");
    EXPECT_EQ(JoinPath(L"C:/Music/", L"a.mp3"), L"C:/Music/a.mp3");
    EXPECT_EQ(JoinPath(LR"(D:\)", L"ffmpeg.exe"), LR"(D:\ffmpeg.exe)");
    EXPECT_EQ(JoinPath(LR"(C:\음악\🎵)", L"a.mp3"), LR"(C:\음악\🎵\a.mp3)");
}

}  // namespace

namespace {

TEST(PathText, HasExtensionIgnoresCaseOfTheLettersOnly) {
    // Only the last extension counts, so "song.wma.txt" fails. The dot is part of the match:
    // ".wma" alone passes and "wma" does not.
    const std::pair<const wchar_t*, bool> cases[] = {
        {L"C:\\Music\\song.wma", true},
        {L"C:\\Music\\SONG.WMA", true},
        {L"C:\\Music\\song.Wma", true},
        {L"song.wma", true},
        {L".wma", true},
        {L"C:\\Music\\song.wmv", false},
        {L"C:\\Music\\song.wma.txt", false},
        {L"C:\\Music\\songwma", false},
        {L"wma", false},
        {L"", false},
    };
    for (const auto& [path, wma] : cases) {
        EXPECT_EQ(HasExtension(path, L".wma"), wma) << WideToUtf8(path);
    }
}

TEST(PathText, LongFullPathsTakeTheExtendedFormAndComeBackWithout) {
    // The two names sit on either side of the limit: after "C:\" they make paths of 247
    // characters, left as they are, and 248, which take the prefix. Slashes must become
    // backslashes there, since Windows does not convert them behind that prefix.
    const std::wstring name247(247 - 3, L'a');  // "C:\" + 244 letters: 247 in all
    const std::wstring name248 = name247 + L"b";
    const struct {
        std::wstring path;
        std::wstring extended;
    } cases[] = {
        {L"C:\\" + name247, L"C:\\" + name247},
        {L"C:\\" + name248, L"\\\\?\\C:\\" + name248},
        {L"c:/" + name248, L"\\\\?\\c:\\" + name248},
        {L"\\\\server\\share\\" + name248, L"\\\\?\\UNC\\server\\share\\" + name248},
        {L"\\\\?\\C:\\" + name248, L"\\\\?\\C:\\" + name248},
        {L"\\\\?\\UNC\\server\\share\\" + name248, L"\\\\?\\UNC\\server\\share\\" + name248},
        // Not full: left as it is, since the extended form cannot hold it.
        {L"relative\\" + name248, L"relative\\" + name248},
        {L"\\\\.\\pipe\\" + name248, L"\\\\.\\pipe\\" + name248},
        {L"", L""},
    };
    for (const auto& c : cases) {
        EXPECT_EQ(ExtendedLengthForm(c.path), c.extended) << WideToUtf8(c.path);
        // Two kinds of row cannot make the round trip: a path given with the prefix would lose it,
        // and one with '/' would come back with '\'.
        if (c.path.rfind(L"\\\\?\\", 0) != 0 && c.path.find(L'/') == std::wstring::npos)
            EXPECT_EQ(WithoutExtendedPrefix(ExtendedLengthForm(c.path)), c.path)
                << WideToUtf8(c.path);
    }
    EXPECT_EQ(WithoutExtendedPrefix(L"\\\\?\\UNC\\server\\share\\x"), L"\\\\server\\share\\x");
    // The prefix stays on a volume path, as what follows it is neither a drive path nor a share.
    EXPECT_EQ(WithoutExtendedPrefix(L"\\\\?\\Volume{x}\\a"), L"\\\\?\\Volume{x}\\a");
}

}  // namespace
