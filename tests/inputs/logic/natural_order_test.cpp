#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "natural_order.h"
#include "text_encoding.h"

namespace {

using Names = std::vector<std::wstring>;

struct Pair {
    const wchar_t* a;
    const wchar_t* b;
    int order;  // -1: a first, 0: a tie, 1: b first
};

const std::wstring k50Digits = L"1" + std::wstring(49, L'0');
const std::wstring k49Nines = std::wstring(49, L'9');

TEST(NaturalOrder, ComparesAsExplorerShowsNames) {
    const Pair pairs[] = {
        // Digit runs by value, of any length, with no overflow.
        {L"2.wma", L"10.wma", -1},
        {L"Track 9.wma", L"Track 10.wma", -1},
        {L"a0", L"a4294967296", -1},
        {L"a4294967295", L"a4294967296", -1},
        {L"a18446744073709551615", L"a18446744073709551616", -1},
        {L"a18446744073709551616", L"a1", 1},
        {L"v2.10", L"v2.9", 1},
        // Fewer leading zeros first, only among names otherwise equal.
        {L"1", L"01", -1},
        {L"01", L"001", -1},
        {L"0", L"00", -1},
        {L"a01", L"a1", 1},
        {L"01 b", L"1 c", -1},
        {L"1 x 01", L"01 x 1", -1},
        {L"007", L"8", -1},
        // Characters through a lower-case fold: "[" and "_" before letters.
        {L"[x]", L"a", -1},
        {L"_x", L"a", -1},
        {L"[x]", L"Zebra", -1},
        {L"_x", L"Zebra", -1},
        {L"b", L"A", 1},
        {L"ABC.wma", L"abc.wma", 0},
        {L"Song.WMA", L"song.wma", 0},
        {L"song", L"song 2", -1},
        // Digits against other characters, by the digit's own place.
        {L"a1", L"aa", -1},
        {L"a-", L"a1", -1},
        {L"a 10", L"a1", -1},
        {L"a1", L"a_", -1},
        // Folded letters beyond ASCII.
        {L"Émile", L"émile", 0},
        {L"ÀÖØÞ", L"àöøþ", 0},
        {L"Łódź", L"łÓDŹ", 0},
        {L"Ÿ", L"ÿ", 0},
        {L"İ", L"i", 0},
        {L"ΣΟΦΊΑ", L"σοφία", 0},
        {L"ΟΔΟΣ", L"οδο\u03C2", 0},  // final sigma
        {L"Ёлка", L"ёлка", 0},
        {L"МОСКВА", L"москва", 0},
        {L"Ґанок", L"ґанок", 0},
        {L"ＶＥＬＭＯＲＡ", L"ｖｅｌｍｏｒａ", 0},
        {L"×", L"÷", -1},
        // Scripts without case by code unit: Hangul in its alphabet's order.
        {L"가", L"나", -1},
        {L"가방", L"가위", -1},
        {L"노래 2.wma", L"노래 10.wma", -1},
        {L"Z", L"가", -1},
        // Beyond U+FFFF where UTF-16 puts it: between U+D7FF and U+E000.
        {L"\U0001F3B5", L"\uF900", -1},
        {L"\uD7A3", L"\U0001F3B5", -1},
        {L"\U0001F3B5 2", L"\U0001F3B5 10", -1},
    };
    for (const Pair& p : pairs) {
        const int forward = NaturalCompare(p.a, p.b);
        EXPECT_EQ((forward > 0) - (forward < 0), p.order)
            << WideToUtf8(p.a) << " / " << WideToUtf8(p.b);
        const int backward = NaturalCompare(p.b, p.a);
        EXPECT_EQ((backward > 0) - (backward < 0), -p.order)
            << WideToUtf8(p.b) << " / " << WideToUtf8(p.a);
    }
}

TEST(NaturalOrder, FiftyDigitRunsCompareByValue) {
    EXPECT_TRUE(NaturalLess(L"a" + k49Nines + L".wma", L"a" + k50Digits + L".wma"));
    EXPECT_TRUE(NaturalLess(L"a" + k50Digits + L"0", L"a" + k50Digits + L"1"));
    EXPECT_TRUE(NaturalLess(L"a" + k50Digits, L"a0" + k50Digits));
    EXPECT_FALSE(NaturalLess(L"a" + k50Digits, L"a" + k50Digits));
}

TEST(NaturalOrder, SortsAsExplorerShows) {
    const std::pair<Names, Names> cases[] = {
        {{L"10.wma", L"2.wma", L"1.wma"}, {L"1.wma", L"2.wma", L"10.wma"}},
        {{L"Track 10.wma", L"track 9.wma", L"Track 1.wma"},
         {L"Track 1.wma", L"track 9.wma", L"Track 10.wma"}},
        {{L"b.wma", L"_b.wma", L"A.wma", L"[a].wma", L"c.wma"},
         {L"[a].wma", L"_b.wma", L"A.wma", L"b.wma", L"c.wma"}},
        {{L"C:\\앨범\\02 - Intro.wma", L"C:\\앨범\\1 - Overture.wma"},
         {L"C:\\앨범\\1 - Overture.wma", L"C:\\앨범\\02 - Intro.wma"}},
        {{L"다.wma", L"가 10.wma", L"나.wma", L"가 9.wma"},
         {L"가 9.wma", L"가 10.wma", L"나.wma", L"다.wma"}},
    };
    for (const auto& [given, sorted] : cases) {
        EXPECT_EQ(InNaturalOrder(given), sorted) << WideToUtf8(given.front());
    }
}

// Names that tie keep the order they came in, also in a list long enough
// that a sort which is not stable would mix them.
TEST(NaturalOrder, NamesThatTieKeepTheirOrder) {
    EXPECT_EQ(InNaturalOrder({L"b.wma", L"A.wma", L"a.wma", L"B.wma"}),
              (Names{L"A.wma", L"a.wma", L"b.wma", L"B.wma"}));
    EXPECT_EQ(InNaturalOrder({L"B.wma", L"a.wma", L"b.wma", L"A.wma"}),
              (Names{L"a.wma", L"A.wma", L"B.wma", L"b.wma"}));

    // Every case of "track" (32 names that tie), between other names that
    // sort before and after them, given from the last to the first.
    Names given, ties;
    for (int letters = 0; letters < 32; ++letters) {
        std::wstring name = L"track.wma";
        for (int i = 0; i < 5; ++i) {
            if (letters & (1 << i)) name[i] = static_cast<wchar_t>(name[i] - L'a' + L'A');
        }
        ties.push_back(name);
        given.push_back(L"z " + std::to_wstring(32 - letters) + L".wma");
        given.push_back(name);
        given.push_back(L"a " + std::to_wstring(32 - letters) + L".wma");
    }
    const Names sorted = InNaturalOrder(given);
    ASSERT_EQ(sorted.size(), given.size());
    EXPECT_EQ(Names(sorted.begin() + 32, sorted.begin() + 64), ties);
    EXPECT_EQ(sorted.front(), L"a 1.wma");
    EXPECT_EQ(sorted.back(), L"z 32.wma");
}

}  // namespace
