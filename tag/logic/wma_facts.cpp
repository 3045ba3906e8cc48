/*
 * Reads from an ASF tag what the choice of a cover depends on, without changing the tag.
 */
#include "wma_facts.h"

#include <cstdio>

bool HasPicture(const TagLib::ASF::Tag& wma) { return !wma.attribute("WM/Picture").isEmpty(); }

std::optional<std::string> CollectionIdOf(const TagLib::ASF::Tag& wma) {
    for (const TagLib::ASF::Attribute& attribute : wma.attribute("WM/WMCollectionID")) {
        const TagLib::ByteVector bytes = attribute.toByteVector();
        // Values of another type or length are passed over, so the first well-formed GUID wins.
        if (attribute.type() != TagLib::ASF::Attribute::GuidType || bytes.size() != 16) continue;
        // 32 hex digits, 4 hyphens, 2 braces and the final null make 39.
        char text[39];
        // Leading bytes B2 D6 B2 0F print as 0FB2D6B2. The casts keep a byte such as F0 from
        // printing as FFFFFFF0 where char is signed.
        std::snprintf(text, sizeof text, "{%08X-%04X-%04X-%02X%02X-%02X%02X%02X%02X%02X%02X}",
                      bytes.toUInt(0, false), bytes.toUShort(4, false), bytes.toUShort(6, false),
                      static_cast<unsigned char>(bytes[8]), static_cast<unsigned char>(bytes[9]),
                      static_cast<unsigned char>(bytes[10]), static_cast<unsigned char>(bytes[11]),
                      static_cast<unsigned char>(bytes[12]), static_cast<unsigned char>(bytes[13]),
                      static_cast<unsigned char>(bytes[14]), static_cast<unsigned char>(bytes[15]));
        return std::string(text);
    }
    return std::nullopt;
}

std::string AlbumOf(const TagLib::ASF::Tag& wma) { return wma.album().to8Bit(true); }
