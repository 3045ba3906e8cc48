// The MP3 twin made from a playlist's bytes: the entries given new text, the
// title, the marker, and every other byte as it was; and the marker that
// tells Velmora's unchanged twin from any other file.

#include <gtest/gtest.h>

#include <fstream>
#include <iterator>
#include <optional>
#include <string>
#include <vector>

#include "base/logic/test_code_pages.h"
#include "playlist_entry.h"
#include "playlist_layout.h"
#include "playlist_twin.h"

namespace {

using NewEntries = std::vector<std::optional<std::string>>;

// Checks how a playlist's MP3 twin is made from bytes alone, with no library or converter behind
// it. A playlist's bytes go through ReadPlaylistLayout, which gives offsets into those same bytes;
// they go on to MakeTwin with a list of new texts, one element per layout entry in the same order.
// The twin is then compared byte for byte, with its fingerprint hidden by Shown, or judged by
// MarkOf, which needs the real digits. Fixtures are read in binary so that line ends and
// byte-order marks reach the tests as they stand in the file.
std::string Fixture(const std::string& name) {
    std::ifstream file(std::string(VELMORA_PLAYLIST_FIXTURES) + "/" + name, std::ios::binary);
    return std::string(std::istreambuf_iterator<char>(file), std::istreambuf_iterator<char>());
}

// The twin with its fingerprint's digits shown as "<digits>", once they were
// found to be 16 hex digits.
std::string Shown(std::string twin) {
    // The trailing space belongs to the marker, so the digits begin right behind these 21
    // characters.
    const std::string marker = "Velmora MP3 playlist ";
    const size_t at = twin.find(marker);
    if (at == std::string::npos) return twin;
    // substr stops at the end of the text, so a marker cut short gives fewer than 16 characters.
    // The search for a wrong character would pass on those, even on none, which is why the length
    // is checked as well.
    const std::string digits = twin.substr(at + marker.size(), 16);
    EXPECT_EQ(digits.find_first_not_of("0123456789abcdef"), std::string::npos) << digits;
    EXPECT_EQ(digits.size(), 16u);
    return twin.replace(at + marker.size(), 16, "<digits>");
}

// Each entry that ends in ".wma" and is no URL pointing at the MP3, as if
// each had one.
NewEntries AllPointingAtMp3(const std::string& bytes, const PlaylistLayout& layout) {
    // Gains one element for every layout entry, because new texts are paired with entries by
    // position. An element without a value leaves its entry as it was written.
    NewEntries entries;
    for (const ByteSpan& entry : layout.entries) {
        const std::string written = bytes.substr(entry.offset, entry.length);
        // A URL is set aside by its "://" before its ending counts: the radio stream's live.wma
        // would otherwise be pointed at an MP3.
        entries.push_back(written.find("://") == std::string::npos ? EntryPointingAtMp3(written)
                                                                   : std::nullopt);
    }
    return entries;
}

TEST(PlaylistTwin, AWplKeepsEveryByteButTheEntriesTitleAndMarker) {
    const std::string wpl = Fixture("drive.wpl");
    const PlaylistLayout layout = ReadPlaylistLayout(wpl, PlaylistFormat::Wpl);
    // The first and third have MP3s; the second's WMA failed; a URL, an MP3.
    const NewEntries entries = {"..\\가수\\앨범\\01 첫 곡.mp3", std::nullopt,
                                "C:\\Users\\민수\\Music\\가수\\앨범\\03.MP3", std::nullopt,
                                std::nullopt};
    // The second entry has no new text, so its escaped ampersand and apostrophe must come back
    // spelled exactly as they were. The entry that gets new text keeps its tid attribute, since
    // only the bytes of the src value are replaced.
    EXPECT_EQ(Shown(MakeTwin(wpl, layout, entries)),
              "<?wpl version=\"1.0\"?>\r\n"
              "<smil>\r\n"
              "<!-- Velmora MP3 playlist <digits> -->\r\n"
              "    <head>\r\n"
              "        <meta name=\"Generator\" content=\"Media Player -- 12.0.19041.3636\"/>\r\n"
              "        <meta name=\"ItemCount\" content=\"5\"/>\r\n"
              "        <author/>\r\n"
              "        <title>드라이브 &amp; 여행 (MP3)</title>\r\n"
              "    </head>\r\n"
              "    <body>\r\n"
              "        <seq>\r\n"
              "            <media src=\"..\\가수\\앨범\\01 첫 곡.mp3\" "
              "tid=\"{5E0B4E33-2B1E-4B8C-9A0A-6C8B2E6C1F01}\"/>\r\n"
              "            <media src=\"..\\Rock &amp; Roll\\02 It&apos;s.wma\" "
              "tid=\"{5E0B4E33-2B1E-4B8C-9A0A-6C8B2E6C1F02}\"/>\r\n"
              "            <media src=\"C:\\Users\\민수\\Music\\가수\\앨범\\03.MP3\"/>\r\n"
              "            <media src=\"http://radio.example.com/live.wma\"/>\r\n"
              "            <media src=\"..\\가수\\앨범\\04.mp3\"/>\r\n"
              "        </seq>\r\n"
              "    </body>\r\n"
              "</smil>\r\n");
}

TEST(PlaylistTwin, AnM3uInTheAnsiCodePageStaysInItWithTheMarkerAfterItsHeader) {
    const TestCodePage& korean = TestCodePage::Korean();
    const std::string m3u = Fixture("workout.m3u");
    const PlaylistLayout layout = ReadPlaylistLayout(m3u, PlaylistFormat::M3u);
    const std::string twin = MakeTwin(m3u, layout, AllPointingAtMp3(m3u, layout));
    // The comparison is made in the Korean code page's bytes, so a twin written in UTF-8 would
    // fail at its first Hangul letter. The marker is plain ASCII, which lets Shown find it without
    // decoding.
    EXPECT_EQ(Shown(twin), korean.FromUtf8("#EXTM3U\r\n"
                                           "#Velmora MP3 playlist <digits>\r\n"
                                           "#EXTINF:185,가수 - 첫 곡\r\n"
                                           "..\\가수\\앨범\\01 첫 곡.mp3\r\n"
                                           "#EXTINF:240,Jazz - Blue\r\n"
                                           "E:\\Music\\Jazz\\05 Blue.MP3\r\n"
                                           "#EXTINF:-1,라디오\r\n"
                                           "http://radio.example.com/live.wma\r\n"));
}

TEST(PlaylistTwin, EachFormatsTwinIsAPlaylistOfTheSameEntriesCarryingVelmorasMark) {
    const struct {
        const char* file;
        PlaylistFormat format;
        const char* titleInTwin;  // none: the title is not changed
    } cases[] = {
        {"drive.wpl", PlaylistFormat::Wpl, "드라이브 &amp; 여행 (MP3)"},
        {"night-walk.zpl", PlaylistFormat::Zpl, "밤 산책 (MP3)"},
        {"commute.asx", PlaylistFormat::Asx, nullptr},
        {"workout.m3u", PlaylistFormat::M3u, nullptr},
        {"rest.m3u8", PlaylistFormat::M3u8, nullptr},
    };
    for (const auto& c : cases) {
        const std::string playlist = Fixture(c.file);
        const PlaylistLayout layout = ReadPlaylistLayout(playlist, c.format);
        const NewEntries entries = AllPointingAtMp3(playlist, layout);
        const std::string twin = MakeTwin(playlist, layout, entries);
        // The playlist must carry no mark to begin with, or the check on the twin would not show
        // that MakeTwin put it there.
        EXPECT_EQ(MarkOf(playlist), TwinMark::None) << c.file;
        EXPECT_EQ(MarkOf(twin), TwinMark::Velmoras) << c.file;
        // Compares whether each text begins with the mark, so a playlist without one passes only
        // if its twin has none either.
        EXPECT_EQ(twin.substr(0, 3) == "\xEF\xBB\xBF", playlist.substr(0, 3) == "\xEF\xBB\xBF")
            << c.file << ": the byte-order mark as the playlist has it";

        // The marker and the new texts shift what follows them, so the old offsets do not fit the
        // twin and it has to be read afresh.
        const PlaylistLayout again = ReadPlaylistLayout(twin, c.format);
        // The loop below indexes both lists with one counter, so a difference in length must end
        // the test here.
        ASSERT_EQ(again.entries.size(), layout.entries.size()) << c.file;
        EXPECT_EQ(again.encoding, layout.encoding) << c.file;
        for (size_t i = 0; i < layout.entries.size(); ++i) {
            const ByteSpan was = layout.entries[i], is = again.entries[i];
            EXPECT_EQ(twin.substr(is.offset, is.length),
                      entries[i].value_or(playlist.substr(was.offset, was.length)))
                << c.file << " " << i;
        }
        if (c.titleInTwin) {
            ASSERT_TRUE(again.title) << c.file;
            EXPECT_EQ(twin.substr(again.title->offset, again.title->length), c.titleInTwin);
        } else if (layout.title) {
            // A title that gets no ending is compared by its text and not by its place, which the
            // marker may have moved.
            EXPECT_EQ(twin.substr(again.title->offset, again.title->length),
                      playlist.substr(layout.title->offset, layout.title->length));
        }
        // Digits are compared here too, so nothing that varies between calls, such as the time,
        // may go into a twin.
        EXPECT_EQ(MakeTwin(playlist, layout, entries), twin) << c.file << ": the same every time";
    }
}

TEST(PlaylistTwin, TheMarkerStandsOnALineOfItsOwnWhereverThePlaylistBegins) {
    // The marker goes in behind the header or root tag with a line break before it: "#EXTM3U\n"
    // gives the header, "\n", the marker, and then the "\n" that was there. A playlist with no
    // header gets the marker first, with the break after it. The break is the playlist's own kind,
    // and "\r\n" where it has none. An empty title element has no text to extend and stays as it
    // is.
    const struct {
        const char* playlist;
        PlaylistFormat format;
        const char* twin;
    } cases[] = {
        {"a.wma\r\nb.wma", PlaylistFormat::M3u, "#Velmora MP3 playlist <digits>\r\na.mp3\r\nb.mp3"},
        {"#EXTM3U", PlaylistFormat::M3u, "#EXTM3U\r\n#Velmora MP3 playlist <digits>"},
        {"\xEF\xBB\xBF#EXTM3U\na.wma\n", PlaylistFormat::M3u8,
         "\xEF\xBB\xBF#EXTM3U\n#Velmora MP3 playlist <digits>\na.mp3\n"},
        {"<asx><title>T</title><entry><ref href=\"a.wma\"/></entry></asx>", PlaylistFormat::Asx,
         "<asx>\r\n<!-- Velmora MP3 playlist <digits> -->"
         "<title>T</title><entry><ref href=\"a.mp3\"/></entry></asx>"},
        {"<smil>\n<head><title>  </title></head></smil>", PlaylistFormat::Wpl,
         "<smil>\n<!-- Velmora MP3 playlist <digits> -->\n"
         "<head><title>  (MP3)</title></head></smil>"},
        {"<smil><head><title/></head></smil>", PlaylistFormat::Zpl,
         "<smil>\r\n<!-- Velmora MP3 playlist <digits> --><head><title/></head></smil>"},
    };
    for (const auto& c : cases) {
        const PlaylistLayout layout = ReadPlaylistLayout(c.playlist, c.format);
        const std::string twin = MakeTwin(c.playlist, layout, AllPointingAtMp3(c.playlist, layout));
        EXPECT_EQ(Shown(twin), c.twin) << c.playlist;
        // MarkOf gets the twin itself and not the shown text, in which the digits are gone.
        EXPECT_EQ(MarkOf(twin), TwinMark::Velmoras) << c.playlist;
    }
}

TEST(PlaylistTwin, ATwinChangedInAnyWayIsNoLongerVelmorasAsItWroteIt) {
    const std::string wpl = Fixture("drive.wpl");
    const PlaylistLayout layout = ReadPlaylistLayout(wpl, PlaylistFormat::Wpl);
    const std::string twin = MakeTwin(wpl, layout, AllPointingAtMp3(wpl, layout));
    // 21 is the length of the searched text with its trailing space, so this is the index of the
    // first digit.
    const size_t digits = twin.find("Velmora MP3 playlist ") + 21;
    // Changed needs a marker that can still be read whole but no longer fits the bytes; with the
    // comment erased, or only 8 of the 16 digits left, the result is None. The edited digit
    // becomes "1" if it was "0" and "0" otherwise, so it surely differs and is still a hex digit.
    // Each case alters its own copy of the twin.
    const struct {
        const char* change;
        std::string bytes;
        TwinMark mark;
    } cases[] = {
        {"none", twin, TwinMark::Velmoras},
        {"an entry edited", std::string(twin).replace(twin.find("01 첫 곡"), 2, "11"),
         TwinMark::Changed},
        {"a line added", twin + "<!-- -->\r\n", TwinMark::Changed},
        {"a byte gone", twin.substr(0, twin.size() - 1), TwinMark::Changed},
        {"the fingerprint edited",
         std::string(twin).replace(digits, 1, twin[digits] == '0' ? "1" : "0"), TwinMark::Changed},
        {"saved again without the comment",
         std::string(twin).erase(twin.find("\r\n<!--"),
                                 twin.find("-->") + 3 - twin.find("\r\n<!--")),
         TwinMark::None},
        {"digits cut", std::string(twin).erase(digits + 8, 8), TwinMark::None},
    };
    for (const auto& c : cases) EXPECT_EQ(MarkOf(c.bytes), c.mark) << c.change;
}

}  // namespace
