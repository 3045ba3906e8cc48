#pragma once

#include <cstdint>
#include <optional>
#include <vector>

#include "file_path.h"

// What tells one file from another on this machine: the volume's serial
// number and the file's index on it.
struct FileIdentity {
    std::uint32_t volume = 0;
    std::uint64_t index = 0;

    bool operator<(const FileIdentity& other) const {
        return volume != other.volume ? volume < other.volume : index < other.index;
    }
};

// The inputs a batch converts, from the paths chosen in the dialog or
// dropped: each under its long name (a short 8.3 name such as
// "MY_S~XUH.wma" would give a mangled output name), and each file once, at
// its first place, however often it was reached: dropped alone and inside its
// folder, through a hard link, under its short and its long name. Files are
// the same when the file system says so (volume serial number and file
// index); a file that cannot be opened, or on a file system that gives no
// file an index, is compared by its path, as the file system compares names.
std::vector<FilePath> UniqueInputs(const std::vector<FilePath>& paths);

// The same, each input with its place among the paths. listed: for each
// path, the identity its folder's listing gave it, if any (an index of 0 is
// none): such a path is taken for its long name, as a listing gives names,
// and its file is not opened for its identity.
struct UniqueInput {
    size_t place = 0;
    FilePath path;
};
std::vector<UniqueInput> UniqueInputsAt(
    const std::vector<FilePath>& paths,
    const std::vector<std::optional<FileIdentity>>& listed = {});

// The path with each part under its long name, or the path as given when it
// cannot be had (the file is gone).
FilePath LongNameOf(const FilePath& path);
