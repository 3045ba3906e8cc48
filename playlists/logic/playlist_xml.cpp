// The XML playlists (wpl, zpl, asx), read by a scan of their markup rather
// than by an XML library: the twin needs the byte positions of a few
// attribute values and of the title's text, which a parser's tree does not
// keep, and an ASX is often not well-formed XML (names in any case, a bare
// '&' in a URL), which a parser refuses. Comments, CDATA sections,
// processing instructions and declarations are passed over whole, so that
// an entry inside a comment is none.

#include "ascii_letters.h"
#include "playlist_error.h"
#include "playlist_layout.h"
#include "playlist_messages.h"

namespace {

using std::string_view;

constexpr size_t npos = string_view::npos;

bool IsBlank(char c) { return c == ' ' || c == '\t' || c == '\r' || c == '\n'; }

bool At(string_view bytes, size_t at, string_view text) {
    return bytes.compare(at, text.size(), text) == 0;
}

// A name of an element or attribute: up to a blank, markup or a quote.
size_t NameEnd(string_view bytes, size_t at) {
    while (at < bytes.size() && !IsBlank(bytes[at]) &&
           string_view("<>/=\"'").find(bytes[at]) == npos)
        ++at;
    return at;
}

size_t SkipBlanks(string_view bytes, size_t at) {
    while (at < bytes.size() && IsBlank(bytes[at])) ++at;
    return at;
}

struct Attribute {
    string_view name;
    std::optional<ByteSpan> quotedValue;  // none for a value without quotes, or none at all
};

struct StartTag {
    string_view name;
    std::vector<Attribute> attributes;
    size_t end = 0;      // after its '>'
    bool empty = false;  // "<…/>"
};

// The start tag whose name begins at nameAt; none when it does not end.
std::optional<StartTag> ReadStartTag(string_view bytes, size_t nameAt) {
    StartTag tag;
    size_t at = NameEnd(bytes, nameAt);
    tag.name = bytes.substr(nameAt, at - nameAt);
    for (;;) {
        at = SkipBlanks(bytes, at);
        if (at >= bytes.size() || bytes[at] == '<') return std::nullopt;
        if (bytes[at] == '>') {
            tag.end = at + 1;
            return tag;
        }
        if (At(bytes, at, "/>")) {
            tag.end = at + 2;
            tag.empty = true;
            return tag;
        }
        const size_t nameEnd = NameEnd(bytes, at);
        if (nameEnd == at) {
            ++at;  // a stray '/', '=' or quote
            continue;
        }
        Attribute attribute{bytes.substr(at, nameEnd - at), std::nullopt};
        at = SkipBlanks(bytes, nameEnd);
        if (at < bytes.size() && bytes[at] == '=') {
            at = SkipBlanks(bytes, at + 1);
            if (at < bytes.size() && (bytes[at] == '"' || bytes[at] == '\'')) {
                const size_t close = bytes.find(bytes[at], at + 1);
                if (close == npos) return std::nullopt;
                attribute.quotedValue = ByteSpan{at + 1, close - at - 1};
                at = close + 1;
            } else {
                while (at < bytes.size() && !IsBlank(bytes[at]) && bytes[at] != '>') ++at;
            }
        }
        tag.attributes.push_back(attribute);
    }
}

// The span without the blanks at either end.
ByteSpan Trimmed(string_view bytes, size_t from, size_t to) {
    while (from < to && IsBlank(bytes[from])) ++from;
    while (to > from && IsBlank(bytes[to - 1])) --to;
    return {from, to - from};
}

}  // namespace

void ReadXmlPlaylist(string_view bytes, size_t from, PlaylistLayout& layout) {
    const bool asx = layout.format == PlaylistFormat::Asx;
    const string_view root = asx ? "asx" : "smil";
    const string_view entryElement = asx ? "ref" : "media";
    const string_view entryAttribute = asx ? "href" : "src";
    bool rootSeen = false;
    std::optional<size_t> titleText;
    size_t at = from;
    for (;;) {
        const size_t open = bytes.find('<', at);
        if (open == npos) break;
        // What is passed over whole, up to its end.
        const struct {
            string_view start, end;
        } kPassedOver[] = {{"<!--", "-->"}, {"<![CDATA[", "]]>"}, {"<?", "?>"}, {"<!", ">"}};
        bool passed = false, unterminated = false;
        for (const auto& kind : kPassedOver) {
            if (!At(bytes, open, kind.start)) continue;
            const size_t end = bytes.find(kind.end, open + kind.start.size());
            unterminated = end == npos;
            at = end + kind.end.size();
            passed = true;
            break;
        }
        if (unterminated) break;
        if (passed) continue;
        if (At(bytes, open, "</")) {
            const size_t nameEnd = NameEnd(bytes, open + 2);
            if (titleText && !layout.title &&
                SameInAnyCase(bytes.substr(open + 2, nameEnd - open - 2), "title"))
                layout.title = Trimmed(bytes, *titleText, open);
            const size_t close = bytes.find('>', nameEnd);
            at = close == npos ? nameEnd : close + 1;
            continue;
        }
        // A '<' that starts no tag, or a tag that does not end before the
        // next one, is text.
        const std::optional<StartTag> tag =
            NameEnd(bytes, open + 1) > open + 1 ? ReadStartTag(bytes, open + 1) : std::nullopt;
        if (!tag) {
            at = open + 1;
            continue;
        }
        at = tag->end;
        if (!rootSeen) {
            if (!SameInAnyCase(tag->name, root)) throw PlaylistError(NotAPlaylistMessage());
            rootSeen = true;
            layout.markerAt = tag->end;
            layout.markerOnNextLine = true;
        }
        if (SameInAnyCase(tag->name, entryElement)) {
            for (const Attribute& attribute : tag->attributes) {
                if (!SameInAnyCase(attribute.name, entryAttribute)) continue;
                if (attribute.quotedValue) layout.entries.push_back(*attribute.quotedValue);
                break;
            }
        } else if (asx && SameInAnyCase(tag->name, "base")) {
            layout.relativeFromFolder = false;
        } else if (!asx && !titleText && !tag->empty && SameInAnyCase(tag->name, "title")) {
            titleText = tag->end;
        }
    }
    if (!rootSeen) throw PlaylistError(NotAPlaylistMessage());
}
