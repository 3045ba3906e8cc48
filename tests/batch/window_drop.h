#pragma once

// A drop of paths as the window converts it: collected, each file once with
// what its folder's listing showed, its folders swept, the batch run.

#include <optional>
#include <string>
#include <vector>

#include "batch_conversion.h"
#include "drop_inputs.h"
#include "dropped_files.h"

inline BatchResult DropAsTheWindowDoes(const std::vector<std::wstring>& paths,
                                       BatchDisplay& display, const ConverterSlots& slots,
                                       DroppedFiles* collected = nullptr) {
    const DroppedFiles dropped = CollectDroppedFiles(paths);
    BatchResult result =
        ConvertBatch(BatchInputsOfDrop(dropped), display, slots, {dropped.folders, {}});
    if (collected != nullptr) *collected = dropped;
    return result;
}
