#pragma once

// A drop of paths as the window converts it: collected, each file once, its
// folders swept, the batch run.

#include <string>
#include <vector>

#include "batch/recording_batch_display.h"
#include "dropped_files.h"
#include "input_files.h"

inline BatchResult DropAsTheWindowDoes(const std::vector<std::wstring>& paths,
                                       RecordingBatchDisplay& display, const ConverterSlots& slots,
                                       DroppedFiles* collected = nullptr) {
    const DroppedFiles dropped = CollectDroppedFiles(paths);
    std::vector<bool> inFolder = dropped.inFolder;
    const std::vector<FilePath> files = UniqueInputs(dropped.wmaFiles, &inFolder);
    std::vector<BatchInput> inputs;
    for (size_t i = 0; i < files.size(); ++i) inputs.push_back({files[i], {}, inFolder[i]});
    BatchResult result = ConvertBatch(inputs, display, slots, {dropped.folders, {}});
    if (collected != nullptr) *collected = dropped;
    return result;
}
