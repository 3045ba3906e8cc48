#pragma once

#include <string>
#include <vector>

// What a drop of files and folders gives to convert: the ".wma" files (any
// case) among the dropped files and inside the dropped folders and their
// subfolders, and how many other files were left out.
struct DroppedFiles {
    std::vector<std::wstring> wmaFiles;
    int leftOut = 0;
};

// Each folder's own files come first, then its subfolders, each in the order
// Explorer shows names; the dropped files themselves come before the dropped
// folders. Junctions and symbolic links to folders found inside are not
// followed (they can lead in circles, or far away).
DroppedFiles CollectDroppedFiles(const std::vector<std::wstring>& paths);
