/*
 * Makes a twin's bytes by splicing a few edits into the playlist's own bytes, then seals them with
 * a fingerprint in the marker. MakeTwin first writes the marker with zeros for digits, hashes the
 * whole, and puts the hash in their place; MarkOf undoes that step and hashes again. Both find the
 * digits through the same search, so the marker's text and digit form must stay the same for
 * writing and checking.
 */
#include "playlist_twin.h"

#include <algorithm>
#include <cstdint>

namespace {

constexpr std::string_view kMarkerText = "Velmora MP3 playlist ";
// 64 bits at four bits a digit.
constexpr size_t kDigits = 16;
constexpr std::string_view kTitleSuffix = " (MP3)";
constexpr char kHexDigits[] = "0123456789abcdef";

// One change to the playlist's bytes: the span replaced by the text.
struct Edit {
    // A length of 0 makes the edit an insertion before the byte at the offset.
    ByteSpan span;
    std::string text;
};

std::uint64_t Fingerprint(std::string_view bytes) {
    std::uint64_t hash = 0xCBF29CE484222325ull;
    for (const char byte : bytes) {
        // Through unsigned char, since a negative char would be sign-extended and change the upper
        // bits of the hash too.
        hash ^= static_cast<unsigned char>(byte);
        hash *= 0x100000001B3ull;
    }
    return hash;
}

// Filled from the last digit backwards, so the width stays 16 with leading zeros: 0x2B ends in
// "2b" after fourteen zeros.
std::string Hex(std::uint64_t value) {
    std::string digits(kDigits, '0');
    for (size_t i = kDigits; i-- > 0; value >>= 4) digits[i] = kHexDigits[value & 0xF];
    return digits;
}

// Where the fingerprint's digits stand, after the marker's text; none
// without a marker.
std::optional<size_t> DigitsAt(std::string_view bytes) {
    // Goes on past a marker text without 16 lowercase hex digits after it, so a title that merely
    // contains the words is not taken for the marker.
    for (size_t at = bytes.find(kMarkerText); at != std::string_view::npos;
         at = bytes.find(kMarkerText, at + 1)) {
        const std::string_view digits = bytes.substr(at + kMarkerText.size(), kDigits);
        if (digits.size() == kDigits &&
            digits.find_first_not_of(kHexDigits) == std::string_view::npos)
            return at + kMarkerText.size();
    }
    return std::nullopt;
}

}  // namespace

std::string MakeTwin(std::string_view playlist, const PlaylistLayout& layout,
                     const std::vector<std::optional<std::string>>& newEntries) {
    std::vector<Edit> edits;
    const bool xml = IsXmlPlaylist(layout.format);
    const std::string marker = xml ? "<!-- " + std::string(kMarkerText) + Hex(0) + " -->"
                                   : "#" + std::string(kMarkerText) + Hex(0);
    // Pushed before the other edits, so that the stable sort keeps the marker first among edits at
    // the same offset.
    edits.push_back(
        {{layout.markerAt, 0},
         layout.markerOnNextLine ? layout.lineBreak + marker : marker + layout.lineBreak});
    if (layout.title && layout.format != PlaylistFormat::Asx) {
        const ByteSpan& title = *layout.title;
        // An empty title gets "(MP3)" without the leading blank.
        edits.push_back({{title.offset + title.length, 0},
                         std::string(title.length == 0 ? kTitleSuffix.substr(1) : kTitleSuffix)});
    }
    for (size_t i = 0; i < layout.entries.size() && i < newEntries.size(); ++i) {
        if (newEntries[i]) edits.push_back({layout.entries[i], *newEntries[i]});
    }
    // In the playlist's order; an insertion before a replacement at its place.
    std::stable_sort(edits.begin(), edits.end(),
                     [](const Edit& a, const Edit& b) { return a.span.offset < b.span.offset; });
    std::string twin;
    twin.reserve(playlist.size() + marker.size() + 16);
    size_t copied = 0;
    // Copies the bytes between edits and steps over each replaced span: with an insertion at 10
    // and a span of 5 at 40, bytes 0-9, the insertion, 10-39, the new text, then 45 onwards. An
    // edit that starts inside a span already replaced, or past the end, is dropped.
    for (const Edit& edit : edits) {
        if (edit.span.offset < copied || edit.span.offset > playlist.size()) continue;
        twin.append(playlist.substr(copied, edit.span.offset - copied));
        twin += edit.text;
        copied = std::min(edit.span.offset + edit.span.length, playlist.size());
    }
    twin.append(playlist.substr(copied));
    // The fingerprint of the twin whose digits are zeros, then in their place.
    const std::optional<size_t> digits = DigitsAt(twin);
    // The hash is computed before replace changes the string, so it still covers the zeros.
    if (digits) twin.replace(*digits, kDigits, Hex(Fingerprint(twin)));
    return twin;
}

TwinMark MarkOf(std::string_view bytes) {
    const std::optional<size_t> digits = DigitsAt(bytes);
    if (!digits) return TwinMark::None;
    std::string zeroed(bytes);
    zeroed.replace(*digits, kDigits, Hex(0));
    return Hex(Fingerprint(zeroed)) == bytes.substr(*digits, kDigits) ? TwinMark::Velmoras
                                                                      : TwinMark::Changed;
}
