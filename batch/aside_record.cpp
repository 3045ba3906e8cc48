/*
 * Encodes an aside's record in its file name, reads it back, and decides what a later run does
 * with it. Writing and parsing share the same prefix, extensions and digit count, so a change to
 * one must be matched in the other or existing asides are no longer recognised. The decision
 * depends only on the record and the output's state passed in; nothing here touches a file.
 */
#include "aside_record.h"

#include <cstdio>

#include "path_text.h"

namespace {

constexpr std::wstring_view kOldFileExtension = L".mp3";
constexpr std::wstring_view kMarkerExtension = L".none";
constexpr size_t kKeyDigits = 16;

std::wstring Hex(std::uint64_t value, int width) {
    // Room for the 16 digits of a 64-bit value and the ending null. The width is a minimum, padded
    // with zeros: 0x1f at width 1 stays "1f".
    wchar_t digits[24];
    std::swprintf(digits, sizeof digits / sizeof digits[0], L"%0*llx", width,
                  static_cast<unsigned long long>(value));
    return digits;
}

// Lower-case hexadecimal digits only, as AsideFileName writes them.
std::optional<std::uint64_t> ParseHex(std::wstring_view digits, size_t maxDigits) {
    // Sixteen digits are exactly 64 bits, so with that limit the shifts below lose nothing.
    if (digits.empty() || digits.size() > maxDigits) return std::nullopt;
    std::uint64_t value = 0;
    for (const wchar_t c : digits) {
        int digit = 0;
        if (c >= L'0' && c <= L'9') {
            digit = c - L'0';
        } else if (c >= L'a' && c <= L'f') {
            digit = c - L'a' + 10;
        } else {
            return std::nullopt;
        }
        value = value << 4 | static_cast<std::uint64_t>(digit);
    }
    return value;
}

bool EndsWith(std::wstring_view text, std::wstring_view end) {
    return text.size() >= end.size() && text.substr(text.size() - end.size()) == end;
}

}  // namespace

std::uint64_t OutputKey(std::wstring_view foldedFileName) {
    // The key is part of names on disk, so other constants or another byte order would keep a
    // later run from finding earlier asides.
    std::uint64_t hash = 14695981039346656037ull;
    for (const wchar_t character : foldedFileName) {
        const auto unit = static_cast<std::uint32_t>(character);
        // The low byte goes first, and only the low 16 bits of a character are hashed.
        for (const std::uint32_t byte : {unit & 0xFFu, (unit >> 8) & 0xFFu}) {
            hash ^= byte;
            hash *= 1099511628211ull;
        }
    }
    return hash;
}

std::wstring AsideFileName(const AsideRecord& record) {
    std::wstring name = kAsideNamePrefix + Hex(record.outputKey, kKeyDigits);
    // The index is not padded, and the dash appears only once an index is recorded.
    if (record.outputIndex) name += L"-" + Hex(*record.outputIndex, 1);
    name += record.kind == AsideKind::OldFile ? kOldFileExtension : kMarkerExtension;
    return name;
}

std::optional<AsideRecord> ParseAsideFileName(std::wstring_view fileName) {
    const std::wstring_view prefix = kAsideNamePrefix;
    // A name shorter than the prefix gives a shorter piece here, which does not match.
    if (fileName.substr(0, prefix.size()) != prefix) return std::nullopt;
    AsideRecord record;
    std::wstring_view rest = fileName.substr(prefix.size());
    if (EndsWith(rest, kOldFileExtension)) {
        record.kind = AsideKind::OldFile;
        rest.remove_suffix(kOldFileExtension.size());
    } else if (EndsWith(rest, kMarkerExtension)) {
        record.kind = AsideKind::NothingThere;
        rest.remove_suffix(kMarkerExtension.size());
    } else {
        return std::nullopt;
    }
    // The key has a fixed width, so this must hold before 16 characters are cut off below.
    if (rest.size() < kKeyDigits) return std::nullopt;
    const auto key = ParseHex(rest.substr(0, kKeyDigits), kKeyDigits);
    if (!key) return std::nullopt;
    record.outputKey = *key;
    rest.remove_prefix(kKeyDigits);
    // What is left is empty or a dash with 1 to 16 digits; a lone dash is refused because ParseHex
    // takes no empty text.
    if (!rest.empty()) {
        if (rest[0] != L'-') return std::nullopt;
        record.outputIndex = ParseHex(rest.substr(1), 16);
        if (!record.outputIndex) return std::nullopt;
    }
    return record;
}

std::wstring AsidePattern(std::uint64_t outputKey) {
    return kAsideNamePrefix + Hex(outputKey, kKeyDigits) + L"*";
}

Recovery DecideRecovery(const AsideRecord& record, const OutputState& output) {
    // Once an index is recorded, size no longer matters: with 1f recorded, an empty file of index
    // 20 is not the run's own.
    const bool runsOwnOutput =
        output.present &&
        (record.outputIndex ? output.index == *record.outputIndex : output.size == 0);
    // A marker holds no old file to restore, so an output that is not the run's own stays and just
    // the marker goes.
    if (record.kind == AsideKind::NothingThere)
        return runsOwnOutput ? Recovery::RemoveOutputAndMarker : Recovery::RemoveMarker;
    if (!output.present) return Recovery::PutOldFileBack;
    return runsOwnOutput ? Recovery::RemoveOutputPutOldBack : Recovery::KeepBoth;
}

std::wstring KeptBesideName(std::wstring_view outputFileName, int attempt) {
    const size_t extension = ExtensionStart(outputFileName);
    // Without an extension the position is npos, and the stem is the whole name.
    const std::wstring_view stem = outputFileName.substr(0, extension);
    const std::wstring_view suffix = extension == std::wstring_view::npos
                                         ? std::wstring_view()
                                         : outputFileName.substr(extension);
    std::wstring name(stem);
    // Attempts up to 1 carry no number; attempt 2 turns "a.mp3" into "a (이전 2).mp3".
    name += attempt <= 1 ? L" (이전)" : L" (이전 " + std::to_wstring(attempt) + L")";
    name += suffix;
    return name;
}
