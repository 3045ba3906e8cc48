// The free-memory rule for starting one more converter of a batch.

#include <gtest/gtest.h>

#include <cstdint>
#include <optional>
#include <string>

#include "converter_memory.h"

namespace {

TEST(ConverterMemory, AnotherConverterStartsOnlyWhereTheFreeMemoryHoldsItAndTheReserve) {
    constexpr std::uint64_t kEnough = kSystemReserveBytes + kConverterMemoryBytes;  // 576 MB
    const struct {
        size_t running;
        size_t slots;
        std::optional<std::uint64_t> free;
        bool mayStart;
    } cases[] = {
        // The first always starts, however little is free.
        {0, 4, 0, true},
        {0, 1, std::nullopt, true},
        // Beside others, only with room for one more and the system's reserve.
        {1, 4, kEnough, true},
        {1, 4, kEnough - 1, false},
        {3, 4, kConverterMemoryBytes, false},
        {3, 4, kSystemReserveBytes, false},
        {2, 4, 8ull << 30, true},
        // Where the system does not say, the slots alone decide.
        {1, 4, std::nullopt, true},
        // Never beyond the slots.
        {4, 4, 8ull << 30, false},
        {1, 1, 8ull << 30, false},
        {0, 0, 8ull << 30, false},
    };
    for (const auto& c : cases) {
        EXPECT_EQ(MayStartConverter(c.running, c.slots, c.free), c.mayStart)
            << c.running << " running of " << c.slots << ", "
            << (c.free ? std::to_string(*c.free) : "unknown") << " bytes free";
    }
}

}  // namespace
