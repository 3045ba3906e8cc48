// The names under which a run keeps what stood at its output, and what the
// next run does with one a killed run left.

#include <gtest/gtest.h>

#include "aside_record.h"

namespace {

// Names are checked in both directions: each record must survive writing and parsing, and two
// names are pinned letter by letter. Zero and all bits set are the ends of the 64-bit range.
TEST(AsideName, HoldsWhoseItIsAndTheOutputItRecordedAndNothingElseParses) {
    const AsideRecord records[] = {
        {0x0123456789abcdefull, AsideKind::OldFile, std::nullopt},
        {0x0123456789abcdefull, AsideKind::OldFile, 0x1full},
        {0, AsideKind::NothingThere, std::nullopt},
        {~0ull, AsideKind::NothingThere, ~0ull},
    };
    for (const AsideRecord& record : records) {
        const std::wstring name = AsideFileName(record);
        EXPECT_EQ(ParseAsideFileName(name), record);
        // rfind from position 0 can match only at the start, so this asks whether the name begins
        // with the prefix.
        EXPECT_EQ(name.rfind(kAsideNamePrefix, 0), 0u);
    }
    // The key is padded to 16 digits and keeps its leading zero, while the index is not padded:
    // 0x1f is written "1f". Without an index the hyphen goes too, as in the next name, where the
    // ending "none" stands for NothingThere.
    EXPECT_EQ(AsideFileName(records[1]), L"~velmora-0123456789abcdef-1f.mp3");
    EXPECT_EQ(AsideFileName(records[2]), L"~velmora-0000000000000000.none");
    // Near misses: a parser that let one through would take a file of another origin for a record.
    // The overlong index has 17 digits, 68 bits.
    for (const wchar_t* other : {
             L"~velmora-1a2b3c4d.mp3",             // the short names of earlier versions
             L"~velmora-0123456789abcdef.wma",     // another extension
             L"~velmora-0123456789ABCDEF.mp3",     // not as written
             L"~velmora-0123456789abcdef-.mp3",    // an empty index
             L"~velmora-0123456789abcdef-1g.mp3",  // not hexadecimal
             L"~velmora-0123456789abcdef_1f.mp3",  // no separator
             L"~velmora-0123456789abcdef-11111111111111111.mp3",  // longer than 64 bits
             L"velmora-0123456789abcdef.mp3",
         }) {
        EXPECT_FALSE(ParseAsideFileName(other)) << std::wstring(other).size();
    }
}

TEST(AsideName, KeyDependsOnTheFoldedNameOnly) {
    EXPECT_EQ(OutputKey(L"SONG.MP3"), OutputKey(L"SONG.MP3"));
    EXPECT_NE(OutputKey(L"SONG.MP3"), OutputKey(L"SONG2.MP3"));
    EXPECT_NE(OutputKey(L"곡.MP3"), OutputKey(L"곡2.MP3"));
    // The star stands right after the key, so one search finds the records of an output with or
    // without an index, and with either ending.
    EXPECT_EQ(AsidePattern(0xabcull), L"~velmora-0000000000000abc*");
}

// With an index recorded, an output belongs to the killed run only if its index matches. With none
// recorded, being empty is what marks it: size 0 is removed, while 5000 bytes under the same index
// 9 are kept.
TEST(Recovery, OnlyTheKilledRunsOwnOutputIsRemovedAndAUsersFileIsKept) {
    constexpr std::uint64_t kOurs = 77;
    struct Case {
        AsideKind kind;
        std::optional<std::uint64_t> recorded;
        OutputState output;
        Recovery expected;
    };
    // The fields are presence, index and size. `empty` and `users` share index 9, so only their
    // size tells them apart.
    const OutputState none{}, ours{true, kOurs, 5000}, empty{true, 9, 0}, users{true, 9, 5000};
    const Case cases[] = {
        {AsideKind::OldFile, std::nullopt, none, Recovery::PutOldFileBack},
        {AsideKind::OldFile, kOurs, none, Recovery::PutOldFileBack},
        {AsideKind::OldFile, kOurs, ours, Recovery::RemoveOutputPutOldBack},
        {AsideKind::OldFile, std::nullopt, empty, Recovery::RemoveOutputPutOldBack},
        {AsideKind::OldFile, std::nullopt, users, Recovery::KeepBoth},
        {AsideKind::OldFile, kOurs, users, Recovery::KeepBoth},
        // Once the index is recorded, only it tells: an empty file of another
        // index was put there since.
        {AsideKind::OldFile, kOurs, empty, Recovery::KeepBoth},
        {AsideKind::NothingThere, std::nullopt, none, Recovery::RemoveMarker},
        {AsideKind::NothingThere, std::nullopt, empty, Recovery::RemoveOutputAndMarker},
        {AsideKind::NothingThere, kOurs, ours, Recovery::RemoveOutputAndMarker},
        {AsideKind::NothingThere, kOurs, users, Recovery::RemoveMarker},
        {AsideKind::NothingThere, std::nullopt, users, Recovery::RemoveMarker},
    };
    for (const Case& c : cases) {
        // The key is 1 throughout, so the outcome can depend only on the kind, the recorded index
        // and the output.
        EXPECT_EQ(DecideRecovery({1, c.kind, c.recorded}, c.output), c.expected)
            << (c.kind == AsideKind::OldFile ? "old file" : "marker") << ", recorded "
            << c.recorded.value_or(0) << ", output " << c.output.present << "/" << c.output.index
            << "/" << c.output.size;
    }
}

// The second argument counts the tries: the first adds no number, the second adds 2. The mark goes
// before the last dot, so "a.b.mp3" keeps "a.b" together, or at the end when there is no dot.
TEST(Recovery, OldFileBesideAUsersFileGetsAFreeVisibleName) {
    EXPECT_EQ(KeptBesideName(L"곡.mp3", 1), L"곡 (이전).mp3");
    EXPECT_EQ(KeptBesideName(L"곡.mp3", 2), L"곡 (이전 2).mp3");
    EXPECT_EQ(KeptBesideName(L"no extension", 1), L"no extension (이전)");
    EXPECT_EQ(KeptBesideName(L"a.b.mp3", 1), L"a.b (이전).mp3");
}

}  // namespace
