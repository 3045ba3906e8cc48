#pragma once

// The file steps of a batch's roads on threads of their own: making a file
// ready for its converter (the input's header, the checks, the file of ours)
// on one, and finishing one whose converter has ended (the tag, the verdict,
// the rename) on another. Under Wine each file step is a round trip to the
// Wine server, and a new name in a folder (our file, the MP3's name) costs a
// search of the whole folder, so with short files in a large folder either
// kind of step alone keeps a thread busy; the window's thread keeps starting
// converters, reading their pipes and answering the window, and the steps go
// on beside it. The threads never touch a window. Each thread does its jobs
// one at a time in the order they were given, so files are made ready in the
// batch's order. The two kinds share nothing but the roads handed over: a
// road is made ready before its converter starts and finished after it ended,
// and the folder pictures are only asked for by the finishing thread.

#include <windows.h>

#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "file_conversion.h"
#include "job_threads.h"
#include "scoped_handle.h"

class FileStepsThread {
public:
    enum class Step { Prepare, Finish };
    struct Job {
        Step step;
        size_t index;  // the file's place in the batch
        // Finish: the road whose converter has ended and whose pipe is read.
        std::unique_ptr<FileConversion> road;
    };
    struct Done {
        Step step;
        size_t index;
        // Prepare: the road made ready, if it was; Finish: the road, finished.
        std::unique_ptr<FileConversion> road;
        std::optional<FileResult> result;  // Finish, when it came through
        std::string failure;               // why not, when it did not (UTF-8)
        bool failed = false;
    };
    // prepare: makes the file at that place ready, or raises why not.
    explicit FileStepsThread(std::function<std::unique_ptr<FileConversion>(size_t index)> prepare);

    void Give(Job job);
    // The jobs done since the last call: of each kind in order.
    std::vector<Done> TakeDone();
    // Signalled while done jobs wait to be taken.
    HANDLE DoneEvent() const { return doneEvent_.Get(); }
    // How many jobs are given and not yet taken back done.
    size_t Outstanding() const { return preparing_.Outstanding() + finishing_.Outstanding(); }
    // The jobs running now end; the jobs not yet begun are given back, and
    // the threads end.
    std::vector<Job> StopAndWait();

private:
    Done Do(Job job) const;

    std::function<std::unique_ptr<FileConversion>(size_t)> prepare_;
    ScopedHandle doneEvent_;
    // Last, so that their threads end before what they use goes.
    JobThreads<Job, Done> preparing_;
    JobThreads<Job, Done> finishing_;
};
