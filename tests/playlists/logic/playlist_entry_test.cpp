// One entry: the WMA it names from the playlist's folder, its text decoded,
// and how the twin writes it.

#include <gtest/gtest.h>

#include <optional>
#include <string>

#include "base/logic/test_code_pages.h"
#include "playlist_entry.h"
#include "text_encoding.h"

namespace {

constexpr wchar_t kFolder[] = L"C:\\Users\\민수\\Music\\Playlists";

// Slashes of either kind separate, "." and ".." are resolved, and the spelling of the extension is
// kept. A rooted entry without a drive takes the folder's drive, so \음악\06.wma lands on C:. A
// drive without a slash after it (D:06.wma) and a share path with no file below the share
// (\\nas\x.wma) name nothing.
TEST(PlaylistEntry, NamesTheWmaFromThePlaylistsFolder) {
    const struct {
        const wchar_t* entry;
        std::optional<std::wstring> wma;
    } cases[] = {
        {L"..\\가수\\앨범\\01.wma", L"C:\\Users\\민수\\Music\\가수\\앨범\\01.wma"},
        {L"../가수/앨범/01.WMA", L"C:\\Users\\민수\\Music\\가수\\앨범\\01.WMA"},
        {L"01.wma", L"C:\\Users\\민수\\Music\\Playlists\\01.wma"},
        {L".\\sub\\.\\01.Wma", L"C:\\Users\\민수\\Music\\Playlists\\sub\\01.Wma"},
        {L"..\\..\\..\\..\\..\\01.wma", L"C:\\01.wma"},
        {L"D:\\음악\\06.wma", L"D:\\음악\\06.wma"},
        {L"d:/음악/../06.wma", L"d:\\06.wma"},
        {L"\\음악\\06.wma", L"C:\\음악\\06.wma"},
        {L"\\\\nas\\music\\Jazz\\05.wma", L"\\\\nas\\music\\Jazz\\05.wma"},
        {L"\\\\nas\\music\\..\\05.wma", L"\\\\nas\\music\\05.wma"},
        {L"\\\\?\\C:\\Music\\01.wma", L"\\\\?\\C:\\Music\\01.wma"},
        // Left as they are.
        {L"http://radio.example.com/live.wma", std::nullopt},
        {L"mms://media.example.com/stream.wma", std::nullopt},
        {L"file:///C:/Music/01.wma", std::nullopt},
        {L"..\\가수\\앨범\\04.mp3", std::nullopt},
        {L"..\\가수\\앨범\\01.wma.txt", std::nullopt},
        {L"D:06.wma", std::nullopt},
        {L"\\\\.\\pipe\\x.wma", std::nullopt},
        {L"\\\\nas\\x.wma", std::nullopt},
        {L"01\t.wma", std::nullopt},
        {L"", std::nullopt},
    };
    for (const auto& c : cases) {
        EXPECT_EQ(WmaNamedByEntry(c.entry, kFolder, true), c.wma) << WideToUtf8(c.entry);
    }
}

TEST(PlaylistEntry, WhereRelativeEntriesDoNotCountOnlyWholePathsNameAWma) {
    EXPECT_EQ(WmaNamedByEntry(L"song.wma", kFolder, false), std::nullopt);
    EXPECT_EQ(WmaNamedByEntry(L"..\\song.wma", kFolder, false), std::nullopt);
    EXPECT_EQ(WmaNamedByEntry(L"D:\\song.wma", kFolder, false), L"D:\\song.wma");
    // A leading backslash needs only the drive of the folder, so this entry still counts although
    // relative ones do not.
    EXPECT_EQ(WmaNamedByEntry(L"\\song.wma", kFolder, false), L"C:\\song.wma");
    EXPECT_EQ(WmaNamedByEntry(L"\\\\nas\\music\\song.wma", L"\\\\nas\\music\\Lists", true),
              L"\\\\nas\\music\\song.wma");
    // The first ".." leaves Lists and the second has nowhere to go, because server and share
    // together form the root.
    EXPECT_EQ(WmaNamedByEntry(L"..\\..\\song.wma", L"\\\\nas\\music\\Lists", true),
              L"\\\\nas\\music\\song.wma")
        << "a share's root is a root";
}

// Only the five named references and valid numeric ones are replaced: &#xAC00; and &#44032; are
// the same character, as 0xAC00 is 44032. Anything else stays as written, such as &nbsp;, zero, or
// a number past U+10FFFF. Outside XML even &amp; stays.
TEST(PlaylistEntry, TextIsDecodedWithXmlsReferences) {
    const TestCodePage& korean = TestCodePage::Korean();
    const struct {
        std::string written;
        PlaylistEncoding encoding;
        bool xml;
        std::string text;  // UTF-8
    } cases[] = {
        {"Rock &amp; Roll\\It&apos;s &quot;&lt;&gt;&quot;.wma", PlaylistEncoding::Utf8, true,
         "Rock & Roll\\It's \"<>\".wma"},
        {"&#xAC00;&#44032;&#x1F3B5;.wma", PlaylistEncoding::Utf8, true, "가가🎵.wma"},
        {"a&b &nbsp; &#; &#x; &#0; &#x110000; &#12a; &amp.wma", PlaylistEncoding::Utf8, true,
         "a&b &nbsp; &#; &#x; &#0; &#x110000; &#12a; &amp.wma"},
        {"Rock &amp; Roll.wma", PlaylistEncoding::Utf8, false, "Rock &amp; Roll.wma"},
        {korean.FromUtf8("..\\가수\\앨범\\01 첫 곡.wma"), PlaylistEncoding::Ansi, false,
         "..\\가수\\앨범\\01 첫 곡.wma"},
        {korean.FromUtf8("가수 &amp; 밴드\\01.wma"), PlaylistEncoding::Ansi, true,
         "가수 & 밴드\\01.wma"},
    };
    for (const auto& c : cases) {
        EXPECT_EQ(WideToUtf8(EntryText(c.written, c.encoding, c.xml, korean)), c.text) << c.written;
    }
}

// The change is made on undecoded bytes, so &amp; survives, and a.&#119;ma gives nullopt although
// it decodes to a.wma. An all-capital extension becomes MP3, a mixed one mp3.
TEST(PlaylistEntry, PointsAtTheMp3ChangingOnlyTheExtension) {
    const struct {
        const char* written;
        std::optional<std::string> pointing;
    } cases[] = {
        {"..\\가수\\앨범\\01.wma", "..\\가수\\앨범\\01.mp3"},
        {"C:\\Music\\03.WMA", "C:\\Music\\03.MP3"},
        {"C:\\Music\\03.Wma", "C:\\Music\\03.mp3"},
        {"..\\Rock &amp; Roll\\02 It&apos;s.wma", "..\\Rock &amp; Roll\\02 It&apos;s.mp3"},
        {"../a/b.wma", "../a/b.mp3"},
        {"a.&#119;ma", std::nullopt},
        {"a.wma ", std::nullopt},
        {"wma", std::nullopt},
        {".wma", ".mp3"},
    };
    for (const auto& c : cases) EXPECT_EQ(EntryPointingAtMp3(c.written), c.pointing) << c.written;
}

}  // namespace
