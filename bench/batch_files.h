#pragma once

// The files of a batch benchmark: the WMA files of a folder and the MP3s made
// of them.

#include <string>
#include <vector>

class VelmoraUnderTest;

class Outputs {
public:
    explicit Outputs(const std::vector<std::wstring>& inputs);
    void Delete() const;
    bool AllThere() const { return Count() == paths_.size(); }
    // Says so when a side did not make every MP3.
    void Check(const char* side) const;

private:
    size_t Count() const;

    std::vector<std::wstring> paths_;
};

// Velmora converting the folder dropped on its window: from the drop until
// the button is enabled again, which it is once the last file's run has
// ended, and every MP3 is there. A report it shows is printed.
double RunVelmoraOnFolder(VelmoraUnderTest& velmora, const std::wstring& folder,
                          const Outputs& outputs);
