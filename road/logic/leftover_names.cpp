/*
 * Writes the name of a run's own file and recognises such names again, along with those of earlier
 * leftovers, from the text alone. LeftoverSweep deletes or unhides files on the strength of these
 * answers, so the parsers take only the exact forms described and give none for the rest. A change
 * to what OwnFileName writes must be matched in OwnFileProcess.
 */
#include "leftover_names.h"

#include <cwchar>

#include "text_affixes.h"

namespace {

constexpr std::wstring_view kOwnExtension = L".tmp";
constexpr std::wstring_view kOldMp3Extension = L".mp3";
constexpr std::wstring_view kMarkerExtension = L".none";
constexpr size_t kRandomDigits = 16;
constexpr size_t kMaxProcessDigits = 10;  // 4294967295

// Digits written as this program writes them: decimal, or lower-case hex.
bool AllOf(std::wstring_view digits, std::wstring_view allowed) {
    return !digits.empty() && digits.find_first_not_of(allowed) == std::wstring_view::npos;
}
constexpr std::wstring_view kDecimal = L"0123456789";
constexpr std::wstring_view kHex = L"0123456789abcdef";

// The part of the name between the prefix and the extension; none when the
// name has neither.
std::optional<std::wstring_view> Middle(std::wstring_view name, std::wstring_view extension) {
    const std::wstring_view prefix = kLeftoverNamePrefix;
    // The prefix holds no '.', while each extension starts with one, so the two cannot overlap and
    // both removals stay in range. The middle may be empty, as in "~velmora-.tmp"; AllOf refuses
    // that later.
    if (!StartsWith(name, prefix) || !EndsWith(name, extension)) return std::nullopt;
    name.remove_prefix(prefix.size());
    name.remove_suffix(extension.size());
    return name;
}

}  // namespace

std::wstring OwnFileName(std::uint32_t processId, std::uint64_t random) {
    wchar_t name[64];
    // The longest name has 9 + 10 + 1 + 16 + 4 = 40 characters, well within the buffer. Zero
    // padding keeps the random part at the 16 digits OwnFileProcess demands: 255 becomes
    // "00000000000000ff".
    std::swprintf(name, sizeof name / sizeof name[0], L"%ls%lu-%016llx%ls", kLeftoverNamePrefix,
                  static_cast<unsigned long>(processId), static_cast<unsigned long long>(random),
                  kOwnExtension.data());
    return name;
}

std::optional<std::uint32_t> OwnFileProcess(std::wstring_view fileName) {
    const auto middle = Middle(fileName, kOwnExtension);
    if (!middle) return std::nullopt;
    const size_t dash = middle->find(L'-');
    if (dash == std::wstring_view::npos) return std::nullopt;
    const std::wstring_view process = middle->substr(0, dash);
    const std::wstring_view random = middle->substr(dash + 1);
    // A leading zero is refused because OwnFileName writes none; "0" alone passes. At most ten
    // digits also means the 64-bit sum below cannot overflow.
    if (!AllOf(process, kDecimal) || process.size() > kMaxProcessDigits ||
        (process.size() > 1 && process[0] == L'0') || random.size() != kRandomDigits ||
        !AllOf(random, kHex))
        return std::nullopt;
    std::uint64_t id = 0;
    for (const wchar_t digit : process) id = id * 10 + static_cast<std::uint64_t>(digit - L'0');
    // Ten digits can still exceed 32 bits: 4294967296 is refused here rather than cut down to
    // process 0.
    if (id > 0xFFFFFFFFu) return std::nullopt;
    return static_cast<std::uint32_t>(id);
}

std::optional<EarlierLeftover> EarlierLeftoverOf(std::wstring_view fileName) {
    // "<key>" or "<key>-<index>", the key 16 hex digits (8 in the oldest
    // version, which made no markers).
    const auto matches = [](std::wstring_view middle, bool eightDigitKeys) {
        const size_t dash = middle.find(L'-');
        const std::wstring_view key = middle.substr(0, dash);
        const bool keyMatches =
            AllOf(key, kHex) && (key.size() == 16 || (eightDigitKeys && key.size() == 8));
        if (!keyMatches) return false;
        if (dash == std::wstring_view::npos) return true;
        const std::wstring_view index = middle.substr(dash + 1);
        // An index is taken only after a 16-digit key and needs 1 to 16 hex digits, so a trailing
        // dash or a second one fails.
        return key.size() == 16 && index.size() <= 16 && AllOf(index, kHex);
    };
    if (const auto middle = Middle(fileName, kOldMp3Extension); middle && matches(*middle, true))
        return EarlierLeftover::OldMp3;
    if (const auto middle = Middle(fileName, kMarkerExtension); middle && matches(*middle, false))
        return EarlierLeftover::Marker;
    return std::nullopt;
}
