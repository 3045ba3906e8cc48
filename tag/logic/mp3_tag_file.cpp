#include "mp3_tag_file.h"

#include <taglib/id3v2framefactory.h>
#include <taglib/id3v2header.h>
#include <taglib/mpegfile.h>
#include <taglib/tbytevectorstream.h>
#include <taglib/textidentificationframe.h>

#include <algorithm>
#include <utility>

#include "stamp_frame.h"
#include "tag_messages.h"
#include "tag_write_error.h"

namespace {

// The largest tag size ID3v2's header can state (28 bits).
constexpr unsigned long long kLargestTagSize = 0x0FFFFFFF;

// A text frame whose header is ID3v2.3's from the start (only a frame itself
// can reach its header; TagLib's tag sets it while rendering).
class Version3TextFrame : public TagLib::ID3v2::TextIdentificationFrame {
public:
    Version3TextFrame(const TagLib::ID3v2::TextIdentificationFrame& frame, const char* id)
        : TextIdentificationFrame(id, frame.textEncoding()) {
        header()->setVersion(3);
        setText(frame.fieldList());
    }
};

// The genre and people frames, rendered as ID3v2.3 frames, taken out of the tag.
TagLib::ByteVector TakeFramesRenderedHere(TagLib::ID3v2::Tag& tag) {
    TagLib::ByteVector rendered;
    for (const auto& [id, renderedId] : {std::pair("TCON", "TCON"), std::pair("TIPL", "IPLS")}) {
        for (TagLib::ID3v2::Frame* frame : tag.frameList(id)) {
            if (const auto* text = dynamic_cast<TagLib::ID3v2::TextIdentificationFrame*>(frame)) {
                rendered.append(Version3TextFrame(*text, renderedId).render());
            }
        }
        tag.removeFrames(id);
    }
    return rendered;
}

}  // namespace

TagLib::ByteVector RenderId3v23(TagLib::ID3v2::Tag& tag) {
    const TagLib::ByteVector own = TakeFramesRenderedHere(tag);
    const TagLib::ByteVector rendered = tag.render(TagLib::ID3v2::v3);
    const unsigned int headerSize = TagLib::ID3v2::Header::size();
    if (rendered.size() - headerSize + static_cast<unsigned long long>(own.size()) >
        kLargestTagSize) {
        throw TagWriteError(TagTooLargeMessage());
    }
    // The frames rendered here go first; TagLib's frames and padding follow.
    TagLib::ID3v2::Header header(rendered.mid(0, headerSize));
    header.setTagSize(header.tagSize() + own.size());
    TagLib::ByteVector whole = header.render();
    whole.append(own);
    whole.append(rendered.mid(headerSize));
    return whole;
}

void SaveMp3Tag(TagLib::IOStream& mp3, TagLib::ID3v2::Tag& tag) {
    TagLib::ByteVector rendered = RenderId3v23(tag);
    {
        TagLib::MPEG::File existing(&mp3, TagLib::ID3v2::FrameFactory::instance(), false);
        existing.strip(TagLib::MPEG::File::AllTags);
    }
    // What is left is the audio that the tag goes in front of.
    SealStamp(rendered, static_cast<std::uint64_t>(std::max(mp3.length(), 0L)));
    mp3.insert(rendered, 0, 0);
}

std::optional<Mp3Stamp> ReadStamp(TagLib::IOStream& mp3) {
    TagLib::MPEG::File file(&mp3, TagLib::ID3v2::FrameFactory::instance(), false);
    if (!file.isValid() || !file.hasID3v2Tag()) return std::nullopt;
    return StampIn(*file.ID3v2Tag());
}

Mp3AsFound ReadMp3AsFound(TagLib::IOStream& mp3) {
    const unsigned int headerBytes = TagLib::ID3v2::Header::size();
    mp3.seek(0);
    TagLib::ByteVector tag = mp3.readBlock(headerBytes);
    Mp3AsFound found;
    // A tag anywhere but at the start is none Velmora wrote; the tag library
    // looks for it where it may be.
    if (tag.size() != headerBytes || !tag.startsWith("ID3")) {
        found.stamp = ReadStamp(mp3);
        return found;
    }
    // The tag's bytes are read once, for its stamp and the seal's digest.
    const TagLib::ID3v2::Header header(tag);
    tag.append(mp3.readBlock(header.tagSize()));
    TagLib::ByteVectorStream tagAlone(tag);
    found.stamp = ReadStamp(tagAlone);
    if (!found.stamp || tag.size() != headerBytes + header.tagSize()) return found;
    const long length = mp3.length();
    if (const auto digest = DigestOfFrames(tag); digest && length >= static_cast<long>(tag.size()))
        found.now = WrittenMp3{*digest, static_cast<std::uint64_t>(length) - tag.size()};
    return found;
}
