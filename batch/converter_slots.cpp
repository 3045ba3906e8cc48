/*
 * Bounds how many converters run at once, by a count fixed at construction and, where memory is
 * watched, by the physical memory free at each start.
 */
#include "converter_slots.h"

#include <windows.h>

#include <algorithm>

#include "converter_run.h"

ConverterSlots ConverterSlots::OfThisMachine() {
    SYSTEM_INFO system = {};
    GetNativeSystemInfo(&system);
    const size_t processors = std::max<size_t>(1, system.dwNumberOfProcessors);
    return ConverterSlots(std::min(processors, kMaxWaitedConverters), true);
}

bool ConverterSlots::MayStartAnother(size_t running) const {
    if (running >= count_) return false;
    if (running == 0 || !watchMemory_) return true;
    MEMORYSTATUSEX memory = {};
    memory.dwLength = sizeof memory;
    if (!GlobalMemoryStatusEx(&memory)) return true;
    // Together 576 MB: 512 for the system, 64 for the converter.
    return memory.ullAvailPhys >= kSystemReserveBytes + kConverterMemoryBytes;
}
