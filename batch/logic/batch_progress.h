#pragma once

// The progress of a whole batch in seconds of audio: the sum of the files'
// lengths, and the seconds converted so far across every file. A file's
// length is what its header declares, read while the file waits its turn;
// else the converter's duration once its run has shown one; until then the
// average of the lengths known, so that the total moves little as lengths
// become known.

#include <cstddef>
#include <cstdint>
#include <vector>

class BatchProgress {
public:
    explicit BatchProgress(size_t fileCount) : files_(fileCount) {}

    void SetDeclaredSeconds(size_t file, int seconds) { files_[file].declared = seconds; }
    bool KnowsDeclaredSeconds(size_t file) const { return files_[file].declared > 0; }
    void SetTextSeconds(size_t file, int seconds) { files_[file].text = seconds; }
    void SetConvertedSeconds(size_t file, int seconds) { files_[file].converted = seconds; }
    // A finished file counts whole, however it ended.
    void SetFinished(size_t file) { files_[file].finished = true; }

    std::uint64_t TotalSeconds() const;
    std::uint64_t DoneSeconds() const;

private:
    struct File {
        int declared = 0;
        int text = 0;
        int converted = 0;
        bool finished = false;
    };
    int KnownLength(const File& file) const;
    std::uint64_t Length(const File& file, std::uint64_t average) const;
    std::uint64_t AverageKnownLength() const;

    std::vector<File> files_;
};

// What a file of unknown length counts as while no length is known at all.
inline constexpr std::uint64_t kUnknownFileSeconds = 180;
