/*
 * Turns a drop into batch inputs by leaving out repeated files and joining each one kept with its
 * details again.
 */
#include "drop_inputs.h"

#include <optional>

#include "input_files.h"

std::vector<BatchInput> BatchInputsOfDrop(const DroppedFiles& dropped) {
    std::vector<std::optional<FileIdentity>> identities;
    for (const std::optional<ListedFile>& listed : dropped.listed)
        identities.push_back(listed ? std::optional(listed->identity) : std::nullopt);
    std::vector<BatchInput> inputs;
    for (const UniqueInput& file : UniqueInputsAt(dropped.wmaFiles, identities)) {
        // place counts in the whole drop, not in the shortened list: if the second of three files
        // is left out, the third still has place 2.
        const std::optional<ListedFile>& listed = dropped.listed[file.place];
        inputs.push_back(
            {file.path, {}, dropped.inFolder[file.place], listed ? listed->wma : std::nullopt});
    }
    return inputs;
}
