/*
 * Checks how leftover files are told by name alone; no file is made or opened. Names in the
 * present form are built by OwnFileName and read back by OwnFileProcess, while EarlierLeftoverOf
 * sorts the older forms and refuses the present one.
 */
#include <gtest/gtest.h>

#include "leftover_names.h"
#include "text_encoding.h"

namespace {

TEST(LeftoverNames, OwnFileNameCarriesTheProcessThatMadeIt) {
    EXPECT_EQ(OwnFileName(4242, 0x0123456789abcdefull), L"~velmora-4242-0123456789abcdef.tmp");
    // Both ends of the 32-bit range must come back unchanged; 4294967296, one past the end, is
    // refused in the next test. The short 0xfeed is padded to 000000000000feed, as a name with
    // fewer than 16 digits is not taken.
    for (const std::uint32_t process : {0u, 1u, 4242u, 0xFFFFFFFFu}) {
        EXPECT_EQ(OwnFileProcess(OwnFileName(process, 0xfeedull)), process) << process;
    }
}

TEST(LeftoverNames, OnlyNamesThisProgramWritesAreItsOwn) {
    const wchar_t* const others[] = {
        L"song.mp3",
        L"~velmora-4242-0123456789abcdef.mp3",   // not the extension it writes
        L"~velmora-4242-0123456789ABCDEF.tmp",   // it writes lower case
        L"~velmora-4242-0123456789abcde.tmp",    // 15 digits
        L"~velmora-04242-0123456789abcdef.tmp",  // a leading zero
        L"~velmora--0123456789abcdef.tmp",
        L"~velmora-4294967296-0123456789abcdef.tmp",  // beyond 32 bits
        L"~velmora-4242-0123456789abcdef.tmp.mp3",
        L"~Velmora-4242-0123456789abcdef.tmp",
        L"x~velmora-4242-0123456789abcdef.tmp",
        L"~velmora-0123456789abcdef.mp3",
    };
    for (const wchar_t* name : others) {
        EXPECT_FALSE(OwnFileProcess(name)) << WideToUtf8(name);
    }
}

TEST(LeftoverNames, EarlierLeftoversAreToldByTheirNames) {
    const struct {
        const wchar_t* name;
        // Empty when the name has no earlier form. Sixteen lower-case digits may carry a suffix
        // such as -1f and end in .mp3 or .none; eight digits count only bare and with .mp3.
        std::optional<EarlierLeftover> kind;
    } cases[] = {
        {L"~velmora-0123456789abcdef.mp3", EarlierLeftover::OldMp3},
        {L"~velmora-0123456789abcdef-1f.mp3", EarlierLeftover::OldMp3},
        {L"~velmora-89abcdef.mp3", EarlierLeftover::OldMp3},  // the oldest version's
        {L"~velmora-0123456789abcdef.none", EarlierLeftover::Marker},
        {L"~velmora-0123456789abcdef-1f.none", EarlierLeftover::Marker},
        {L"~velmora-89abcdef.none", std::nullopt},
        {L"~velmora-89abcdef-1f.mp3", std::nullopt},
        {L"~velmora-0123456789ABCDEF.mp3", std::nullopt},
        {L"~velmora-0123456789abcdef-.mp3", std::nullopt},
        {L"~velmora-my song.mp3", std::nullopt},
        {L"~velmora-4242-0123456789abcdef.tmp", std::nullopt},
        {L"0123456789abcdef.mp3", std::nullopt},
    };
    for (const auto& c : cases) {
        EXPECT_EQ(EarlierLeftoverOf(c.name), c.kind) << WideToUtf8(c.name);
    }
}

}  // namespace
