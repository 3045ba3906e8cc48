#pragma once

// The files of a batch benchmark: the WMA files of a folder and the MP3s made
// of them, and a folder dropped on Velmora's window.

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

// What a drop of a folder on the window took, in milliseconds from the drop:
// until the button was enabled again, which it is once the last file's run
// has ended; until the first converter Velmora started was there (negative
// when not watched or none started); and the text of the message box it
// showed at the end, if any (dismissed).
struct DropTimes {
    double elapsed = 0;
    double firstConverter = -1;
    std::wstring message;
};

// Drops the folder on the window and waits for its batch to end, watching
// for the first converter if asked (a process list every few milliseconds
// until one is there), then for a message box for up to boxWaitMs.
DropTimes DropFolder(VelmoraUnderTest& velmora, const std::wstring& folder, bool watchConverters,
                     unsigned long boxWaitMs = 300);

// Velmora converting the folder dropped on its window, its MP3s deleted
// first: from the drop until the button is enabled again, and every MP3 is
// there. A report it shows is printed.
double RunVelmoraOnFolder(VelmoraUnderTest& velmora, const std::wstring& folder,
                          const Outputs& outputs);
