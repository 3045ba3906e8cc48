#pragma once

// Shared by the tag tests of both builds: a WMA whose every field is set by
// TagLib, what the MP3's tag must then hold, and the tag read back both with
// TagLib and as the ID3v2.3 frames are written.

#include <gtest/gtest.h>

#include <taglib/asftag.h>
#include <taglib/attachedpictureframe.h>
#include <taglib/commentsframe.h>
#include <taglib/id3v2framefactory.h>
#include <taglib/id3v2tag.h>
#include <taglib/mpegfile.h>
#include <taglib/popularimeterframe.h>
#include <taglib/privateframe.h>
#include <taglib/tbytevectorlist.h>
#include <taglib/tbytevectorstream.h>
#include <taglib/textidentificationframe.h>
#include <taglib/uniquefileidentifierframe.h>
#include <taglib/unsynchronizedlyricsframe.h>

#include <algorithm>
#include <initializer_list>
#include <fstream>
#include <iterator>
#include <map>
#include <memory>
#include <string>
#include <utility>
#include <vector>

inline TagLib::ByteVector FileBytes(const std::string& path) {
    std::ifstream file(path, std::ios::binary);
    const std::string bytes((std::istreambuf_iterator<char>(file)),
                            std::istreambuf_iterator<char>());
    return TagLib::ByteVector(bytes.data(), static_cast<unsigned int>(bytes.size()));
}

inline TagLib::String Utf8(const char* text) { return TagLib::String(text, TagLib::String::UTF8); }
// TagLib's text and bytes as gtest prints them.
inline std::string Text(const TagLib::String& text) { return text.to8Bit(true); }
inline std::vector<std::string> Texts(const TagLib::StringList& texts) {
    std::vector<std::string> converted;
    for (const TagLib::String& text : texts) converted.push_back(Text(text));
    return converted;
}
inline std::string Bytes(const TagLib::ByteVector& bytes) {
    return std::string(bytes.data(), bytes.size());
}

// One frame of the tag as it is written: its ID and its data.
struct RawFrame {
    std::string id;
    TagLib::ByteVector data;
};

// The frames of the ID3v2.3 tag at the start of the file, in their order;
// none when the file does not start with one.
inline std::vector<RawFrame> RawFrames(const TagLib::ByteVector& file) {
    std::vector<RawFrame> frames;
    if (!file.startsWith("ID3") || file.size() < 10 || file[3] != 3) return frames;
    unsigned int tagSize = 0;
    for (int i = 6; i < 10; ++i)
        tagSize = tagSize << 7 | (static_cast<unsigned char>(file[i]) & 0x7F);
    unsigned int at = 10;
    const unsigned int end = std::min(file.size(), 10 + tagSize);
    while (at + 10 <= end && file[at] != '\0') {
        const unsigned int size = file.toUInt(at + 4, true);
        frames.push_back({std::string(file.mid(at, 4).data(), 4), file.mid(at + 10, size)});
        at += 10 + size;
    }
    return frames;
}

// The size of the ID3v2 tag at the file's start, its header included.
inline unsigned int TagBytes(const TagLib::ByteVector& file) {
    unsigned int tagSize = 0;
    for (int i = 6; i < 10; ++i)
        tagSize = tagSize << 7 | (static_cast<unsigned char>(file[i]) & 0x7F);
    return 10 + tagSize;
}

inline std::vector<std::string> FrameIds(const TagLib::ByteVector& file) {
    std::vector<std::string> ids;
    for (const RawFrame& frame : RawFrames(file)) ids.push_back(frame.id);
    std::sort(ids.begin(), ids.end());
    return ids;
}

// The encoding byte and the text of a text frame as written: Latin-1 (0) or
// UTF-16 with a byte-order mark (1); several fields joined with '\0'.
struct WrittenText {
    int encoding = -1;
    bool byteOrderMark = false;  // before each field
    std::string text;            // UTF-8
};

inline WrittenText TextOfFrame(const TagLib::ByteVector& file, const std::string& id) {
    for (const RawFrame& frame : RawFrames(file)) {
        if (frame.id != id || frame.data.isEmpty()) continue;
        WrittenText written;
        written.encoding = frame.data[0];
        const bool wide = written.encoding == 1;
        const TagLib::ByteVectorList fields = TagLib::ByteVectorList::split(
            frame.data.mid(1), TagLib::ByteVector(wide ? 2 : 1, '\0'), wide ? 2 : 1);
        written.byteOrderMark = wide;
        for (const TagLib::ByteVector& field : fields) {
            if (!written.text.empty()) written.text += '\0';
            written.byteOrderMark = written.byteOrderMark &&
                                    (field.startsWith("\xFF\xFE") || field.startsWith("\xFE\xFF"));
            written.text +=
                TagLib::String(field, wide ? TagLib::String::UTF16 : TagLib::String::Latin1)
                    .to8Bit(true);
        }
        return written;
    }
    return {};
}

// The MP3's tag as TagLib reads it.
class ReadBack {
public:
    explicit ReadBack(const TagLib::ByteVector& file)
        : stream_(file), mp3_(&stream_, TagLib::ID3v2::FrameFactory::instance(), false) {}
    TagLib::ID3v2::Tag& Tag() { return *mp3_.ID3v2Tag(true); }

    template <typename Frame>
    std::vector<Frame*> Frames(const char* id) {
        std::vector<Frame*> frames;
        for (TagLib::ID3v2::Frame* frame : Tag().frameList(id)) {
            if (auto* typed = dynamic_cast<Frame*>(frame)) frames.push_back(typed);
        }
        return frames;
    }
    // The values of the TXXX frames by their descriptions.
    std::map<std::string, std::string> UserTexts() {
        std::map<std::string, std::string> texts;
        for (auto* frame : Frames<TagLib::ID3v2::UserTextIdentificationFrame>("TXXX")) {
            const TagLib::StringList fields = frame->fieldList();
            texts[frame->description().to8Bit(true)] =
                fields.size() > 1 ? fields[1].to8Bit(true) : "";
        }
        return texts;
    }

private:
    TagLib::ByteVectorStream stream_;
    TagLib::MPEG::File mp3_;
};

// A picture of about the given size, as a JPEG file starts and ends.
inline TagLib::ByteVector PictureBytes(unsigned int size, char seed) {
    TagLib::ByteVector bytes(size, '\0');
    for (unsigned int i = 0; i < size; ++i) bytes[i] = static_cast<char>(seed + i * 7 % 251);
    bytes[0] = '\xFF';
    bytes[1] = '\xD8';
    bytes[size - 2] = '\xFF';
    bytes[size - 1] = '\xD9';
    return bytes;
}

inline TagLib::ASF::Attribute PictureAttribute(const TagLib::ByteVector& data, const char* mimeType,
                                               TagLib::ASF::Picture::Type type,
                                               const TagLib::String& description) {
    TagLib::ASF::Picture picture;
    picture.setMimeType(mimeType);
    picture.setType(type);
    picture.setDescription(description);
    picture.setPicture(data);
    return TagLib::ASF::Attribute(picture);
}

// 16 bytes of a GUID, {0FB2D6B2-6A4D-4B57-9C1E-3D5A7F0E1C2B}, as a WMA stores it.
inline TagLib::ByteVector GuidBytes() {
    return TagLib::ByteVector("\xB2\xD6\xB2\x0F\x4D\x6A\x57\x4B\x9C\x1E\x3D\x5A\x7F\x0E\x1C\x2B",
                              16);
}
inline constexpr char kGuidText[] = "{0FB2D6B2-6A4D-4B57-9C1E-3D5A7F0E1C2B}";

// TagLib writes no GUID-typed attribute of its own: the tests set a 16-byte
// value and then mark it GUID-typed (6) in the saved file, in the record of
// the Extended Content Description object that TagLib wrote it into (its
// name's length, the name in UTF-16 with a final 0, the type, the size).
inline void MarkGuidTyped(TagLib::ByteVector& wma, const std::string& name) {
    TagLib::ByteVector record;
    for (char c : name + '\0') record.append(TagLib::ByteVector(c)).append('\0');
    const int at = wma.find(record);
    ASSERT_GE(at, 2) << name << " is not in the WMA";
    ASSERT_EQ(wma.toUShort(at - 2, false), record.size()) << name;
    const unsigned int type = at + record.size();
    ASSERT_EQ(wma.toUShort(type, false), TagLib::ASF::Attribute::BytesType);
    wma[type] = 6;
}

// The collection id and another GUID-valued attribute, as 16-byte values for
// MarkGuidTyped.
inline void SetGuidPlaceholders(TagLib::ASF::Tag& wma) {
    wma.setAttribute("WM/WMCollectionID", TagLib::ASF::Attribute(GuidBytes()));
    wma.setAttribute("WM/MediaClassPrimaryID", TagLib::ASF::Attribute(GuidBytes()));
}
inline void MarkGuidPlaceholders(TagLib::ByteVector& wma) {
    MarkGuidTyped(wma, "WM/WMCollectionID");
    MarkGuidTyped(wma, "WM/MediaClassPrimaryID");
}

// Where TagLib saves a value: the first value of a name that is no GUID, not
// over 64 KB, and has neither a language nor a stream in the Extended Content
// Description; the first with a stream in the Metadata object; all others in
// the Metadata Library. These put a value in the last two.
inline TagLib::ASF::Attribute InLibrary(const char* text) {
    TagLib::ASF::Attribute value{Utf8(text)};
    value.setLanguage(1);
    return value;
}
inline TagLib::ASF::Attribute ForStream(const char* text) {
    TagLib::ASF::Attribute value{Utf8(text)};
    value.setStream(1);
    return value;
}
inline TagLib::ASF::AttributeList ValueList(std::initializer_list<TagLib::ASF::Attribute> values) {
    TagLib::ASF::AttributeList list;
    for (const TagLib::ASF::Attribute& value : values) list.append(value);
    return list;
}

// The header's objects: their GUIDs' first bytes, as the file holds them.
inline constexpr char kExtendedContentDescriptionStart[] = "\x40\xA4\xD0\xD2";
inline constexpr char kHeaderExtensionStart[] = "\xB5\x03\xBF\x5F";

// Where each of the header's objects starts and how long it is, in order.
inline std::vector<std::pair<unsigned int, unsigned int>> HeaderObjects(
    const TagLib::ByteVector& wma) {
    std::vector<std::pair<unsigned int, unsigned int>> objects;
    const unsigned int count = wma.toUInt(24, false);
    unsigned int at = 30;
    for (unsigned int i = 0; i < count && at + 24 <= wma.size(); ++i) {
        const auto size = static_cast<unsigned int>(wma.toLongLong(at + 16, false));
        objects.emplace_back(at, size);
        at += size;
    }
    return objects;
}

// Whether the header extension (which holds the Metadata and the Metadata
// Library objects) comes before the Extended Content Description.
inline bool LibraryFirst(const TagLib::ByteVector& wma) {
    for (const auto& [at, size] : HeaderObjects(wma)) {
        const TagLib::ByteVector start = wma.mid(at, 4);
        if (start == TagLib::ByteVector(kHeaderExtensionStart, 4)) return true;
        if (start == TagLib::ByteVector(kExtendedContentDescriptionStart, 4)) return false;
    }
    return false;
}

// The header extension moved behind the header's other objects: the
// Extended Content Description then comes first.
inline void MoveHeaderExtensionLast(TagLib::ByteVector& wma) {
    const auto objects = HeaderObjects(wma);
    TagLib::ByteVector extension;
    TagLib::ByteVector others;
    for (const auto& [at, size] : objects) {
        const TagLib::ByteVector object = wma.mid(at, size);
        (object.startsWith(TagLib::ByteVector(kHeaderExtensionStart, 4)) ? extension : others)
            .append(object);
    }
    ASSERT_FALSE(extension.isEmpty()) << "the WMA has no header extension";
    const unsigned int end = objects.back().first + objects.back().second;
    wma = wma.mid(0, 30) + others + extension + wma.mid(end);
}

// Every field, as a media player writes it, on a WMA of Windows Media's own
// encoder, which carries its internal attributes (IsVBR, WMFSDKVersion,
// DeviceConformanceTemplate, ...) already.
inline void SetEveryField(TagLib::ASF::Tag& wma) {
    using TagLib::ASF::Attribute;
    wma.setTitle(Utf8("제목 🎵"));
    // Two artists: the Content Description holds the first.
    wma.setArtist(Utf8("나얼"));
    wma.setAttribute("Author", InLibrary("윤건"));
    wma.setCopyright(Utf8("ⓒ 2003 Velmora"));
    wma.setComment(Utf8("A comment"));
    const std::pair<const char*, const char*> texts[] = {
        {"WM/AlbumTitle", "앨범"},
        {"WM/Year", "2003-05-17"},
        {"WM/PartOfSet", "1/2"},
        {"WM/Conductor", "지휘자"},
        {"WM/Publisher", "Label"},
        {"WM/ISRC", "USABC0300001"},
        {"WM/SubTitle", "부제"},
        {"WM/SetSubTitle", "첫째 디스크"},
        {"WM/ContentGroupDescription", "Grouping"},
        {"WM/AlbumSortOrder", "Album, The"},
        {"WM/ArtistSortOrder", "Artist, The"},
        {"WM/TitleSortOrder", "Title, The"},
        {"WM/AlbumArtistSortOrder", "Beyonce"},
        {"WM/EncodedBy", "Encoder"},
        {"WM/ModifiedBy", "Remixer"},
        {"WM/Mood", "Calm"},
        {"WM/Producer", "Producer"},
        {"WM/OriginalReleaseYear", "1999"},
        {"WM/OriginalAlbumTitle", "원래 앨범"},
        {"WM/OriginalArtist", "Original Artist"},
        {"WM/OriginalLyricist", "원작 작사가"},
        {"WM/OriginalFilename", "track07.wav"},
        {"WM/InitialKey", "Cm"},
        {"WM/Language", "kor"},
        {"WM/Media", "CD"},
        {"WM/RadioStationName", "라디오"},
        {"WM/RadioStationOwner", "Station Owner"},
        {"WM/CatalogNo", "CAT-001"},
        {"WM/Barcode", "8801234567890"},
        {"WM/Script", "Kore"},
        {"ASIN", "B000000001"},
        {"WM/Comments", "Another comment"},
        {"WM/AudioFileURL", "http://example.com/file"},
        {"WM/AudioSourceURL", "http://example.com/source"},
        {"CopyrightURL", "http://example.com/copyright"},
        {"MusicBrainz/Track Id", "8f3471b5-7e6b-4d33-9ad3-1c8b2f9d0a11"},
        {"MusicBrainz/Album Id", "0e1d2c3b-4a59-4687-9a8b-7c6d5e4f3a21"},
        {"MusicBrainz/Album Artist Id", "1a2b3c4d-0000-4000-8000-000000000001"},
        {"MusicBrainz/Release Group Id", "1a2b3c4d-0000-4000-8000-000000000002"},
        {"MusicBrainz/Release Track Id", "1a2b3c4d-0000-4000-8000-000000000003"},
        {"MusicBrainz/Work Id", "1a2b3c4d-0000-4000-8000-000000000004"},
        {"MusicBrainz/Album Type", "album"},
        {"MusicBrainz/Album Status", "official"},
        {"MusicBrainz/Album Release Country", "KR"},
        {"MusicBrainz/Disc Id", "Wn8eRBtfLDfM0qjYPdxrz.Zjs_U-"},
        {"MusicIP/PUID", "1a2b3c4d-0000-4000-8000-000000000005"},
        {"Acoustid/Id", "1a2b3c4d-0000-4000-8000-000000000006"},
        {"Acoustid/Fingerprint", "AQAAT0mUaEkSRZEGAA"},
        {"WM/Lyrics", "가사 첫 줄\n둘째 줄"},
        // ReplayGain as players write it, in either case.
        {"replaygain_track_gain", "-6.50 dB"},
        {"REPLAYGAIN_TRACK_PEAK", "0.988312"},
        {"ReplayGain_Album_Gain", "-7.10 dB"},
        {"REPLAYGAIN_ALBUM_PEAK", "1.000000"},
    };
    for (const auto& [name, value] : texts) wma.setAttribute(name, Attribute(Utf8(value)));
    wma.setAttribute("WM/TrackNumber", Attribute(7u));
    wma.setAttribute("WM/BeatsPerMinute", Attribute(120u));
    wma.setAttribute("WM/PlaylistDelay", Attribute(250u));
    // Several values, as a media player keeps them: the first in the Extended
    // Content Description, the others in the Metadata Library; one for the
    // audio stream in the Metadata object.
    wma.setAttribute("WM/Genre", ValueList({Attribute(Utf8("Pop")), Attribute(Utf8("가요"))}));
    wma.setAttribute("WM/Composer",
                     ValueList({Attribute(Utf8("작곡가1")), Attribute(Utf8("작곡가2")),
                                Attribute(Utf8("작곡가3"))}));
    wma.setAttribute("WM/AlbumArtist", ValueList({Attribute(Utf8("Beyoncé")),
                                                  ForStream("앨범 음악가"), InLibrary("셋째")}));
    wma.setAttribute("WM/Writer",
                     ValueList({Attribute(Utf8("작사가")), InLibrary("Lyricist Two")}));
    wma.setAttribute("WM/ARTISTS", ValueList({Attribute(Utf8("나얼")), Attribute(Utf8("윤건"))}));
    wma.setAttribute("MusicBrainz/Artist Id",
                     ValueList({Attribute(Utf8("1a2b3c4d-0000-4000-8000-00000000000a")),
                                Attribute(Utf8("1a2b3c4d-0000-4000-8000-00000000000b"))}));
    wma.setAttribute("WM/AuthorURL", ValueList({Attribute(Utf8("http://example.com/naul")),
                                                Attribute(Utf8("http://example.com/yoon"))}));
    wma.setAttribute("WM/SharedUserRating", Attribute(75u));
    // More internal attributes, which must give no frame.
    wma.setAttribute("PeakValue", Attribute(31000u));
    wma.setAttribute("AverageLevel", Attribute(2500u));
    wma.setAttribute("WM/EncodingTime", Attribute(132000000000000000ull));
    wma.setAttribute("WM/EncodingSettings", Attribute(Utf8("Lavf58.29.100")));
    // Over 64 KB, so that TagLib keeps it in the Metadata Library object.
    TagLib::ASF::AttributeList pictures;
    pictures.append(PictureAttribute(PictureBytes(100 * 1024, 'a'), "image/jpeg",
                                     TagLib::ASF::Picture::FrontCover, Utf8("앞 표지")));
    pictures.append(PictureAttribute(PictureBytes(3000, 'b'), "image/png",
                                     TagLib::ASF::Picture::BackCover, Utf8("back")));
    wma.setAttribute("WM/Picture", pictures);
    SetGuidPlaceholders(wma);
}

// The frames of every field: the ID as written, and its text.
inline const std::vector<std::pair<std::string, std::string>>& EveryFieldTexts() {
    static const std::vector<std::pair<std::string, std::string>> texts = {
        {"TIT2", "제목 🎵"},
        // Several values in the order a media player shows them, whichever
        // object of the header holds each.
        {"TPE1", "나얼; 윤건"},
        {"TCOP", "ⓒ 2003 Velmora"},
        {"TALB", "앨범"},
        {"TPE2", "Beyoncé; 앨범 음악가; 셋째"},
        {"TYER", "2003"},
        {"TDAT", "1705"},
        {"TRCK", "7"},
        {"TPOS", "1/2"},
        {"TCON", "Pop; 가요"},
        {"TCOM", "작곡가1; 작곡가2; 작곡가3"},
        {"TPE3", "지휘자"},
        {"TPE4", "Remixer"},
        {"TPUB", "Label"},
        {"TSRC", "USABC0300001"},
        {"TIT3", "부제"},
        {"TIT1", "Grouping"},
        {"TBPM", "120"},
        {"TSOA", "Album, The"},
        {"TSOP", "Artist, The"},
        {"TSOT", "Title, The"},
        {"TSO2", "Beyonce"},
        {"TEXT", "작사가; Lyricist Two"},
        {"TENC", "Encoder"},
        {"TORY", "1999"},
        {"TOAL", "원래 앨범"},
        {"TOPE", "Original Artist"},
        {"TOLY", "원작 작사가"},
        {"TOFN", "track07.wav"},
        {"TKEY", "Cm"},
        {"TLAN", "kor"},
        {"TMED", "CD"},
        {"TRSN", "라디오"},
        {"TRSO", "Station Owner"},
        {"TDLY", "250"},
    };
    return texts;
}

// The TXXX frames of every field, by their descriptions.
inline const std::map<std::string, std::string>& EveryFieldUserTexts() {
    static const std::map<std::string, std::string> texts = {
        {"MusicBrainz Artist Id",
         "1a2b3c4d-0000-4000-8000-00000000000a; 1a2b3c4d-0000-4000-8000-00000000000b"},
        {"MusicBrainz Album Id", "0e1d2c3b-4a59-4687-9a8b-7c6d5e4f3a21"},
        {"MusicBrainz Album Artist Id", "1a2b3c4d-0000-4000-8000-000000000001"},
        {"MusicBrainz Release Group Id", "1a2b3c4d-0000-4000-8000-000000000002"},
        {"MusicBrainz Release Track Id", "1a2b3c4d-0000-4000-8000-000000000003"},
        {"MusicBrainz Work Id", "1a2b3c4d-0000-4000-8000-000000000004"},
        {"MusicBrainz Album Type", "album"},
        {"MusicBrainz Album Status", "official"},
        {"MusicBrainz Album Release Country", "KR"},
        {"MusicBrainz Disc Id", "Wn8eRBtfLDfM0qjYPdxrz.Zjs_U-"},
        {"MusicIP PUID", "1a2b3c4d-0000-4000-8000-000000000005"},
        {"Acoustid Id", "1a2b3c4d-0000-4000-8000-000000000006"},
        {"Acoustid Fingerprint", "AQAAT0mUaEkSRZEGAA"},
        {"MOOD", "Calm"},
        {"DISCSUBTITLE", "첫째 디스크"},
        {"CATALOGNUMBER", "CAT-001"},
        {"BARCODE", "8801234567890"},
        {"SCRIPT", "Kore"},
        {"ARTISTS", "나얼; 윤건"},
        {"ASIN", "B000000001"},
        {"REPLAYGAIN_TRACK_GAIN", "-6.50 dB"},
        {"REPLAYGAIN_TRACK_PEAK", "0.988312"},
        {"REPLAYGAIN_ALBUM_GAIN", "-7.10 dB"},
        {"REPLAYGAIN_ALBUM_PEAK", "1.000000"},
    };
    return texts;
}

// The URL link frames of every field, each ID with its addresses.
inline const std::vector<std::pair<std::string, std::string>>& EveryFieldUrls() {
    static const std::vector<std::pair<std::string, std::string>> urls = {
        {"WCOP", "http://example.com/copyright"}, {"WOAF", "http://example.com/file"},
        {"WOAR", "http://example.com/naul"},      {"WOAR", "http://example.com/yoon"},
        {"WOAS", "http://example.com/source"},
    };
    return urls;
}

inline bool IsAscii(const std::string& text) {
    return std::all_of(text.begin(), text.end(), [](char c) { return (c & 0x80) == 0; });
}

// What the MP3 made from SetEveryField's WMA must carry, and nothing else.
inline void ExpectEveryField(const TagLib::ByteVector& mp3) {
    ASSERT_TRUE(mp3.startsWith(TagLib::ByteVector("ID3\x03\x00", 5))) << "an ID3v2.3 tag first";
    std::vector<std::string> expectedIds = {"APIC", "APIC", "COMM", "IPLS",
                                            "POPM", "PRIV", "UFID", "USLT"};
    for (const auto& [id, text] : EveryFieldTexts()) expectedIds.push_back(id);
    for (size_t i = 0; i < EveryFieldUserTexts().size(); ++i) expectedIds.push_back("TXXX");
    for (const auto& [id, url] : EveryFieldUrls()) expectedIds.push_back(id);
    std::sort(expectedIds.begin(), expectedIds.end());
    EXPECT_EQ(FrameIds(mp3), expectedIds);

    for (const auto& [id, text] : EveryFieldTexts()) {
        const WrittenText written = TextOfFrame(mp3, id);
        EXPECT_EQ(written.text, text) << id;
        // Latin-1 only for ASCII: Windows reads Latin-1 in its own code page.
        EXPECT_EQ(written.encoding, IsAscii(text) ? 0 : 1) << id;
        EXPECT_TRUE(written.encoding != 1 || written.byteOrderMark) << id;
    }
    std::vector<std::pair<std::string, std::string>> urls;
    for (const RawFrame& frame : RawFrames(mp3)) {
        if (frame.id[0] == 'W') urls.emplace_back(frame.id, Bytes(frame.data));
    }
    std::sort(urls.begin(), urls.end());
    EXPECT_EQ(urls, EveryFieldUrls()) << "URL frames, each one address in Latin-1";

    ReadBack tag(mp3);
    EXPECT_EQ(tag.UserTexts(), EveryFieldUserTexts());

    const auto comments = tag.Frames<TagLib::ID3v2::CommentsFrame>("COMM");
    ASSERT_EQ(comments.size(), 1u);
    EXPECT_EQ(Text(comments[0]->text()), "A comment; Another comment");
    EXPECT_EQ(Text(comments[0]->description()), "");
    EXPECT_EQ(Bytes(comments[0]->language()), "eng");
    const auto lyrics = tag.Frames<TagLib::ID3v2::UnsynchronizedLyricsFrame>("USLT");
    ASSERT_EQ(lyrics.size(), 1u);
    EXPECT_EQ(Text(lyrics[0]->text()), "가사 첫 줄\n둘째 줄");
    EXPECT_EQ(Text(lyrics[0]->description()), "");
    EXPECT_EQ(Bytes(lyrics[0]->language()), "kor");
    EXPECT_EQ(lyrics[0]->textEncoding(), TagLib::String::UTF16);

    const auto ratings = tag.Frames<TagLib::ID3v2::PopularimeterFrame>("POPM");
    ASSERT_EQ(ratings.size(), 1u);
    EXPECT_EQ(Text(ratings[0]->email()), "Windows Media Player 9 Series");
    EXPECT_EQ(ratings[0]->rating(), 196);

    const auto ids = tag.Frames<TagLib::ID3v2::UniqueFileIdentifierFrame>("UFID");
    ASSERT_EQ(ids.size(), 1u);
    EXPECT_EQ(Text(ids[0]->owner()), "http://musicbrainz.org");
    EXPECT_EQ(Bytes(ids[0]->identifier()), "8f3471b5-7e6b-4d33-9ad3-1c8b2f9d0a11");

    const auto people = tag.Frames<TagLib::ID3v2::TextIdentificationFrame>("TIPL");
    ASSERT_EQ(people.size(), 1u);
    // IPLS as written; TagLib reads it as ID3v2.4's TIPL.
    const TagLib::StringList involved = people[0]->fieldList();
    EXPECT_EQ(Texts(involved), (std::vector<std::string>{"PRODUCER", "Producer"}));

    // In the order of the file: the header holds the Metadata Library first
    // or last.
    auto pictures = tag.Frames<TagLib::ID3v2::AttachedPictureFrame>("APIC");
    ASSERT_EQ(pictures.size(), 2u);
    std::sort(pictures.begin(), pictures.end(),
              [](const auto* a, const auto* b) { return a->type() < b->type(); });
    EXPECT_EQ(pictures[0]->type(), TagLib::ID3v2::AttachedPictureFrame::FrontCover);
    EXPECT_EQ(Text(pictures[0]->mimeType()), "image/jpeg");
    EXPECT_EQ(Text(pictures[0]->description()), "앞 표지");
    EXPECT_TRUE(pictures[0]->picture() == PictureBytes(100 * 1024, 'a')) << "copied byte for byte";
    EXPECT_EQ(pictures[1]->type(), TagLib::ID3v2::AttachedPictureFrame::BackCover);
    EXPECT_EQ(Text(pictures[1]->mimeType()), "image/png");
    EXPECT_EQ(Text(pictures[1]->description()), "back");
    EXPECT_TRUE(pictures[1]->picture() == PictureBytes(3000, 'b'));
}

// WM/SharedUserRating at each of a media player's steps and between them,
// and the POPM rating it must give (0: no POPM).
inline const std::vector<std::pair<unsigned int, int>>& RatingSteps() {
    static const std::vector<std::pair<unsigned int, int>> steps = {
        {0, 0},    {1, 1},    {6, 1},    {12, 1},   {13, 64},  {25, 64},  {37, 64}, {38, 128},
        {50, 128}, {62, 128}, {63, 196}, {75, 196}, {86, 196}, {87, 255}, {99, 255}};
    return steps;
}

// The POPM rating the MP3's tag carries, 0 without one.
inline int PopularimeterOf(const TagLib::ByteVector& mp3) {
    ReadBack tag(mp3);
    const auto ratings = tag.Frames<TagLib::ID3v2::PopularimeterFrame>("POPM");
    if (ratings.empty()) return 0;
    EXPECT_EQ(Text(ratings[0]->email()), "Windows Media Player 9 Series");
    return ratings[0]->rating();
}
