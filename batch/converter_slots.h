#pragma once

// How many converters a batch keeps running at once: one per logical
// processor, never more than one wait can watch beside the message queue,
// and no further one while the machine's free memory would not hold it; and
// how many threads start them.

#include <cstddef>

#include "converter_memory.h"

// Threads that start converters (CreateProcessW): under Wine it holds the
// starting thread about 15 ms a converter, and starts on threads of their own
// overlap. Measured with 1,000 one-second files (README, Performance).
inline constexpr size_t kConverterStarters = 3;

class ConverterSlots {
public:
    // What this machine allows.
    static ConverterSlots OfThisMachine();
    // A fixed number, whatever the machine (for tests and benchmarks).
    static ConverterSlots Fixed(size_t count, size_t starters = kConverterStarters) {
        return ConverterSlots(count, false, starters);
    }

    size_t Count() const { return count_; }
    // How many threads start converters; at least one.
    size_t Starters() const { return starters_; }
    // The same slots with that many threads starting converters (for
    // benchmarks).
    ConverterSlots WithStarters(size_t starters) const {
        return ConverterSlots(count_, watchMemory_, starters);
    }
    // Whether another converter may start beside `running` others, those
    // being started counted among them (MayStartConverter, on the free
    // physical memory the system reports).
    bool MayStartAnother(size_t running) const;

private:
    ConverterSlots(size_t count, bool watchMemory, size_t starters)
        : count_(count), watchMemory_(watchMemory), starters_(starters > 0 ? starters : 1) {}

    size_t count_;
    bool watchMemory_;
    size_t starters_;
};
