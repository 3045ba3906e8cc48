/*
 * Keeps the stamp as a private frame and ties it to the MP3 it sits in. AddStampFrame leaves
 * zeroed room for the seal; once the tag is rendered, SealStamp overwrites that room in place, so
 * no size in the tag changes. DigestOfFrames and SealStamp share one walk over the rendered bytes,
 * while StampIn reads a parsed tag instead.
 */
#include "stamp_frame.h"

#include <taglib/id3v2header.h>
#include <taglib/privateframe.h>

#include <functional>

#include "digest.h"

namespace {

constexpr unsigned int kEarlierStampBytes = 4 + 8 + 8;
constexpr unsigned int kStampBytes = kEarlierStampBytes + 8 + 8 + 8 + 8;
// 20 + 16 = 36: the digest lies at 36 and the audio's size at 44, the last 16 of the 52 bytes.
constexpr unsigned int kWrittenOffset = kEarlierStampBytes + 8 + 8;
constexpr unsigned int kFrameHeaderBytes = 10;
// The flags of an ID3v2 header: unsynchronisation, extended header.
constexpr unsigned char kUnsynchronised = 0x80;
constexpr unsigned char kExtendedHeader = 0x40;

// A PRIV frame's data starts with its owner and a zero byte.
const TagLib::ByteVector& StampFramePrefix() {
    static const TagLib::ByteVector prefix = [] {
        TagLib::ByteVector bytes(kStampOwner);
        // The zero ends the owner, so a longer owner starting with the same letters does not
        // match.
        bytes.append('\0');
        return bytes;
    }();
    return prefix;
}

// Calls for each frame of a rendered ID3v2.3 tag its place and size (its
// header included), and whether it is Velmora's stamp. False when the bytes
// are not such a tag.
bool ForEachFrame(const TagLib::ByteVector& tag,
                  const std::function<void(unsigned int start, unsigned int size, bool stamp)>& f) {
    const unsigned int headerBytes = TagLib::ID3v2::Header::size();
    // Only version 3 passes, since the walk reads frame sizes as plain 32-bit numbers; ID3v2.4
    // stores 7 bits to a byte.
    if (tag.size() < headerBytes || !tag.startsWith("ID3") || tag[3] != 3) return false;
    if ((static_cast<unsigned char>(tag[5]) & (kUnsynchronised | kExtendedHeader)) != 0)
        return false;
    const TagLib::ID3v2::Header header(tag.mid(0, headerBytes));
    // The header may state more bytes than the buffer holds; the walk stops at whichever ends
    // first.
    const unsigned long long end =
        std::min<unsigned long long>(tag.size(), headerBytes + header.tagSize());
    for (unsigned long long at = headerBytes; at + kFrameHeaderBytes <= end;) {
        const auto start = static_cast<unsigned int>(at);
        if (tag[start] == '\0') break;  // the padding
        const unsigned long long size =
            kFrameHeaderBytes + static_cast<unsigned long long>(tag.toUInt(start + 4, true));
        // Earlier frames have been reported by now, so a caller must drop what it gathered when
        // this returns false.
        if (at + size > end) return false;
        const bool stamp = tag.mid(start, 4) == "PRIV" &&
                           tag.containsAt(StampFramePrefix(), start + kFrameHeaderBytes);
        f(start, static_cast<unsigned int>(size), stamp);
        at += size;
    }
    return true;
}

}  // namespace

void AddStampFrame(TagLib::ID3v2::Tag& tag, const WmaStamp& wma) {
    auto* frame = new TagLib::ID3v2::PrivateFrame();
    frame->setOwner(kStampOwner);
    // The order and widths here must match the offsets StampIn reads: 4 + 6 * 8 = 52 bytes.
    TagLib::ByteVector data = TagLib::ByteVector::fromUInt(kOutputRecipe, false);
    for (const std::uint64_t value : {wma.size, wma.lastWriteTime, wma.audioSize, wma.audioDigest,
                                      std::uint64_t{0}, std::uint64_t{0}})
        data.append(TagLib::ByteVector::fromLongLong(static_cast<long long>(value), false));
    frame->setData(data);
    tag.addFrame(frame);
}

std::optional<Mp3Stamp> StampIn(const TagLib::ID3v2::Tag& tag) {
    for (TagLib::ID3v2::Frame* frame : tag.frameList("PRIV")) {
        const auto* owned = dynamic_cast<const TagLib::ID3v2::PrivateFrame*>(frame);
        if (owned == nullptr || owned->owner() != kStampOwner) continue;
        const TagLib::ByteVector data = owned->data();
        // A frame of another size is passed over, and the search goes on to the next.
        if (data.size() != kStampBytes && data.size() != kEarlierStampBytes) continue;
        const auto at = [&data](unsigned int offset) {
            return static_cast<std::uint64_t>(data.toLongLong(offset, false));
        };
        Mp3Stamp stamp;
        stamp.recipe = data.toUInt(0, false);
        stamp.size = at(4);
        stamp.lastWriteTime = at(12);
        // The earlier layout leaves written empty, which IsVelmoras takes as Velmora's own.
        if (data.size() == kStampBytes) {
            stamp.audioSize = at(20);
            stamp.audioDigest = at(28);
            stamp.written = WrittenMp3{at(kWrittenOffset), at(kWrittenOffset + 8)};
        }
        return stamp;
    }
    return std::nullopt;
}

std::optional<std::uint64_t> DigestOfFrames(const TagLib::ByteVector& tag) {
    Digest digest;
    const bool read = ForEachFrame(tag, [&](unsigned int start, unsigned int size, bool stamp) {
        // A frame counts with its header; the tag's header and padding do not, so a change of
        // padding keeps the digest.
        if (!stamp) digest.Add(std::string_view(tag.data() + start, size));
    });
    if (!read) return std::nullopt;
    return digest.Value();
}

bool SealStamp(TagLib::ByteVector& tag, std::uint64_t audioBytes) {
    const std::optional<std::uint64_t> digest = DigestOfFrames(tag);
    if (!digest) return false;
    bool sealed = false;
    ForEachFrame(tag, [&](unsigned int start, unsigned int size, bool stamp) {
        const unsigned int dataStart = start + kFrameHeaderBytes + StampFramePrefix().size();
        // Only the first frame of 10 + 8 + 52 = 70 bytes is sealed; one of the earlier layout has
        // 38 and stays as it is.
        if (!stamp || sealed || size != dataStart - start + kStampBytes) return;
        const TagLib::ByteVector written =
            TagLib::ByteVector::fromLongLong(static_cast<long long>(*digest), false) +
            TagLib::ByteVector::fromLongLong(static_cast<long long>(audioBytes), false);
        for (unsigned int i = 0; i < written.size(); ++i)
            tag[dataStart + kWrittenOffset + i] = written[i];
        sealed = true;
    });
    return sealed;
}
