#pragma once

// How many converters a batch keeps running at once: one per logical
// processor, never more than one wait can watch beside the message queue,
// and no further one while the machine's free memory would not hold it.

#include <cstddef>

#include "converter_memory.h"

class ConverterSlots {
public:
    // What this machine allows.
    static ConverterSlots OfThisMachine();
    // A fixed number, whatever the machine (for tests and benchmarks).
    static ConverterSlots Fixed(size_t count) { return ConverterSlots(count, false); }

    size_t Count() const { return count_; }
    // Whether another converter may start beside `running` others
    // (MayStartConverter, on the free physical memory the system reports).
    bool MayStartAnother(size_t running) const;

private:
    ConverterSlots(size_t count, bool watchMemory) : count_(count), watchMemory_(watchMemory) {}

    size_t count_;
    bool watchMemory_;
};
