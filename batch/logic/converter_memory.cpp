/*
 * Allows another converter while a slot is free and, beside running ones, at least 576 MB (512 +
 * 64) are free.
 */
#include "converter_memory.h"

bool MayStartConverter(size_t running, size_t slots,
                       std::optional<std::uint64_t> freePhysicalBytes) {
    // Comes before the rule for the first converter, so zero slots refuse even that one.
    if (running >= slots) return false;
    if (running == 0 || !freePhysicalBytes) return true;
    return *freePhysicalBytes >= kSystemReserveBytes + kConverterMemoryBytes;
}
