#pragma once

// Whether the machine's free memory takes one more converter beside those a
// batch runs: the rule ConverterSlots applies to what the system reports.

#include <cstddef>
#include <cstdint>
#include <optional>

// A converter's working set at its peak, with room to spare (the shipped one
// peaks at about 39 MB, the full build of 2018 at about 81 MB; a build that
// takes more only brings the next check on free memory sooner), and what the
// system keeps for itself and the user's other programs.
inline constexpr std::uint64_t kConverterMemoryBytes = 64ull << 20;
inline constexpr std::uint64_t kSystemReserveBytes = 512ull << 20;

// Whether another converter may start beside `running` others, of at most
// `slots`: the first always may; the others only while the free physical
// memory holds one more converter and still leaves the system its reserve.
// freePhysicalBytes: none when it is not watched or the system does not say.
bool MayStartConverter(size_t running, size_t slots,
                       std::optional<std::uint64_t> freePhysicalBytes);
