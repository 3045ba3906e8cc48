#pragma once

// A drop of paths as the window converts it: collected, each file once with
// what its folder's listing showed, its folders swept, the batch run.

#include <optional>
#include <string>
#include <vector>

#include "batch_conversion.h"
#include "dropped_files.h"
#include "input_files.h"

// The batch's inputs of a drop collected, as the window makes them.
inline std::vector<BatchInput> InputsOfDrop(const DroppedFiles& dropped) {
    std::vector<std::optional<FileIdentity>> identities;
    for (const std::optional<ListedFile>& listed : dropped.listed)
        identities.push_back(listed ? std::optional(listed->identity) : std::nullopt);
    std::vector<BatchInput> inputs;
    for (const UniqueInput& file : UniqueInputsAt(dropped.wmaFiles, identities)) {
        const std::optional<ListedFile>& listed = dropped.listed[file.place];
        inputs.push_back({file.path, {}, dropped.inFolder[file.place],
                          listed ? listed->wma : std::nullopt});
    }
    return inputs;
}

inline BatchResult DropAsTheWindowDoes(const std::vector<std::wstring>& paths,
                                       BatchDisplay& display, const ConverterSlots& slots,
                                       DroppedFiles* collected = nullptr) {
    const DroppedFiles dropped = CollectDroppedFiles(paths);
    BatchResult result = ConvertBatch(InputsOfDrop(dropped), display, slots, {dropped.folders, {}});
    if (collected != nullptr) *collected = dropped;
    return result;
}
