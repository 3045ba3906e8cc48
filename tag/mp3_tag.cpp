#include "mp3_tag.h"

#include <taglib/asffile.h>
#include <taglib/asftag.h>
#include <taglib/id3v2tag.h>

#include <memory>
#include <new>

#include "file_by_handle.h"
#include "frames_from_wma.h"
#include "handle_stream.h"
#include "mp3_tag_file.h"
#include "tag_messages.h"
#include "value_order.h"
#include "win32_error.h"
#include "wma_facts.h"

namespace {

// The reason, the system's text of the error after it, ends its sentence.
[[noreturn]] void Fail(const std::string& what, DWORD error) {
    if (error == 0) throw TagWriteError(what + ".");
    throw TagWriteError(Win32Error(what, error).what() + std::string("."));
}

}  // namespace

namespace {

// The WMA's attributes as the tag library makes them out; none for a header
// it cannot make out (damaged, or written by a tool of its own): the
// converter has just made audio of it, so that costs the MP3 its tags, not
// its conversion.
class WmaAttributes {
public:
    explicit WmaAttributes(HANDLE wma) : stream_(wma, HandleStream::Access::Read) {
        try {
            file_ = std::make_unique<TagLib::ASF::File>(&stream_, false);
            // Several values of an attribute in the order a media player
            // shows them, which TagLib's own order is not.
            if (file_->isValid() && file_->tag() != nullptr)
                PutValuesInShownOrder(*file_->tag(), stream_);
        } catch (const std::exception&) {
            file_.reset();
        }
        if (stream_.Failure() != 0) Fail(WmaUnreadableText(), stream_.Failure());
    }

    const TagLib::ASF::Tag& Tag() const {
        return file_ && file_->isValid() && file_->tag() != nullptr ? *file_->tag() : none_;
    }

private:
    HandleStream stream_;
    std::unique_ptr<TagLib::ASF::File> file_;
    const TagLib::ASF::Tag none_;
};

void WriteTag(HANDLE mp3, const std::wstring& wmaPath, const WmaStamp& stamp,
              FolderCovers& covers) {
    const ScopedHandle wmaFile = OpenToRead(wmaPath);
    if (!wmaFile) Fail(WmaUnreadableText(), GetLastError());
    const WmaAttributes wma(wmaFile.Get());
    const TagLib::ASF::Tag& attributes = wma.Tag();

    std::optional<TagLib::ByteVector> folderCover;
    if (!HasPicture(attributes)) folderCover = covers.CoverFor(wmaPath, CollectionIdOf(attributes));
    TagLib::ID3v2::Tag tag;
    BuildMp3Tag(attributes, folderCover, stamp, tag);

    HandleStream mp3Stream(mp3, HandleStream::Access::ReadWrite);
    SaveMp3Tag(mp3Stream, tag);
    if (mp3Stream.Failure() != 0) Fail(Mp3UnwritableText(), mp3Stream.Failure());
}

}  // namespace

void WriteMp3Tag(HANDLE mp3, const std::wstring& wmaPath, const WmaStamp& stamp,
                 FolderCovers& covers) {
    // Whatever goes wrong in the tag library fails this file alone, with a
    // reason of our own.
    try {
        WriteTag(mp3, wmaPath, stamp, covers);
    } catch (const TagWriteError&) {
        throw;
    } catch (const std::bad_alloc&) {
        throw TagWriteError(TagOutOfMemoryText());
    } catch (const std::exception&) {
        Fail(Mp3UnwritableText(), 0);
    }
}

std::optional<Mp3Stamp> ReadMp3Stamp(const std::wstring& mp3Path) {
    const ScopedHandle file = OpenToRead(mp3Path);
    if (!file) return std::nullopt;
    HandleStream stream(file.Get(), HandleStream::Access::Read);
    // A tag too damaged to read has no stamp of ours.
    std::optional<Mp3Stamp> stamp;
    try {
        stamp = ReadStamp(stream);
    } catch (const std::exception&) {
        return std::nullopt;
    }
    if (stream.Failure() != 0) return std::nullopt;
    return stamp;
}

Mp3AsFound ReadMp3AsFound(HANDLE mp3) {
    HandleStream stream(mp3, HandleStream::Access::Read);
    Mp3AsFound found;
    try {
        found = ReadMp3AsFound(stream);
    } catch (const std::exception&) {
        return {};
    }
    if (stream.Failure() != 0) return {};
    return found;
}

Mp3AsFound ReadMp3AsFound(const std::wstring& mp3Path) {
    const ScopedHandle file = OpenToRead(mp3Path);
    if (!file) return {};
    return ReadMp3AsFound(file.Get());
}
