#pragma once

#include <string>
#include <vector>

#include "file_path.h"

// The inputs a batch converts, from the paths chosen in the dialog or
// dropped: each under its long name (a short 8.3 name such as
// "MY_S~XUH.wma" would give a mangled output name), and each file once, at
// its first place, however often it was reached: dropped alone and inside its
// folder, through a hard link, under its short and its long name. Files are
// the same when the file system says so (volume serial number and file
// index); a file that cannot be opened, or on a file system that gives no
// file an index, is compared by its path, as the file system compares names.
// alongside: a flag for each path, kept for the inputs given (those of the
// paths taken), in their order.
std::vector<FilePath> UniqueInputs(const std::vector<FilePath>& paths,
                                   std::vector<bool>* alongside = nullptr);
