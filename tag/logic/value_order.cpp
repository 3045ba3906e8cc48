#include "value_order.h"

#include <taglib/asfattribute.h>
#include <taglib/tbytevector.h>

#include <algorithm>
#include <limits>
#include <map>
#include <optional>
#include <utility>
#include <vector>

namespace {

using TagLib::ASF::Attribute;

// The objects that hold an attribute's values besides the Content
// Description, in the order a media player shows their values.
enum class Holder { ExtendedContentDescription, Metadata, MetadataLibrary };

// GUIDs as they lie in the file.
const TagLib::ByteVector kHeaderGuid(
    "\x30\x26\xB2\x75\x8E\x66\xCF\x11\xA6\xD9\x00\xAA\x00\x62\xCE\x6C", 16);
const TagLib::ByteVector kContentDescriptionGuid(
    "\x33\x26\xB2\x75\x8E\x66\xCF\x11\xA6\xD9\x00\xAA\x00\x62\xCE\x6C", 16);
const TagLib::ByteVector kExtendedContentDescriptionGuid(
    "\x40\xA4\xD0\xD2\x07\xE3\xD2\x11\x97\xF0\x00\xA0\xC9\x5E\xA8\x50", 16);
const TagLib::ByteVector kHeaderExtensionGuid(
    "\xB5\x03\xBF\x5F\x2E\xA9\xCF\x11\x8E\xE3\x00\xC0\x0C\x20\x53\x65", 16);
const TagLib::ByteVector kMetadataGuid(
    "\xEA\xCB\xF8\xC5\xAF\x5B\x77\x48\x84\x67\xAA\x8C\x44\xFA\x4C\xCA", 16);
const TagLib::ByteVector kMetadataLibraryGuid(
    "\x94\x1C\x23\x44\x98\x94\xD1\x49\xA1\x41\x1D\x13\x4E\x45\x70\x54", 16);

constexpr unsigned long long kHeaderStart = 30;  // GUID, size, count of objects, 2 reserved
constexpr unsigned long long kObjectStart = 24;  // GUID, size
// The header extension's fields before its objects: a reserved GUID, a
// reserved 16-bit field, the 32-bit size of its objects.
constexpr unsigned long long kHeaderExtensionFields = 16 + 2 + 4;

using HoldersByName = std::map<TagLib::String, std::vector<Holder>>;

// The header read piece by piece where TagLib read it. Once a piece is
// missing, or the header is not laid out as TagLib read it, the walk has
// failed and reads nothing more.
class HeaderWalk {
public:
    explicit HeaderWalk(TagLib::IOStream& file) : file_(file) {}

    bool Failed() const { return failed_; }
    void Fail() { failed_ = true; }

    // The bytes at the offset; empty once the walk has failed.
    TagLib::ByteVector Read(unsigned long long at, unsigned int size) {
        if (failed_) return {};
        if (at > static_cast<unsigned long long>(std::numeric_limits<long>::max())) {
            failed_ = true;
            return {};
        }
        file_.seek(static_cast<long>(at));
        TagLib::ByteVector bytes = file_.readBlock(size);
        if (bytes.size() != size) {
            failed_ = true;
            return {};
        }
        return bytes;
    }

private:
    TagLib::IOStream& file_;
    bool failed_ = false;
};

// An attribute's name as TagLib reads it: UTF-16LE, its final zeros dropped.
TagLib::String NameOf(TagLib::ByteVector bytes) {
    unsigned int size = bytes.size();
    while (size >= 2 && bytes[size - 1] == '\0' && bytes[size - 2] == '\0') size -= 2;
    bytes.resize(size);
    return TagLib::String(bytes, TagLib::String::UTF16LE);
}

// Whether TagLib reads a value of this type as long as the record says:
// numbers and flags it reads at its own widths, whatever the size given (a
// flag is 32 bits in the Extended Content Description, 16 in the others),
// and a value of a type it does not know not at all.
bool ReadAsLongAsGiven(unsigned int type, unsigned long long size, Holder holder) {
    switch (type) {
        case Attribute::UnicodeType:
        case Attribute::BytesType:
        case Attribute::GuidType:
            return true;
        case Attribute::BoolType:
            return size == (holder == Holder::ExtendedContentDescription ? 4u : 2u);
        case Attribute::DWordType:
            return size == 4;
        case Attribute::QWordType:
            return size == 8;
        case Attribute::WordType:
            return size == 2;
        default:
            return size == 0;
    }
}

// The Content Description's five lengths, then its texts: whether they fill
// the object as its size says.
void CheckContentDescription(HeaderWalk& walk, unsigned long long at, unsigned long long end) {
    if (end - at < 10) return walk.Fail();
    const TagLib::ByteVector lengths = walk.Read(at, 10);
    if (walk.Failed()) return;
    unsigned long long texts = 0;
    for (unsigned int i = 0; i < 10; i += 2) texts += lengths.toUShort(i, false);
    if (texts != end - at - 10) walk.Fail();
}

// The records of an Extended Content Description: a 16-bit count, then for
// each the name's length, the name, the type, the value's 16-bit size and
// the value.
void ReadExtendedContentDescription(HeaderWalk& walk, unsigned long long at, unsigned long long end,
                                    HoldersByName& holders) {
    if (end - at < 2) return walk.Fail();
    unsigned int count = walk.Read(at, 2).toUShort(false);
    at += 2;
    for (; count > 0 && !walk.Failed(); --count) {
        if (end - at < 2) return walk.Fail();
        const unsigned int nameLength = walk.Read(at, 2).toUShort(false);
        at += 2;
        if (end - at < nameLength + 4ull) return walk.Fail();
        const TagLib::String name = NameOf(walk.Read(at, nameLength));
        const TagLib::ByteVector typeAndSize = walk.Read(at + nameLength, 4);
        at += nameLength + 4ull;
        if (walk.Failed()) return;
        const unsigned int type = typeAndSize.toUShort(0, false);
        const unsigned int size = typeAndSize.toUShort(2, false);
        if (!ReadAsLongAsGiven(type, size, Holder::ExtendedContentDescription) || end - at < size)
            return walk.Fail();
        at += size;
        holders[name].push_back(Holder::ExtendedContentDescription);
    }
    if (at != end) walk.Fail();
}

// The records of a Metadata or Metadata Library object: a 16-bit count, then
// for each the language, the stream, the name's length, the type, the
// value's 32-bit size, the name and the value.
void ReadMetadataRecords(HeaderWalk& walk, unsigned long long at, unsigned long long end,
                         Holder holder, HoldersByName& holders) {
    if (end - at < 2) return walk.Fail();
    unsigned int count = walk.Read(at, 2).toUShort(false);
    at += 2;
    for (; count > 0 && !walk.Failed(); --count) {
        if (end - at < 12) return walk.Fail();
        const TagLib::ByteVector fields = walk.Read(at, 12);
        at += 12;
        if (walk.Failed()) return;
        const unsigned int nameLength = fields.toUShort(4, false);
        const unsigned int type = fields.toUShort(6, false);
        const unsigned long long size = fields.toUInt(8, false);
        if (end - at < nameLength) return walk.Fail();
        const TagLib::String name = NameOf(walk.Read(at, nameLength));
        at += nameLength;
        if (!ReadAsLongAsGiven(type, size, holder) || end - at < size) return walk.Fail();
        at += size;
        holders[name].push_back(holder);
    }
    if (at != end) walk.Fail();
}

// The objects inside a header extension, after its own fields.
void ReadHeaderExtension(HeaderWalk& walk, unsigned long long at, unsigned long long end,
                         HoldersByName& holders) {
    if (end - at < kHeaderExtensionFields) return walk.Fail();
    const unsigned long long dataSize = walk.Read(at + 18, 4).toUInt(false);
    at += kHeaderExtensionFields;
    if (dataSize != end - at) return walk.Fail();
    while (at < end && !walk.Failed()) {
        if (end - at < kObjectStart) return walk.Fail();
        const TagLib::ByteVector start = walk.Read(at, kObjectStart);
        if (walk.Failed()) return;
        const unsigned long long size =
            static_cast<unsigned long long>(start.toLongLong(16, false));
        if (size < kObjectStart || size > end - at) return walk.Fail();
        const TagLib::ByteVector guid = start.mid(0, 16);
        if (guid == kMetadataGuid) {
            ReadMetadataRecords(walk, at + kObjectStart, at + size, Holder::Metadata, holders);
        } else if (guid == kMetadataLibraryGuid) {
            ReadMetadataRecords(walk, at + kObjectStart, at + size, Holder::MetadataLibrary,
                                holders);
        }
        at += size;
    }
}

// Which object holds each value of each name, in the order of the file, as
// TagLib met them: the header's objects one after the other, as many as it
// counts, the header extension's own objects where it stands. None when the
// header is not laid out so.
std::optional<HoldersByName> ReadHolders(TagLib::IOStream& file) {
    HeaderWalk walk(file);
    const TagLib::ByteVector header = walk.Read(0, kHeaderStart);
    if (walk.Failed() || header.mid(0, 16) != kHeaderGuid) return std::nullopt;
    // The objects lie within the header, and the header within the file.
    const unsigned long long headerEnd =
        static_cast<unsigned long long>(header.toLongLong(16, false));
    if (headerEnd < kHeaderStart || file.length() < 0 ||
        headerEnd > static_cast<unsigned long long>(file.length()))
        return std::nullopt;
    unsigned long long count = header.toUInt(24, false);
    HoldersByName holders;
    unsigned long long at = kHeaderStart;
    for (; count > 0 && !walk.Failed(); --count) {
        if (headerEnd - at < kObjectStart) return std::nullopt;
        const TagLib::ByteVector start = walk.Read(at, kObjectStart);
        if (walk.Failed()) break;
        const unsigned long long size =
            static_cast<unsigned long long>(start.toLongLong(16, false));
        if (size < kObjectStart || size > headerEnd - at) return std::nullopt;
        const unsigned long long end = at + size;
        const TagLib::ByteVector guid = start.mid(0, 16);
        if (guid == kContentDescriptionGuid) {
            CheckContentDescription(walk, at + kObjectStart, end);
        } else if (guid == kExtendedContentDescriptionGuid) {
            ReadExtendedContentDescription(walk, at + kObjectStart, end, holders);
        } else if (guid == kHeaderExtensionGuid) {
            ReadHeaderExtension(walk, at + kObjectStart, end, holders);
        }
        at = end;
    }
    if (walk.Failed()) return std::nullopt;
    return holders;
}

}  // namespace

void PutValuesInShownOrder(TagLib::ASF::Tag& wma, TagLib::IOStream& file) {
    const std::optional<HoldersByName> holders = ReadHolders(file);
    if (!holders) return;
    std::vector<std::pair<TagLib::String, TagLib::ASF::AttributeList>> reordered;
    for (const auto& [name, values] : wma.attributeListMap()) {
        // Pictures are not shown as one list: they keep the order of the file.
        if (name == "WM/Picture") continue;
        const auto found = holders->find(name);
        if (found == holders->end() || found->second.size() != values.size()) continue;
        std::vector<std::pair<Holder, Attribute>> held;
        auto holder = found->second.begin();
        for (const Attribute& value : values) held.emplace_back(*holder++, value);
        std::stable_sort(held.begin(), held.end(),
                         [](const auto& a, const auto& b) { return a.first < b.first; });
        TagLib::ASF::AttributeList list;
        for (const auto& value : held) list.append(value.second);
        reordered.emplace_back(name, list);
    }
    for (const auto& [name, list] : reordered) wma.setAttribute(name, list);
}
