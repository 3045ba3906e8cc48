#pragma once

// What the road of one file tells the user when it refuses to start, or when
// its MP3 could not be put in place (UTF-8). None names the file converted: a
// batch report puts its name in front; only other files are named. Each ends
// every sentence with a period, the last one too.

#include <cstdint>
#include <string>

#include "leftover_names.h"

std::string ReadOnlyOutputMessage();
// The old MP3 could not be opened as its replacement will need: held by
// another program, or not ours to replace.
std::string CannotReplaceMessage(std::uint32_t errorCode);
// errorText: the system's text for the error code.
std::string OutputUnknownMessage(const std::string& errorText, std::uint32_t errorCode);
std::string ShortNameOfAnotherFileMessage(const std::wstring& otherFileName);
std::string SameOutputTwiceMessage(const std::wstring& outputName);
// The file the converter is to write cannot be made in the output's folder:
// a CD, a read-only share, a folder without the right to write.
std::string FolderNotWritableMessage(const std::string& errorText, std::uint32_t errorCode);
// The converter's file could not be opened again once it had ended, or is no
// longer the file this run made.
std::string ConvertedFileLostMessage(const std::string& errorText, std::uint32_t errorCode);
// The folder was renamed or moved while the converter wrote, to where the
// system cannot follow it.
std::string FolderMovedMessage();
// Where no MP3 stood when the conversion began, another program's or the
// user's file took the MP3's name meanwhile: it is kept, and the new MP3 is
// not put there.
std::string Mp3AppearedMessage();
// The new MP3 could not take the old one's place; the old one is unchanged.
std::string ReplaceFailedMessage(const std::string& errorText, std::uint32_t errorCode);
// A file the earlier way of keeping an old MP3 left hidden, now visible: the
// old MP3 itself, or a marker that was not empty. leftoverName: its name, or
// its path where no file of the report's lines is beside it.
std::string EarlierLeftoverNotice(const std::wstring& leftoverName,
                                  EarlierLeftover kind = EarlierLeftover::OldMp3);
// The input is no longer the file it was when its conversion began: replaced,
// or written since (its identity, size or last-write time differ).
std::string InputChangedMessage();
// The input is larger than the tag library can read (2 GB).
std::string InputTooLargeMessage();
// A file's steps ran out of memory.
std::string OutOfMemoryMessage();
// A file's steps ended in an error none of the rooms foresaw; what: its own
// text, for whoever looks into it.
std::string UnexpectedFailureMessage(const std::string& what);
// Velmora's MP3 was to get its WMA's new tag, but its audio could not be
// copied into the new file; the old MP3 is unchanged.
std::string RetagCopyFailedMessage(const std::string& errorText, std::uint32_t errorCode);
