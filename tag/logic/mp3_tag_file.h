#pragma once

// The tag at the start of an MP3, through any TagLib stream. Portable.

#include <taglib/id3v2tag.h>
#include <taglib/tiostream.h>

#include <optional>

#include "wma_stamp.h"

// The tag as ID3v2.3, as TagLib renders it, except for the frames TagLib's
// ID3v2.3 rendering makes anew in Latin-1 whatever their text (and where a
// genre of digits would become a reference "(13)" to ID3v1's list): the
// genre (TCON) and the people involved (TIPL, which ID3v2.3 calls IPLS) are
// rendered here, frame by frame through TagLib, with their text as it is.
// Those frames are taken out of the tag. Raises TagWriteError for a tag
// larger than ID3v2 can state (256 MB).
TagLib::ByteVector RenderId3v23(TagLib::ID3v2::Tag& tag);

// Makes the tag the MP3's only one: whatever tags the stream holds (ID3v2,
// ID3v1, APE) are stripped, and the tag, rendered by RenderId3v23, is put at
// its start, the audio frames following unchanged; a stamp of Velmora's in
// it records the digest of the other frames and the audio's size
// (SealStamp). The stream reports its own write errors, if it can.
void SaveMp3Tag(TagLib::IOStream& mp3, TagLib::ID3v2::Tag& tag);

// The stamp in the ID3v2 tag at the stream's start; none without one.
std::optional<Mp3Stamp> ReadStamp(TagLib::IOStream& mp3);

// An MP3 as a second drop finds it: the stamp it carries, and what its tag
// and audio are now, in the terms the stamp records them (none when the tag
// is not one Velmora could have written).
struct Mp3AsFound {
    std::optional<Mp3Stamp> stamp;
    std::optional<WrittenMp3> now;

    // Whether the MP3 is Velmora's own: it carries Velmora's stamp, and its
    // tag and audio are still as Velmora wrote them. An MP3 of the earlier
    // stamp, which records neither, counts as Velmora's.
    bool IsVelmoras() const {
        return stamp && (!stamp->written || (now && *now == *stamp->written));
    }
};

// Reads the tag at the stream's start, its bytes once; nothing after it.
Mp3AsFound ReadMp3AsFound(TagLib::IOStream& mp3);
