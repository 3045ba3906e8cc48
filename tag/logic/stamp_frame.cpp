/*
 * Stores the source file's size and time, with the recipe, in a private frame and reads them back.
 * Writer and reader share one fixed layout, so a change to one needs the same change in the other
 * and a new kOutputRecipe.
 */
#include "stamp_frame.h"

#include <taglib/privateframe.h>

namespace {

// Recipe at offset 0, size at 4, time at 12: 20 bytes.
constexpr unsigned int kStampBytes = 4 + 8 + 8;

}  // namespace

void AddStampFrame(TagLib::ID3v2::Tag& tag, const WmaStamp& wma) {
    auto* frame = new TagLib::ID3v2::PrivateFrame();
    frame->setOwner(kStampOwner);
    TagLib::ByteVector data = TagLib::ByteVector::fromUInt(kOutputRecipe, false);
    data.append(TagLib::ByteVector::fromLongLong(static_cast<long long>(wma.size), false));
    data.append(TagLib::ByteVector::fromLongLong(static_cast<long long>(wma.lastWriteTime), false));
    frame->setData(data);
    tag.addFrame(frame);
}

std::optional<Mp3Stamp> StampIn(const TagLib::ID3v2::Tag& tag) {
    for (TagLib::ID3v2::Frame* frame : tag.frameList("PRIV")) {
        const auto* owned = dynamic_cast<const TagLib::ID3v2::PrivateFrame*>(frame);
        if (owned == nullptr || owned->owner() != kStampOwner) continue;
        const TagLib::ByteVector data = owned->data();
        // The length check keeps the reads below inside the data; a frame that fails it is
        // skipped, and the search goes on.
        if (data.size() != kStampBytes) continue;
        Mp3Stamp stamp;
        stamp.recipe = data.toUInt(0, false);
        stamp.size = static_cast<std::uint64_t>(data.toLongLong(4, false));
        stamp.lastWriteTime = static_cast<std::uint64_t>(data.toLongLong(12, false));
        return stamp;
    }
    return std::nullopt;
}
