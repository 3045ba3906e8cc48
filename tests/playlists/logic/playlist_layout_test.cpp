// Where a playlist's entries, title and the twin's marker stand, for each
// format as players write them (tests/playlists/fixtures), and for the
// markup and lines they must not be fooled by.

#include <gtest/gtest.h>

#include <fstream>
#include <iterator>
#include <string>
#include <vector>

#include "base/logic/test_code_pages.h"
#include "playlist_entry.h"
#include "playlist_error.h"
#include "playlist_layout.h"
#include "playlist_messages.h"
#include "text_encoding.h"

namespace {

// Checks ReadPlaylistLayout, which takes a playlist's bytes and a format and reports byte spans
// for entries and title, the encoding, the line break and the place for the twin's marker. Spans
// are offsets into the same bytes that were read, so the helpers cut them from that string, and
// EntryTexts then decodes them with EntryText. The tests go from whole fixture files to small
// strings for single rules, then to refused input and to fixtures cut at every length.
std::string Fixture(const std::string& name) {
    // Binary mode keeps "\r\n" as two bytes, which the offsets and the lineBreak check depend on.
    // A file that cannot be opened gives an empty string.
    std::ifstream file(std::string(VELMORA_PLAYLIST_FIXTURES) + "/" + name, std::ios::binary);
    return std::string(std::istreambuf_iterator<char>(file), std::istreambuf_iterator<char>());
}

// The entries as text (UTF-8), read as the Korean code page's system reads them.
std::vector<std::string> EntryTexts(const std::string& bytes, const PlaylistLayout& layout) {
    std::vector<std::string> texts;
    for (const ByteSpan& entry : layout.entries) {
        texts.push_back(
            WideToUtf8(EntryText(bytes.substr(entry.offset, entry.length), layout.encoding,
                                 IsXmlPlaylist(layout.format), TestCodePage::Korean())));
    }
    return texts;
}

// Returns the title undecoded, so a title written with &amp; is compared with &amp; still in it.
// "(none)" stands for a layout without a title.
std::string TitleOf(const std::string& bytes, const PlaylistLayout& layout) {
    return layout.title ? bytes.substr(layout.title->offset, layout.title->length) : "(none)";
}

using Texts = std::vector<std::string>;

// Entries that are no local WMA, such as the radio address and 04.mp3, are listed too: the layout
// only locates entries and does not judge what they name.
TEST(PlaylistLayout, FindsTheEntriesOfEachFormatAsAPlayerWritesThem) {
    const struct {
        const char* file;
        PlaylistFormat format;
        PlaylistEncoding encoding;
        Texts entries;
        const char* title;  // as written
    } cases[] = {
        {"drive.wpl",
         PlaylistFormat::Wpl,
         PlaylistEncoding::Utf8,
         {"..\\가수\\앨범\\01 첫 곡.wma", "..\\Rock & Roll\\02 It's.wma",
          "C:\\Users\\민수\\Music\\가수\\앨범\\03.WMA", "http://radio.example.com/live.wma",
          "..\\가수\\앨범\\04.mp3"},
         "드라이브 &amp; 여행"},
        {"night-walk.zpl",
         PlaylistFormat::Zpl,
         PlaylistEncoding::Utf8,
         {"..\\가수\\앨범\\01 첫 곡.wma", "\\\\nas\\music\\Jazz\\05 Blue.wma"},
         "밤 산책"},
        {"commute.asx",
         PlaylistFormat::Asx,
         PlaylistEncoding::Ansi,
         {"..\\가수\\앨범\\01 첫 곡.wma", "D:\\음악\\06.wma", "mms://media.example.com/stream.wma"},
         "(none)"},
        {"workout.m3u",
         PlaylistFormat::M3u,
         PlaylistEncoding::Ansi,
         {"..\\가수\\앨범\\01 첫 곡.wma", "E:\\Music\\Jazz\\05 Blue.WMA",
          "http://radio.example.com/live.wma"},
         "(none)"},
        {"rest.m3u8",
         PlaylistFormat::M3u8,
         PlaylistEncoding::Utf8,
         {"../가수/앨범/01 첫 곡.wma", "../가수/앨범/07 🎵.wma",
          "http://radio.example.com/live.wma"},
         "(none)"},
    };
    for (const auto& c : cases) {
        const std::string bytes = Fixture(c.file);
        // Stops here on a fixture that is missing, before the empty text could be taken for a
        // reading error.
        ASSERT_FALSE(bytes.empty()) << c.file;
        const PlaylistLayout layout = ReadPlaylistLayout(bytes, c.format);
        EXPECT_EQ(layout.encoding, c.encoding) << c.file;
        EXPECT_EQ(EntryTexts(bytes, layout), c.entries) << c.file;
        EXPECT_EQ(TitleOf(bytes, layout), c.title) << c.file;
        EXPECT_EQ(layout.lineBreak, c.format == PlaylistFormat::M3u8 ? "\n" : "\r\n") << c.file;
        EXPECT_TRUE(layout.relativeFromFolder) << c.file;
    }
}

// markerAt counts bytes from the start of the file, a byte order mark included: 3 for the mark, 7
// for #EXTM3U and 1 for "\n" make 11. After a root start tag, or a header with no line break
// behind it, the marker has to begin a new line, which markerOnNextLine tells. Without a header it
// goes first, but still after any byte order mark.
TEST(PlaylistLayout, TheMarkerGoesAfterTheRootStartTagOrTheM3uHeader) {
    const struct {
        const char* bytes;
        PlaylistFormat format;
        size_t markerAt;
        bool onNextLine;
    } cases[] = {
        {"<?wpl version=\"1.0\"?>\r\n<smil>\r\n<head/></smil>", PlaylistFormat::Wpl, 29, true},
        {"<asx version=\"3.0\"><entry/></asx>", PlaylistFormat::Asx, 19, true},
        {"#EXTM3U\r\na.wma\r\n", PlaylistFormat::M3u, 9, false},
        {"\xEF\xBB\xBF#EXTM3U\na.wma\n", PlaylistFormat::M3u8, 11, false},
        {"a.wma\r\n", PlaylistFormat::M3u, 0, false},
        {"\xEF\xBB\xBF"
         "a.wma",
         PlaylistFormat::M3u8, 3, false},
        {"#EXTM3U", PlaylistFormat::M3u, 7, true},
        {"", PlaylistFormat::M3u, 0, false},
    };
    for (const auto& c : cases) {
        const PlaylistLayout layout = ReadPlaylistLayout(c.bytes, c.format);
        EXPECT_EQ(layout.markerAt, c.markerAt) << c.bytes;
        EXPECT_EQ(layout.markerOnNextLine, c.onNextLine) << c.bytes;
    }
}

// Element and attribute names match in any case but only as a whole, so mediaX and data-src do not
// count. The value must be quoted, with either kind of quote, and the first src of an element
// wins. The bare "<" in the title must not be taken for the start of a tag.
TEST(PlaylistLayout, AnEntryInACommentOrOtherMarkupIsNone) {
    const std::string wpl =
        "<?wpl version=\"1.0\"?><!DOCTYPE smil><smil><head><title>a < b</title></head>"
        "<!-- <media src=\"in comment.wma\"/> --><![CDATA[<media src=\"in cdata.wma\"/>]]>"
        "<?note <media src=\"in instruction.wma\"/> ?>"
        "<media tid=\"{1}\" src='real.wma' src=\"second src.wma\"/><Media SRC=\"upper.wma\">"
        "<media src=unquoted.wma/><mediaX src=\"other element.wma\"/><media data-src=\"x.wma\"/>"
        "</smil>";
    const PlaylistLayout layout = ReadPlaylistLayout(wpl, PlaylistFormat::Wpl);
    EXPECT_EQ(EntryTexts(wpl, layout), (Texts{"real.wma", "upper.wma"}));
    EXPECT_EQ(TitleOf(wpl, layout), "a < b");
}

// The entry is still listed; only relativeFromFolder turns false, since song.wma is then relative
// to the base address and not to the playlist's folder.
TEST(PlaylistLayout, AnAsxWithABaseCountsNoRelativeEntryFromItsFolder) {
    const std::string asx =
        "<asx version=\"3.0\"><base href=\"http://media.example.com/\"/>"
        "<entry><ref href=\"song.wma\"/></entry></asx>";
    const PlaylistLayout layout = ReadPlaylistLayout(asx, PlaylistFormat::Asx);
    EXPECT_EQ(EntryTexts(asx, layout), (Texts{"song.wma"}));
    EXPECT_FALSE(layout.relativeFromFolder);
}

// Blanks are trimmed at both ends but kept inside, as in "a b.wma", and the last line needs no
// line break. The text mixes both kinds of break and is reported as "\n".
TEST(PlaylistLayout, LinesTakeEveryLineThatIsNoCommentWithoutItsBlanks) {
    const std::string m3u =
        "#EXTM3U tvg-shift=0\n\n  \t\r\n#EXTINF:1,a\n\t a b.wma \r\n#comment.wma\nlast.wma";
    const PlaylistLayout layout = ReadPlaylistLayout(m3u, PlaylistFormat::M3u);
    EXPECT_EQ(EntryTexts(m3u, layout), (Texts{"a b.wma", "last.wma"}));
    EXPECT_EQ(layout.lineBreak, "\n");
    // The whole header line is skipped, attributes included: it is 19 characters long, so the
    // marker goes at 20.
    EXPECT_EQ(layout.markerAt, m3u.find('\n') + 1) << "the header keeps its attributes";
}

// The root element must belong to the format asked for, so a smil root is refused as ASX. The
// UTF-16 samples pass their length because they contain zero bytes, at which a plain literal would
// end.
TEST(PlaylistLayout, RefusesWhatItCannotRead) {
    const struct {
        std::string bytes;
        PlaylistFormat format;
        std::string message;
    } cases[] = {
        {std::string("\xFF\xFE<\0s\0", 6), PlaylistFormat::Wpl, Utf16PlaylistMessage()},
        {std::string("\xFE\xFF\0#", 4), PlaylistFormat::M3u, Utf16PlaylistMessage()},
        {"<html><media src=\"a.wma\"/></html>", PlaylistFormat::Wpl, NotAPlaylistMessage()},
        {"<smil></smil>", PlaylistFormat::Asx, NotAPlaylistMessage()},
        {"not xml at all", PlaylistFormat::Zpl, NotAPlaylistMessage()},
        {"", PlaylistFormat::Wpl, NotAPlaylistMessage()},
    };
    for (const auto& c : cases) {
        try {
            ReadPlaylistLayout(c.bytes, c.format);
            // Reached only when nothing was thrown; the loop then goes on to the next case.
            ADD_FAILURE() << c.bytes << ": read";
        } catch (const PlaylistError& refused) {
            EXPECT_EQ(refused.what(), c.message);
        }
    }
}

// Cut anywhere, a playlist still reads, each span within the bytes.
TEST(PlaylistLayout, APlaylistCutAnywhereStillReadsWithinItsBytes) {
    const struct {
        const char* file;
        PlaylistFormat format;
    } files[] = {{"drive.wpl", PlaylistFormat::Wpl},
                 {"commute.asx", PlaylistFormat::Asx},
                 {"rest.m3u8", PlaylistFormat::M3u8}};
    for (const auto& file : files) {
        const std::string whole = Fixture(file.file);
        // Runs from the empty file to the whole one, so cuts also fall inside tags and inside
        // characters of several bytes.
        for (size_t length = 0; length <= whole.size(); ++length) {
            const std::string cut = whole.substr(0, length);
            try {
                const PlaylistLayout layout = ReadPlaylistLayout(cut, file.format);
                for (const ByteSpan& entry : layout.entries)
                    ASSERT_LE(entry.offset + entry.length, cut.size()) << file.file << length;
                ASSERT_LE(layout.markerAt, cut.size()) << file.file << length;
            } catch (const PlaylistError&) {
                // A cut XML playlist may be refused, for example before its root tag is complete.
                // An M3U8 has no required structure, so a refusal there fails the test.
                EXPECT_TRUE(IsXmlPlaylist(file.format)) << file.file << length;
            }
        }
    }
}

}  // namespace
