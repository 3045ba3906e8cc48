#pragma once

// The batch's inputs of a drop: each WMA once (UniqueInputsAt), in the
// drop's order, with whether it was found in a dropped folder and what its
// folder's listing showed of it and of its MP3's name. How the report names
// each is left to the caller.

#include <vector>

#include "batch_conversion.h"
#include "dropped_files.h"

std::vector<BatchInput> BatchInputsOfDrop(const DroppedFiles& dropped);
