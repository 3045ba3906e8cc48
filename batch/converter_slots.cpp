/*
 * Fixes the slot count from the processors once, but reads free memory anew at each check.
 */
#include "converter_slots.h"

#include <windows.h>

#include <algorithm>

#include "converter_run.h"

ConverterSlots ConverterSlots::OfThisMachine() {
    SYSTEM_INFO system = {};
    GetNativeSystemInfo(&system);
    const size_t processors = std::max<size_t>(1, system.dwNumberOfProcessors);
    return ConverterSlots(std::min(processors, kMaxWaitedConverters), true, kConverterStarters);
}

bool ConverterSlots::MayStartAnother(size_t running) const {
    std::optional<std::uint64_t> freePhysical;
    // With none running or every slot taken, memory is not queried and freePhysical stays empty,
    // as after a failed query.
    if (watchMemory_ && running > 0 && running < count_) {
        MEMORYSTATUSEX memory = {};
        // GlobalMemoryStatusEx fails unless dwLength is set beforehand.
        memory.dwLength = sizeof memory;
        if (GlobalMemoryStatusEx(&memory)) freePhysical = memory.ullAvailPhys;
    }
    return MayStartConverter(running, count_, freePhysical);
}
