#pragma once

// A batch's converters started on threads of their own. Under Wine,
// CreateProcessW holds the calling thread about 15 ms a converter; started
// from the window's thread, that is most of its time with short files. The
// window's thread hands the roads out in the batch's order, and each starter
// thread takes the next one, so the starts begin in that order; it only
// waits, reads pipes and answers meanwhile.
//
// Whose a road is: once given, the starters'; a road whose start is under way
// is its starter thread's until CreateProcessW has returned, and comes back
// through TakeStarted, started or not, whatever happened meanwhile. A stop
// takes back the roads not begun (Withdraw, StopAndWait), waits for the starts
// under way, and then ends their converters and deletes their files as it
// does those of every running converter. The threads never touch a window.

#include <windows.h>

#include <memory>
#include <string>
#include <vector>

#include "file_conversion.h"
#include "job_threads.h"
#include "scoped_handle.h"

class ConverterStarters {
public:
    struct Job {
        size_t index;  // the file's place in the batch
        std::unique_ptr<FileConversion> road;
    };
    struct Started {
        size_t index;
        // Its converter running, or, when the start failed, the road to be
        // abandoned.
        std::unique_ptr<FileConversion> road;
        std::string failure;  // why it could not be started (UTF-8)
        bool failed = false;
    };

    explicit ConverterStarters(size_t threads);

    void Give(Job job) { threads_.Give(std::move(job)); }
    // The starts that ended since the last call, in the order they ended.
    std::vector<Started> TakeStarted();
    // Signalled while ended starts wait to be taken.
    HANDLE StartedEvent() const { return startedEvent_.Get(); }
    // How many roads are given and not yet taken back.
    size_t Outstanding() const { return threads_.Outstanding(); }
    // The roads not yet begun, given back in their order; the starts under
    // way go on.
    std::vector<Job> Withdraw() { return threads_.Withdraw(); }
    // The same, and the starts under way ended (they come back through
    // TakeStarted); the threads end.
    std::vector<Job> StopAndWait() { return threads_.StopAndWait(); }

private:
    static Started Start(Job job);

    ScopedHandle startedEvent_;
    // Last, so that its threads end before the event goes.
    JobThreads<Job, Started> threads_;
};
