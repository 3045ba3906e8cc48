#pragma once

// How many converters a batch keeps running at once: one per logical
// processor, never more than one wait can watch beside the message queue,
// and no further one while the machine's free memory would not hold it.

#include <cstddef>
#include <cstdint>

class ConverterSlots {
public:
    // What this machine allows.
    static ConverterSlots OfThisMachine();
    // A fixed number, whatever the machine (for tests and benchmarks).
    static ConverterSlots Fixed(size_t count) { return ConverterSlots(count, false); }

    size_t Count() const { return count_; }
    // Whether another converter may start beside `running` others. The first
    // always may; the others only while the free physical memory holds one
    // more converter and still leaves the system room.
    bool MayStartAnother(size_t running) const;

private:
    ConverterSlots(size_t count, bool watchMemory) : count_(count), watchMemory_(watchMemory) {}

    size_t count_;
    bool watchMemory_;
};

// A converter's working set at its peak, with room to spare (the shipped one
// peaks at about 39 MB, the full build of 2018 at about 81 MB; a build that
// takes more only brings the next check on free memory sooner), and what the
// system keeps for itself and the user's other programs.
inline constexpr std::uint64_t kConverterMemoryBytes = 64ull << 20;
inline constexpr std::uint64_t kSystemReserveBytes = 512ull << 20;
