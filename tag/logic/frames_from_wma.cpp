#include "frames_from_wma.h"

#include <taglib/attachedpictureframe.h>
#include <taglib/commentsframe.h>
#include <taglib/popularimeterframe.h>
#include <taglib/textidentificationframe.h>
#include <taglib/tpropertymap.h>
#include <taglib/unsynchronizedlyricsframe.h>
#include <taglib/urllinkframe.h>

#include <string>
#include <utility>

#include "stamp_frame.h"
#include "tag_messages.h"
#include "tag_write_error.h"
#include "wma_facts.h"

namespace {

using TagLib::ASF::Attribute;

// Text attributes TagLib's property map does not read, by the key of
// TagLib's ID3v2 side that makes their frame; and the Content Description's
// names, whose further values other objects hold, after the field's own.
const std::pair<const char*, const char*> kMoreTexts[] = {
    {"Title", "TITLE"},
    {"Author", "ARTIST"},
    {"Copyright", "COPYRIGHT"},
    {"Description", "COMMENT"},
    {"WM/Comments", "COMMENT"},
    {"WM/OriginalAlbumTitle", "ORIGINALALBUM"},     // TOAL
    {"WM/OriginalArtist", "ORIGINALARTIST"},        // TOPE
    {"WM/OriginalLyricist", "ORIGINALLYRICIST"},    // TOLY
    {"WM/OriginalFilename", "ORIGINALFILENAME"},    // TOFN
    {"WM/InitialKey", "INITIALKEY"},                // TKEY
    {"WM/RadioStationName", "RADIOSTATION"},        // TRSN
    {"WM/RadioStationOwner", "RADIOSTATIONOWNER"},  // TRSO
    {"WM/PlaylistDelay", "PLAYLISTDELAY"},          // TDLY
};

// Attributes that become TXXX frames of these descriptions, spelled as tag
// editors and players match them (TagLib's own are upper case); the
// attribute's name in any case.
const std::pair<const char*, const char*> kUserTexts[] = {
    {"MusicBrainz/Artist Id", "MusicBrainz Artist Id"},
    {"MusicBrainz/Album Id", "MusicBrainz Album Id"},
    {"MusicBrainz/Album Artist Id", "MusicBrainz Album Artist Id"},
    {"MusicBrainz/Release Group Id", "MusicBrainz Release Group Id"},
    {"MusicBrainz/Release Track Id", "MusicBrainz Release Track Id"},
    {"MusicBrainz/Work Id", "MusicBrainz Work Id"},
    {"MusicBrainz/Album Type", "MusicBrainz Album Type"},
    {"MusicBrainz/Album Status", "MusicBrainz Album Status"},
    {"MusicBrainz/Album Release Country", "MusicBrainz Album Release Country"},
    {"MusicBrainz/Disc Id", "MusicBrainz Disc Id"},
    {"MusicIP/PUID", "MusicIP PUID"},
    {"Acoustid/Id", "Acoustid Id"},
    {"Acoustid/Fingerprint", "Acoustid Fingerprint"},
    // TMOO and TSST are ID3v2.4's: TagLib drops them from an ID3v2.3 tag.
    {"WM/Mood", "MOOD"},
    {"WM/SetSubTitle", "DISCSUBTITLE"},
    {"REPLAYGAIN_TRACK_GAIN", "REPLAYGAIN_TRACK_GAIN"},
    {"REPLAYGAIN_TRACK_PEAK", "REPLAYGAIN_TRACK_PEAK"},
    {"REPLAYGAIN_ALBUM_GAIN", "REPLAYGAIN_ALBUM_GAIN"},
    {"REPLAYGAIN_ALBUM_PEAK", "REPLAYGAIN_ALBUM_PEAK"},
};

// Attributes that become URL link frames, which hold one address each: a
// frame for each value where ID3v2.3 allows several, else for the first.
struct UrlAttribute {
    const char* name;
    const char* frameId;
    bool several;
};
const UrlAttribute kUrls[] = {{"WM/AuthorURL", "WOAR", true},
                              {"WM/AudioFileURL", "WOAF", false},
                              {"WM/AudioSourceURL", "WOAS", false},
                              {"CopyrightURL", "WCOP", false}};

// Booleans, byte strings and GUIDs do not count as numbers, so AsText hands them on with their
// type unchanged.
bool IsNumber(const Attribute& attribute) {
    return attribute.type() == Attribute::WordType || attribute.type() == Attribute::DWordType ||
           attribute.type() == Attribute::QWordType;
}

// A number as its decimal text; other values as they are.
Attribute AsText(const Attribute& attribute) {
    if (!IsNumber(attribute)) return attribute;
    return Attribute(TagLib::String(std::to_string(attribute.toULongLong())));
}

TagLib::StringList TextsOf(const TagLib::ASF::AttributeList& attributes) {
    TagLib::StringList texts;
    for (const Attribute& attribute : attributes) texts.append(AsText(attribute).toString());
    return texts;
}

// The values that say something, as one text: empty values and repeats of
// an earlier value are left out (ffmpeg writes the artist both into the
// Content Description and as an Author attribute).
TagLib::String Joined(const TagLib::StringList& values) {
    TagLib::StringList kept;
    for (const TagLib::String& value : values) {
        if (!value.isEmpty() && !kept.contains(value)) kept.append(value);
    }
    return kept.toString("; ");
}

bool IsUserText(const TagLib::String& name) {
    for (const auto& [userText, description] : kUserTexts) {
        if (name.upper() == TagLib::String(userText).upper()) return true;
    }
    return false;
}

bool IsUrl(const TagLib::String& name) {
    for (const UrlAttribute& url : kUrls) {
        if (name == url.name) return true;
    }
    return false;
}

// TagLib's property map of the WMA, with numbers as text (it gives a number
// only for the track), the further values of the Content Description's names
// and the attributes it does not read added, and each key's values joined
// into one. The attributes that get frames of their own are left out.
TagLib::PropertyMap TextProperties(const TagLib::ASF::Tag& wma) {
    TagLib::ASF::Tag textual;
    textual.setTitle(wma.title());
    textual.setArtist(wma.artist());
    textual.setCopyright(wma.copyright());
    textual.setComment(wma.comment());
    for (const auto& [name, attributes] : wma.attributeListMap()) {
        if (IsUserText(name) || IsUrl(name)) continue;
        TagLib::ASF::AttributeList texts;
        for (const Attribute& attribute : attributes) texts.append(AsText(attribute));
        textual.setAttribute(name, texts);
    }
    TagLib::PropertyMap properties = textual.properties();
    for (const auto& [name, key] : kMoreTexts) {
        const TagLib::StringList texts = TextsOf(wma.attribute(name));
        if (!texts.isEmpty()) properties.insert(key, texts);
    }
    TagLib::PropertyMap joined;
    for (const auto& [key, values] : properties) {
        const TagLib::String text = Joined(values);
        if (!text.isEmpty()) joined.insert(key, TagLib::StringList(text));
    }
    return joined;
}

// One Hangul letter anywhere is enough for "kor"; text in any other script, Japanese included,
// gets "eng".
TagLib::ByteVector LanguageOf(const TagLib::String& text) {
    return HoldsHangul(text) ? "kor" : "eng";
}

// A comment (COMM) or lyrics (USLT): an empty description, the text's language.
template <typename LanguageTextFrame>
void AddLanguageText(TagLib::ID3v2::Tag& mp3, const TagLib::String& text) {
    auto* frame = new LanguageTextFrame(TextEncodingFor(text));
    frame->setLanguage(LanguageOf(text));
    frame->setText(text);
    mp3.addFrame(frame);
}

void AddUserTexts(const TagLib::ASF::Tag& wma, TagLib::ID3v2::Tag& mp3) {
    for (const auto& [name, description] : kUserTexts) {
        TagLib::StringList values;
        for (const auto& [attributeName, attributes] : wma.attributeListMap()) {
            if (attributeName.upper() == TagLib::String(name).upper())
                values.append(Joined(TextsOf(attributes)));
        }
        const TagLib::String text = Joined(values);
        if (text.isEmpty()) continue;
        const TagLib::StringList fields = TagLib::StringList(description).append(text);
        mp3.addFrame(new TagLib::ID3v2::UserTextIdentificationFrame(
            description, TagLib::StringList(text), TextEncodingFor(fields)));
    }
}

void AddUrls(const TagLib::ASF::Tag& wma, TagLib::ID3v2::Tag& mp3) {
    for (const UrlAttribute& url : kUrls) {
        for (const TagLib::String& address : TextsOf(wma.attribute(url.name))) {
            if (address.isEmpty()) continue;
            auto* frame = new TagLib::ID3v2::UrlLinkFrame(url.frameId);
            frame->setUrl(address);
            mp3.addFrame(frame);
            if (!url.several) break;
        }
    }
}

void AddRating(const TagLib::ASF::Tag& wma, TagLib::ID3v2::Tag& mp3) {
    const TagLib::ASF::AttributeList ratings = wma.attribute("WM/SharedUserRating");
    // Only the first value counts, and a rating stored as text is ignored.
    if (ratings.isEmpty() || !IsNumber(ratings.front())) return;
    const int rating = PopularimeterRating(ratings.front().toULongLong());
    if (rating == 0) return;
    auto* frame = new TagLib::ID3v2::PopularimeterFrame();
    frame->setEmail(kRatingEmail);
    frame->setRating(rating);
    mp3.addFrame(frame);
}

// Both the WMA's own pictures and the folder's cover go through here. The encoding concerns the
// description only; the picture's bytes are stored as given.
void AddPicture(TagLib::ID3v2::Tag& mp3, const TagLib::ByteVector& data,
                const TagLib::String& mimeType, TagLib::ID3v2::AttachedPictureFrame::Type type,
                const TagLib::String& description) {
    auto* frame = new TagLib::ID3v2::AttachedPictureFrame();
    frame->setTextEncoding(TextEncodingFor(description));
    frame->setMimeType(mimeType);
    frame->setType(type);
    frame->setDescription(description);
    frame->setPicture(data);
    mp3.addFrame(frame);
}

void AddPictures(const TagLib::ASF::Tag& wma, TagLib::ID3v2::Tag& mp3) {
    for (const Attribute& attribute : wma.attribute("WM/Picture")) {
        const TagLib::ASF::Picture picture = attribute.toPicture();
        // One unreadable picture fails the whole tag. The frames added before the throw stay in
        // mp3, and the stamp is not reached.
        if (!picture.isValid()) {
            throw TagWriteError(DamagedPictureMessage());
        }
        // The two formats number the kinds of picture alike (ID3v2's APIC types).
        AddPicture(mp3, picture.picture(), picture.mimeType(),
                   static_cast<TagLib::ID3v2::AttachedPictureFrame::Type>(picture.type()),
                   picture.description());
    }
}

// The text frames the property map made get the encoding their text needs
// (TagLib makes them UTF-8, which ID3v2.3 writes as UTF-16 always).
void SetTextEncodings(TagLib::ID3v2::Tag& mp3) {
    for (TagLib::ID3v2::Frame* frame : mp3.frameList()) {
        // The cast also matches TXXX frames, whose class derives from this one. The frames added
        // after this pass choose their encoding themselves.
        if (auto* text = dynamic_cast<TagLib::ID3v2::TextIdentificationFrame*>(frame)) {
            text->setTextEncoding(TextEncodingFor(text->fieldList()));
        }
    }
}

}  // namespace

void AddWmaFrames(const TagLib::ASF::Tag& wma, TagLib::ID3v2::Tag& mp3) {
    TagLib::PropertyMap properties = TextProperties(wma);
    // Frames of their own, which the property map would give a description
    // ("LYRICS") and TagLib's placeholder language.
    const TagLib::String comment = Joined(properties["COMMENT"]);
    const TagLib::String lyrics = Joined(properties["LYRICS"]);
    properties.erase("COMMENT");
    properties.erase("LYRICS");
    mp3.setProperties(properties);
    SetTextEncodings(mp3);
    if (!comment.isEmpty()) AddLanguageText<TagLib::ID3v2::CommentsFrame>(mp3, comment);
    if (!lyrics.isEmpty()) AddLanguageText<TagLib::ID3v2::UnsynchronizedLyricsFrame>(mp3, lyrics);
    AddUserTexts(wma, mp3);
    AddUrls(wma, mp3);
    AddRating(wma, mp3);
    AddPictures(wma, mp3);
}

void AddFolderCover(TagLib::ID3v2::Tag& mp3, const TagLib::ByteVector& jpeg) {
    AddPicture(mp3, jpeg, "image/jpeg", TagLib::ID3v2::AttachedPictureFrame::FrontCover, "");
}

void BuildMp3Tag(const TagLib::ASF::Tag& wma, const std::optional<TagLib::ByteVector>& folderCover,
                 const WmaStamp& stamp, TagLib::ID3v2::Tag& mp3) {
    AddWmaFrames(wma, mp3);
    // A cover passed in is ignored when the WMA has a picture, so the two never stand side by side
    // in the tag.
    if (folderCover && !HasPicture(wma)) AddFolderCover(mp3, *folderCover);
    AddStampFrame(mp3, stamp);
}

// The limits rise, so the first one that holds decides: 50 is above 37 and not above 62, which
// gives 128. Values beyond 99 still give 255.
int PopularimeterRating(unsigned long long sharedUserRating) {
    if (sharedUserRating == 0) return 0;
    if (sharedUserRating <= 12) return 1;
    if (sharedUserRating <= 37) return 64;
    if (sharedUserRating <= 62) return 128;
    if (sharedUserRating <= 86) return 196;
    return 255;
}

// Looking at single units is enough, since every range lies outside the surrogates (D800 to DFFF):
// half of a surrogate pair cannot pass for Hangul. Empty text gives false.
bool HoldsHangul(const TagLib::String& text) {
    for (const wchar_t unit : text) {
        const auto c = static_cast<unsigned int>(unit);
        if ((c >= 0xAC00 && c <= 0xD7A3) ||  // syllables
            (c >= 0x1100 && c <= 0x11FF) ||  // jamo
            (c >= 0x3130 && c <= 0x318F) ||  // compatibility jamo
            (c >= 0xA960 && c <= 0xA97F) ||  // jamo extended-A
            (c >= 0xD7B0 && c <= 0xD7FF) ||  // jamo extended-B
            (c >= 0xFFA0 && c <= 0xFFDC))    // half-width jamo
            return true;
    }
    return false;
}

// A single non-ASCII text moves the whole list to UTF-16, even one such as "é" that Latin-1 could
// hold. An empty list gives Latin-1.
TagLib::String::Type TextEncodingFor(const TagLib::StringList& texts) {
    for (const TagLib::String& text : texts) {
        if (!text.isAscii()) return TagLib::String::UTF16;
    }
    return TagLib::String::Latin1;
}
