#include "mp3_tag.h"

#include <taglib/asffile.h>
#include <taglib/asftag.h>
#include <taglib/id3v2tag.h>

#include "file_by_handle.h"
#include "frames_from_wma.h"
#include "handle_stream.h"
#include "mp3_tag_file.h"
#include "tag_messages.h"
#include "win32_error.h"
#include "wma_facts.h"

namespace {

[[noreturn]] void Fail(const std::string& what, DWORD error) {
    if (error == 0) throw TagWriteError(what);
    throw TagWriteError(Win32Error(what, error).what());
}

}  // namespace

void WriteMp3Tag(HANDLE mp3, const std::wstring& wmaPath, const WmaStamp& stamp,
                 FolderCovers& covers) {
    const ScopedHandle wmaFile = OpenToRead(wmaPath);
    if (!wmaFile) Fail(WmaUnreadableText(), GetLastError());
    HandleStream wmaStream(wmaFile.Get(), HandleStream::Access::Read);
    const TagLib::ASF::File wma(&wmaStream, false);
    if (wmaStream.Failure() != 0) Fail(WmaUnreadableText(), wmaStream.Failure());
    // The converter has just made audio of it: a header whose tags the tag
    // library cannot make out (damaged, or written by a tool of its own)
    // costs the MP3 its tags, not its conversion.
    const TagLib::ASF::Tag none;
    const TagLib::ASF::Tag& attributes = wma.isValid() && wma.tag() != nullptr ? *wma.tag() : none;

    std::optional<TagLib::ByteVector> folderCover;
    if (!HasPicture(attributes)) folderCover = covers.CoverFor(wmaPath, CollectionIdOf(attributes));
    TagLib::ID3v2::Tag tag;
    BuildMp3Tag(attributes, folderCover, stamp, tag);

    HandleStream mp3Stream(mp3, HandleStream::Access::ReadWrite);
    SaveMp3Tag(mp3Stream, tag);
    if (mp3Stream.Failure() != 0) Fail(Mp3UnwritableText(), mp3Stream.Failure());
}

std::optional<Mp3Stamp> ReadMp3Stamp(const std::wstring& mp3Path) {
    const ScopedHandle file = OpenToRead(mp3Path);
    if (!file) return std::nullopt;
    HandleStream stream(file.Get(), HandleStream::Access::Read);
    const std::optional<Mp3Stamp> stamp = ReadStamp(stream);
    if (stream.Failure() != 0) return std::nullopt;
    return stamp;
}
