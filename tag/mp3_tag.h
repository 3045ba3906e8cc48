#pragma once

// The MP3's tag, written by Velmora itself with TagLib into the MP3 it holds
// open, from the WMA it was made from; and the stamp a second drop looks at.
// The frames are those of frames_from_wma.h, saved as ID3v2.3
// (mp3_tag_file.h) with the stamp (stamp_frame.h).

#include <windows.h>

#include <optional>
#include <string>

#include "folder_covers.h"
#include "mp3_tag_file.h"
#include "tag_write_error.h"
#include "wma_stamp.h"

// Writes the MP3's whole tag (the WMA's attributes, its pictures or else the
// folder's cover, the stamp) into the MP3 held open by mp3
// (GENERIC_READ | GENERIC_WRITE, its file pointer anywhere), reading the WMA
// at wmaPath, which is opened only for reading; a header whose attributes
// cannot be made out gives an MP3 with the stamp alone. Raises
// TagWriteError, whose what() says why in Korean, when the WMA cannot be
// opened, a picture is damaged, the folder's cover cannot be read or the MP3
// cannot be written; the MP3 may then be half written.
void WriteMp3Tag(HANDLE mp3, const std::wstring& wmaPath, const WmaStamp& stamp,
                 FolderCovers& covers);

// The stamp the MP3 at the path carries, the file opened only for reading,
// sharing everything; none when it has none, cannot be read, or is no MP3
// with an ID3v2 tag.
std::optional<Mp3Stamp> ReadMp3Stamp(const std::wstring& mp3Path);

// The MP3 at the path as a second drop looks at it (Mp3AsFound), read as
// ReadMp3Stamp reads it; nothing found when it cannot be read.
Mp3AsFound ReadMp3AsFound(const std::wstring& mp3Path);
// The same of the MP3 the caller holds open for reading (its file pointer
// anywhere), so that the one handle serves for its length too.
Mp3AsFound ReadMp3AsFound(HANDLE mp3);
