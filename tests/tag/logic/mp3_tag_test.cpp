// The MP3's tag made from a WMA's attributes and saved into the MP3, through
// TagLib's memory streams, and read back.

#include <gtest/gtest.h>

#include <taglib/asffile.h>

#include <functional>
#include <memory>
#include <optional>
#include <stdexcept>

#include "frames_from_wma.h"
#include "mp3_tag_file.h"
#include "tag_test_support.h"
#include "tag_write_error.h"
#include "value_order.h"
#include "wma_facts.h"

namespace {

// Windows Media's own encoder wrote it, with its internal attributes.
const std::string kWma = VELMORA_FIXTURES "/wma-variants/wma92-voice.wma";
// An MP3 with an ID3v2 tag (title "짧은 곡") and an ID3v1 tag.
const std::string kMp3 = VELMORA_LOGIC_FIXTURES "/mp3/sine_1s_id3v1.mp3";

// A WMA in memory whose attributes the set-up gives, saved by TagLib and
// then read again, as a media player's file is read: its values in the
// order a media player shows them. The encoder's header holds the header
// extension before the Extended Content Description, as a media player's
// does; the other way round when asked. The placeholders of
// SetGuidPlaceholders are typed as GUIDs when asked.
enum class Guids { AsSet, Typed };
// Which way round the header's objects stand. LibraryFirst keeps the order TagLib saved;
// LibraryLast has MemoryWma move the header extension, and with it the Metadata and Metadata
// Library objects, behind the others. Tests run both to show that a result does not hang on file
// order.
enum class Layout { LibraryFirst, LibraryLast };
// Goes through TagLib twice: one File saves what the set-up gave, a second parses the finished
// bytes. Values must pass through the file because only saving spreads a name's values over the
// header's objects, which is what the ordering works on.
class MemoryWma {
public:
    explicit MemoryWma(const std::function<void(TagLib::ASF::Tag&)>& setUp,
                       Guids guids = Guids::AsSet, Layout layout = Layout::LibraryFirst) {
        // The stream works on bytes read into memory, so saving never alters the fixture on disk
        // and each instance starts from the same WMA.
        TagLib::ByteVectorStream written(FileBytes(kWma));
        {
            // The inner scope ends the File before its stream's bytes are taken. A gtest ASSERT
            // cannot be used in a constructor, hence the exception below.
            TagLib::ASF::File file(&written);
            // A missing fixture stops the test here, not in a null tag.
            if (!file.isValid() || file.tag() == nullptr)
                throw std::runtime_error(kWma + " is missing or no WMA");
            setUp(*file.tag());
            file.save();
        }
        bytes_ = *written.data();
        // Both edits work on the saved bytes and must come before the second stream is made from
        // them, or the File read below would not see them. Either order works: the GUID marking
        // finds its records by name and changes one type byte, leaving every size as it was.
        if (guids == Guids::Typed) MarkGuidPlaceholders(bytes_);
        if (layout == Layout::LibraryLast) MoveHeaderExtensionLast(bytes_);
        stream_ = std::make_unique<TagLib::ByteVectorStream>(bytes_);
        file_ = std::make_unique<TagLib::ASF::File>(stream_.get());
        // Copied before the next line reorders the tag's lists, so that AsRead can still give
        // TagLib's own order while Tag gives the shown one.
        asRead_ = file_->tag()->attributeListMap();
        PutValuesInShownOrder(*file_->tag(), *stream_);
    }
    const TagLib::ASF::Tag& Tag() const { return *file_->tag(); }
    const TagLib::ByteVector& Bytes() const { return bytes_; }
    // The values of an attribute as TagLib alone reads them.
    std::vector<std::string> AsRead(const char* name) const {
        std::vector<std::string> texts;
        // In a const method this is the map's const lookup, which adds no entry; ask only for a
        // name the set-up has written.
        for (const auto& value : asRead_[name]) texts.push_back(Text(value.toString()));
        return texts;
    }

private:
    TagLib::ByteVector bytes_;
    std::unique_ptr<TagLib::ByteVectorStream> stream_;
    // Declared after stream_, to which it keeps a plain pointer: members are destroyed in reverse
    // order, so the File goes before its stream.
    std::unique_ptr<TagLib::ASF::File> file_;
    TagLib::ASF::AttributeListMap asRead_;
};

// Builds the tag from the WMA, saves it over a fresh copy of the MP3 fixture and returns the whole
// file's bytes. The tag is built completely before the stream is touched, so an exception from
// BuildMp3Tag means nothing was written. By default there is no folder cover and the stamp is
// empty.
TagLib::ByteVector TaggedMp3(const TagLib::ASF::Tag& wma,
                             const std::optional<TagLib::ByteVector>& folderCover = std::nullopt,
                             const WmaStamp& stamp = {}) {
    TagLib::ByteVectorStream mp3(FileBytes(kMp3));
    TagLib::ID3v2::Tag tag;
    BuildMp3Tag(wma, folderCover, stamp, tag);
    SaveMp3Tag(mp3, tag);
    return *mp3.data();
}

TEST(Mp3Tag, CarriesEveryFieldOfTheWmaAndNothingElse) {
    for (const Layout layout : {Layout::LibraryFirst, Layout::LibraryLast}) {
        // SetEveryField sets its GUID attributes as plain 16-byte values, so Guids::Typed is
        // needed to make them what a media player would have stored.
        const MemoryWma wma(SetEveryField, Guids::Typed, layout);
        SCOPED_TRACE(layout == Layout::LibraryFirst ? "library first" : "library last");
        // Proves that the bytes really have the layout asked for. A failed ASSERT inside
        // MoveHeaderExtensionLast ends only that helper, and without this check both rounds could
        // run on the same layout.
        ASSERT_EQ(LibraryFirst(wma.Bytes()), layout == Layout::LibraryFirst);
        // The 100 KB picture is in the Metadata Library object, where a WMA
        // keeps values over 64 KB.
        ASSERT_GE(wma.Bytes().find(TagLib::ByteVector(
                      "\x94\x1C\x23\x44\x98\x94\xD1\x49\xA1\x41\x1D\x13\x4E\x45\x70\x54", 16)),
                  0);
        // Compares the sorted list of all frame IDs as well as their contents, so a surplus frame
        // fails just as a missing one does.
        ExpectEveryField(TaggedMp3(wma.Tag()));
    }
}

// Every value of an attribute, from every object of the header that holds
// one, in the order a media player shows them: the Content Description's or
// the Extended Content Description's first, then the Metadata object's and
// the Metadata Library's, each in file order; whichever of them the file
// holds first.
TEST(Mp3Tag, JoinsEveryValueInTheOrderAPlayerShowsThem) {
    using TagLib::ASF::Attribute;
    // Each row's set-up runs once per layout on a new WMA, and the one expected text holds for
    // both.
    const struct {
        const char* what;
        std::function<void(TagLib::ASF::Tag&)> setUp;
        const char* frame;
        const char* text;
    } cases[] = {
        {"two artists",
         [](TagLib::ASF::Tag& tag) {
             tag.setArtist(Utf8("나얼"));
             // InLibrary gives the value a language, which makes TagLib save it in the Metadata
             // Library, while setArtist fills the Content Description.
             tag.setAttribute("Author", InLibrary("윤건"));
         },
         "TPE1", "나얼; 윤건"},
        {"three artists",
         [](TagLib::ASF::Tag& tag) {
             tag.setArtist(Utf8("A"));
             tag.setAttribute("Author", ValueList({InLibrary("B"), InLibrary("C")}));
         },
         "TPE1", "A; B; C"},
        {"artists beyond an empty Content Description's",
         [](TagLib::ASF::Tag& tag) {
             // The empty artist must bring no separator with it: "B; C", not "; B; C".
             tag.setArtist("");
             tag.setAttribute("Author", ValueList({InLibrary("B"), InLibrary("C")}));
         },
         "TPE1", "B; C"},
        {"an artist also as an attribute, as ffmpeg writes it",
         [](TagLib::ASF::Tag& tag) {
             tag.setArtist(Utf8("음악가"));
             // With neither language nor stream this goes to the Extended Content Description, so
             // the same text stands in two objects; it must come out once.
             tag.setAttribute("Author", Attribute(Utf8("음악가")));
         },
         "TPE1", "음악가"},
        {"a second title",
         [](TagLib::ASF::Tag& tag) {
             tag.setTitle(Utf8("제목"));
             tag.setAttribute("Title", InLibrary("Title Two"));
         },
         "TIT2", "제목; Title Two"},
        {"three composers",
         [](TagLib::ASF::Tag& tag) {
             // TagLib saves the first value in the Extended Content Description and the other two
             // in the Metadata Library. With the library first it reads them back as 2, 3, 1, and
             // they must still be joined as 1, 2, 3.
             tag.setAttribute("WM/Composer",
                              ValueList({Attribute(Utf8("작곡가1")), Attribute(Utf8("작곡가2")),
                                         Attribute(Utf8("작곡가3"))}));
         },
         "TCOM", "작곡가1; 작곡가2; 작곡가3"},
        {"album artists in three objects",
         [](TagLib::ASF::Tag& tag) {
             // Set as C, A, B on purpose: A lands in the Extended Content Description, B in the
             // Metadata object and C in the Metadata Library, so the result follows the objects
             // and not the order of setting.
             tag.setAttribute("WM/AlbumArtist",
                              ValueList({InLibrary("C"), Attribute(Utf8("A")), ForStream("B")}));
         },
         "TPE2", "A; B; C"},
        {"genres, a number among them",
         [](TagLib::ASF::Tag& tag) {
             // The 13 is a DWORD, not text; it must be written as its digits and not turned into a
             // genre's name.
             tag.setAttribute("WM/Genre", ValueList({Attribute(Utf8("Pop")), Attribute(13u)}));
         },
         "TCON", "Pop; 13"},
    };
    for (const auto& c : cases) {
        for (const Layout layout : {Layout::LibraryFirst, Layout::LibraryLast}) {
            const MemoryWma wma(c.setUp, Guids::AsSet, layout);
            ASSERT_EQ(LibraryFirst(wma.Bytes()), layout == Layout::LibraryFirst) << c.what;
            // TextOfFrame puts '\0' between separate fields, so a match also shows that the values
            // were joined with "; " into a single field.
            EXPECT_EQ(TextOfFrame(TaggedMp3(wma.Tag()), c.frame).text, c.text)
                << c.what
                << (layout == Layout::LibraryFirst ? ", library first" : ", library last");
        }
    }
}

// TagLib alone lists a name's values in the order it met them in the file:
// with the header extension first, as a media player writes it, the first
// value comes last.
TEST(Mp3Tag, TagLibAloneListsTheValuesInTheOrderOfTheObjects) {
    // Three plain values: "1" is saved in the Extended Content Description, "2" and "3" in the
    // Metadata Library.
    const auto setUp = [](TagLib::ASF::Tag& tag) {
        tag.setAttribute("WM/Composer", ValueList({TagLib::ASF::Attribute(Utf8("1")),
                                                   TagLib::ASF::Attribute(Utf8("2")),
                                                   TagLib::ASF::Attribute(Utf8("3"))}));
    };
    // This is the order PutValuesInShownOrder has to put right. Should TagLib come to read the
    // objects differently, this fails and points to the cause.
    EXPECT_EQ(MemoryWma(setUp, Guids::AsSet, Layout::LibraryFirst).AsRead("WM/Composer"),
              (std::vector<std::string>{"2", "3", "1"}));
    EXPECT_EQ(MemoryWma(setUp, Guids::AsSet, Layout::LibraryLast).AsRead("WM/Composer"),
              (std::vector<std::string>{"1", "2", "3"}));
}

// A header that does not account for the values TagLib holds, one for one,
// or that cannot be read whole, leaves TagLib's order.
TEST(ValueOrder, KeepsTagLibsOrderWhereTheHeaderDoesNotAccountForTheValues) {
    // Its header accounts for one composer, "Z", which matches neither the number nor the texts of
    // the three values set below.
    const MemoryWma one([](TagLib::ASF::Tag& tag) {
        tag.setAttribute("WM/Composer", TagLib::ASF::Attribute(Utf8("Z")));
    });
    const TagLib::ByteVector whole = one.Bytes();
    const struct {
        const char* what;
        TagLib::ByteVector bytes;
    } headers[] = {
        {"another WMA's header", whole},
        {"a header cut short", whole.mid(0, whole.find("W\0M\0/\0C\0o\0"))},
        {"no header", TagLib::ByteVector("not a WMA")},
        {"nothing", TagLib::ByteVector()},
    };
    for (const auto& header : headers) {
        // A bare tag, never saved, keeps its values as appended: C, A, B. Only A has no language,
        // so sorting by the objects they would be saved in would move it to the front; the
        // unchanged order shows that nothing was sorted.
        TagLib::ASF::Tag tag;
        tag.setAttribute(
            "WM/Composer",
            ValueList({InLibrary("C"), TagLib::ASF::Attribute(Utf8("A")), InLibrary("B")}));
        TagLib::ByteVectorStream stream(header.bytes);
        // Has to cope with a stream of any length, the empty one included; an exception here would
        // fail the test.
        PutValuesInShownOrder(tag, stream);
        std::vector<std::string> texts;
        for (const auto& value : tag.attribute("WM/Composer"))
            texts.push_back(Text(value.toString()));
        EXPECT_EQ(texts, (std::vector<std::string>{"C", "A", "B"})) << header.what;
    }
}

// The new tag is the MP3's only one, at its start; the audio frames follow
// as they were.
TEST(Mp3Tag, ReplacesTheMp3sTagsAndKeepsItsAudio) {
    const TagLib::ByteVector original = FileBytes(kMp3);
    ASSERT_TRUE(original.startsWith("ID3"));
    // An ID3v1 tag is the last 128 bytes of a file and starts with "TAG". The slice below relies
    // on it being there.
    ASSERT_EQ(Bytes(original.mid(original.size() - 128, 3)), "TAG");
    const TagLib::ByteVector audio =
        original.mid(TagBytes(original), original.size() - 128 - TagBytes(original));

    const MemoryWma wma([](TagLib::ASF::Tag& tag) { tag.setTitle("New"); });
    const TagLib::ByteVector tagged = TaggedMp3(wma.Tag());

    EXPECT_EQ(TextOfFrame(tagged, "TIT2").text, "New");
    // mid without a length runs to the end of the file, so an ID3v1 tag left at the end, or a
    // second tag after the new one, would break the equality.
    EXPECT_TRUE(tagged.mid(TagBytes(tagged)) == audio) << "the audio frames, unchanged";
}

// One row checks one frame. The text is a std::string because an IPLS row holds a '\0' between
// role and name, where a C string would end.
struct TextCase {
    const char* what;
    std::function<void(TagLib::ASF::Tag&)> setUp;
    const char* frame;
    std::optional<std::string> text;  // none: no such frame
    // Not looked at when text is none.
    int encoding;                     // 0 Latin-1, 1 UTF-16
};

TEST(Mp3Tag, WritesEachTextAsItIs) {
    using TagLib::ASF::Attribute;
    // The returned set-up captures name and value by copy, as it runs only after this call has
    // returned.
    const auto set = [](const char* name, Attribute value) {
        return [name, value](TagLib::ASF::Tag& tag) { tag.setAttribute(name, value); };
    };
    // Plain values, so the first goes to the Extended Content Description and the rest to the
    // Metadata Library: in {"", "Jazz", ""} the one real value sits behind an empty one in another
    // object.
    const auto setList = [](const char* name, std::vector<const char*> values) {
        return [name, values](TagLib::ASF::Tag& tag) {
            TagLib::ASF::AttributeList list;
            for (const char* value : values) list.append(Attribute(Utf8(value)));
            tag.setAttribute(name, list);
        };
    };
    // A value that gives several frames takes several rows: the year "2004" must give TYER and,
    // having no day or month, no TDAT. "2004-11-03T08:15" gives TIME as hours and minutes, "0815".
    const TextCase cases[] = {
        {"a track with the album's total", set("WM/TrackNumber", Attribute(Utf8("3/12"))), "TRCK",
         "3/12", 0},
        {"a track as a QWORD", set("WM/TrackNumber", Attribute(12ull)), "TRCK", "12", 0},
        {"a BPM as a WORD", set("WM/BeatsPerMinute", Attribute(static_cast<unsigned short>(98))),
         "TBPM", "98", 0},
        {"a genre of digits stays text, not ID3v1's (13)", set("WM/Genre", Attribute(Utf8("13"))),
         "TCON", "13", 0},
        {"a genre in Latin-1's range is UTF-16", set("WM/Genre", Attribute(Utf8("Música"))), "TCON",
         "Música", 1},
        {"a year alone gives no TDAT", set("WM/Year", Attribute(Utf8("2004"))), "TYER", "2004", 0},
        {"a year alone", set("WM/Year", Attribute(Utf8("2004"))), "TDAT", std::nullopt, 0},
        {"a date and time", set("WM/Year", Attribute(Utf8("2004-11-03T08:15"))), "TIME", "0815", 0},
        {"an empty value gives no frame", set("WM/Genre", Attribute(Utf8(""))), "TCON",
         std::nullopt, 0},
        {"empty values among others are left out", setList("WM/Genre", {"", "Jazz", ""}), "TCON",
         "Jazz", 0},
        {"a producer in Korean", set("WM/Producer", Attribute(Utf8("제작자"))), "IPLS",
         std::string("PRODUCER") + '\0' + "제작자", 1},
        {"an internal number", set("PeakValue", Attribute(31000u)), "TXXX", std::nullopt, 0},
        {"the mood as TXXX: ID3v2.3 lacks TMOO", set("WM/Mood", Attribute(Utf8("Calm"))), "TMOO",
         std::nullopt, 0},
        {"a disc's subtitle as TXXX: ID3v2.3 lacks TSST",
         set("WM/SetSubTitle", Attribute(Utf8("Disc"))), "TSST", std::nullopt, 0},
        {"the encoder's settings of the WMA",
         set("WM/EncodingSettings", Attribute(Utf8("Lavf58.29.100"))), "TSSE", std::nullopt, 0},
        {"the original year of a full date",
         set("WM/OriginalReleaseYear", Attribute(Utf8("1999-03-01"))), "TORY", "1999", 0},
        {"a playlist delay as a DWORD", set("WM/PlaylistDelay", Attribute(250u)), "TDLY", "250", 0},
        {"a key in Korean", set("WM/InitialKey", Attribute(Utf8("다단조"))), "TKEY", "다단조", 1},
    };
    for (const TextCase& c : cases) {
        const MemoryWma wma(c.setUp);
        const TagLib::ByteVector tagged = TaggedMp3(wma.Tag());
        const WrittenText written = TextOfFrame(tagged, c.frame);
        // An encoding of -1 is WrittenText's default, which TextOfFrame returns when it finds no
        // frame of that ID with data. The continue keeps the empty optional from being read below.
        if (!c.text) {
            EXPECT_EQ(written.encoding, -1) << c.what << ": " << written.text;
            continue;
        }
        EXPECT_EQ(written.text, *c.text) << c.what;
        EXPECT_EQ(written.encoding, c.encoding) << c.what;
    }
}

TEST(Mp3Tag, GivesCommentAndLyricsTheLanguageOfTheirText) {
    // Some Hangul is enough for "kor", even after Latin text as in "Song 노래"; text without any,
    // the Japanese row included, gives "eng".
    const struct {
        const char* text;
        const char* language;
    } cases[] = {{"좋은 노래", "kor"},
                 {"ㅋㅋ", "kor"},  // compatibility jamo alone
                 {"Great song", "eng"},
                 {"いい歌", "eng"},
                 {"Song 노래", "kor"}};
    for (const auto& c : cases) {
        // Capturing the row by reference is enough, since MemoryWma runs the set-up within its
        // constructor and does not keep it.
        const MemoryWma wma([&](TagLib::ASF::Tag& tag) {
            tag.setComment(Utf8(c.text));
            tag.setAttribute("WM/Lyrics", TagLib::ASF::Attribute(Utf8(c.text)));
        });
        // Must be a named object: the frames fetched below are plain pointers into its tag and end
        // with it.
        ReadBack tag(TaggedMp3(wma.Tag()));
        const auto comments = tag.Frames<TagLib::ID3v2::CommentsFrame>("COMM");
        const auto lyrics = tag.Frames<TagLib::ID3v2::UnsynchronizedLyricsFrame>("USLT");
        ASSERT_EQ(comments.size(), 1u) << c.text;
        ASSERT_EQ(lyrics.size(), 1u) << c.text;
        EXPECT_EQ(Text(comments[0]->text()), c.text);
        EXPECT_EQ(Bytes(comments[0]->language()), c.language) << c.text;
        EXPECT_EQ(Text(lyrics[0]->text()), c.text);
        EXPECT_EQ(Bytes(lyrics[0]->language()), c.language) << c.text;
    }
}

TEST(Mp3Tag, RatesOnAMediaPlayersScale) {
    // The steps include both sides of each threshold: 12 gives 1 and 13 gives 64, 37 gives 64 and
    // 38 gives 128, 62 gives 128 and 63 gives 196, 86 gives 196 and 87 gives 255.
    for (const auto& [shared, rating] : RatingSteps()) {
        // The init-capture makes a plain variable of the structured binding, which C++17 does not
        // let a lambda capture directly.
        const MemoryWma wma([shared = shared](TagLib::ASF::Tag& tag) {
            tag.setAttribute("WM/SharedUserRating", TagLib::ASF::Attribute(shared));
        });
        EXPECT_EQ(PopularimeterOf(TaggedMp3(wma.Tag())), rating)
            << "WM/SharedUserRating " << shared;
    }
    const MemoryWma unrated([](TagLib::ASF::Tag&) {});
    // Without a rating attribute the result must be the same 0 that a shared rating of 0 gives.
    EXPECT_EQ(PopularimeterOf(TaggedMp3(unrated.Tag())), 0);
}

TEST(Mp3Tag, TakesTheFoldersCoverOnlyForAWmaWithoutAPicture) {
    // The two pictures differ in size and seed, so a comparison cannot match the wrong one.
    const TagLib::ByteVector cover = PictureBytes(5000, 'c');
    const MemoryWma bare([](TagLib::ASF::Tag&) {});
    ReadBack withCover(TaggedMp3(bare.Tag(), cover));
    const auto pictures = withCover.Frames<TagLib::ID3v2::AttachedPictureFrame>("APIC");
    ASSERT_EQ(pictures.size(), 1u);
    EXPECT_EQ(pictures[0]->type(), TagLib::ID3v2::AttachedPictureFrame::FrontCover);
    // The cover was handed over as bare bytes, with no MIME type beside them.
    EXPECT_EQ(Text(pictures[0]->mimeType()), "image/jpeg");
    EXPECT_TRUE(pictures[0]->picture() == cover);

    const TagLib::ByteVector own = PictureBytes(4000, 'o');
    const MemoryWma pictured([&](TagLib::ASF::Tag& tag) {
        tag.setAttribute("WM/Picture",
                         PictureAttribute(own, "image/jpeg", TagLib::ASF::Picture::FrontCover, ""));
    });
    ReadBack withOwn(TaggedMp3(pictured.Tag(), cover));
    const auto ownPictures = withOwn.Frames<TagLib::ID3v2::AttachedPictureFrame>("APIC");
    // Exactly one picture: the folder's cover, passed here too, must be neither added to the WMA's
    // own nor put in its place.
    ASSERT_EQ(ownPictures.size(), 1u);
    EXPECT_TRUE(ownPictures[0]->picture() == own);
}

TEST(Mp3Tag, RefusesADamagedPicture) {
    // A WM/Picture value begins with a type byte and a four-byte data length; these three bytes
    // end inside the length.
    const MemoryWma wma([](TagLib::ASF::Tag& tag) {
        tag.setAttribute("WM/Picture",
                         TagLib::ASF::Attribute(TagLib::ByteVector("\x03\x10\x00", 3)));
    });
    TagLib::ID3v2::Tag tag;
    try {
        // Called directly rather than through TaggedMp3, as the refusal has to come while the tag
        // is being built, before any MP3 is involved. An exception of another type is not caught
        // here and fails the test.
        BuildMp3Tag(wma.Tag(), std::nullopt, {}, tag);
        FAIL() << "a damaged picture was taken";
    } catch (const TagWriteError& error) {
        // The whole message is compared, so a change to its wording must be made here as well.
        EXPECT_STREQ(error.what(), "WMA 파일에 든 그림이 손상되어 MP3에 태그를 쓰지 못했습니다.");
    }
}

TEST(WmaFacts, ReadsTheCollectionIdInRegistryForm) {
    // One set-up for both WMAs: their bytes differ only in the type given to the GUID values.
    const auto setUp = [](TagLib::ASF::Tag& tag) { SetGuidPlaceholders(tag); };
    const MemoryWma player(setUp, Guids::Typed);
    // The first three groups of a GUID are stored low byte first: the bytes B2 D6 B2 0F must come
    // out as 0FB2D6B2, while the last eight bytes keep their order. The text is in capitals and in
    // braces.
    EXPECT_EQ(CollectionIdOf(player.Tag()), std::optional<std::string>(kGuidText));
    // The same bytes not typed as a GUID are no collection id.
    const MemoryWma bytes(setUp, Guids::AsSet);
    EXPECT_EQ(CollectionIdOf(bytes.Tag()), std::nullopt);
}

}  // namespace
