#pragma once

// The ID3v2 frames an MP3 gets from the WMA it was made from, built with
// TagLib's own frame classes. Portable.
//
// - Text frames through TagLib's property map (ASF::Tag::properties, then
//   ID3v2::Tag::setProperties): title, artist, album, date, track, genre and
//   the rest of TagLib's table, and the text attributes of a media player
//   the table lacks (WM/OriginalAlbumTitle, WM/OriginalArtist,
//   WM/OriginalLyricist, WM/OriginalFilename, WM/InitialKey,
//   WM/RadioStationName, WM/RadioStationOwner, WM/PlaylistDelay); attributes
//   no ID3v2.3 frame holds (IsVBR, WMFSDKVersion, PeakValue, WM/WMADRC...,
//   GUID-valued ones) give none. Numbers count as their decimal text; every
//   value of an attribute, in the order the WMA's tag holds them (see
//   value_order.h), becomes one text joined with "; ", since readers of
//   ID3v2.3 cut a frame's text at its first separator; the Content
//   Description's value (title, artist, copyright, comment) comes first,
//   the values of its name in other objects after it; empty values give
//   nothing.
// - The comment (Description, then WM/Comments) as COMM and the lyrics
//   (WM/Lyrics) as USLT, each with an empty description and the language
//   "kor" when the text holds Hangul, else "eng".
// - TXXX frames under the descriptions other tools match: "MusicBrainz
//   Artist Id" and the other MusicBrainz attributes but the track id (UFID),
//   "MusicIP PUID", "Acoustid Id", "Acoustid Fingerprint", "MOOD" and
//   "DISCSUBTITLE" (TMOO and TSST are ID3v2.4's), and ReplayGain
//   (REPLAYGAIN_TRACK_GAIN, _TRACK_PEAK, _ALBUM_GAIN, _ALBUM_PEAK); the
//   attribute names in any case.
// - Addresses as URL link frames: WM/AuthorURL as WOAR, one per value;
//   WM/AudioFileURL, WM/AudioSourceURL, CopyrightURL as WOAF, WOAS, WCOP,
//   of their first value.
// - The rating (WM/SharedUserRating, 1 to 99) as POPM on a media player's
//   scale, with the e-mail "Windows Media Player 9 Series"; 0 or none, none.
// - Every picture (WM/Picture) byte for byte, with its type, MIME type and
//   description.
// Text is Latin-1 where it is all ASCII, else UTF-16 with a byte-order mark.

#include <taglib/asftag.h>
#include <taglib/id3v2tag.h>
#include <taglib/tstringlist.h>

#include <optional>

#include "wma_stamp.h"

inline constexpr char kRatingEmail[] = "Windows Media Player 9 Series";

// Adds the frames of the WMA's attributes to the tag. Raises TagWriteError
// when a picture of the WMA cannot be read.
void AddWmaFrames(const TagLib::ASF::Tag& wma, TagLib::ID3v2::Tag& mp3);

// Adds a JPEG of the album's folder as the front cover.
void AddFolderCover(TagLib::ID3v2::Tag& mp3, const TagLib::ByteVector& jpeg);

// The whole tag of the MP3 made from this WMA: its attributes, its pictures
// or else the folder's cover when one is given, and the stamp.
void BuildMp3Tag(const TagLib::ASF::Tag& wma, const std::optional<TagLib::ByteVector>& folderCover,
                 const WmaStamp& stamp, TagLib::ID3v2::Tag& mp3);

// POPM's rating (1, 64, 128, 196, 255) for a media player's WM/SharedUserRating
// (1-12, 13-37, 38-62, 63-86, 87 and above); 0, which means none, for 0.
int PopularimeterRating(unsigned long long sharedUserRating);

// Whether the text holds a Hangul letter: syllables or jamo of any block.
bool HoldsHangul(const TagLib::String& text);

// Latin-1 for text that is all ASCII, else UTF-16 with a byte-order mark:
// Windows reads ID3v2.3's Latin-1 in the system's code page.
TagLib::String::Type TextEncodingFor(const TagLib::StringList& texts);
