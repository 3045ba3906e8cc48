// Feeds arbitrary bytes as a WMA's header to the reader of which object holds
// each value, with a tag whose names the header may or may not account for.

#include <cstddef>
#include <cstdint>

#include <taglib/asftag.h>
#include <taglib/tbytevectorstream.h>

#include "value_order.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    TagLib::ByteVectorStream stream(
        TagLib::ByteVector(reinterpret_cast<const char*>(data), static_cast<unsigned int>(size)));
    TagLib::ASF::Tag tag;
    tag.setAttribute("WM/Composer", TagLib::ASF::Attribute(TagLib::String("A")));
    TagLib::ASF::AttributeList two;
    two.append(TagLib::ASF::Attribute(TagLib::String("B")));
    two.append(TagLib::ASF::Attribute(7u));
    tag.setAttribute("WM/Genre", two);
    PutValuesInShownOrder(tag, stream);
    return 0;
}
