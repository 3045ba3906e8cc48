/*
 * Runs the steps before and after a converter on two queues of one thread each, so that a slow
 * finish does not hold up preparing. Both queues work through Do and set the same event; TakeDone
 * and StopAndWait join their results, preparing first.
 */
#include "file_steps_thread.h"

#include <exception>
#include <utility>

#include "file_failure.h"

FileStepsThread::FileStepsThread(
    std::function<std::unique_ptr<FileConversion>(size_t index)> prepare)
    : prepare_(std::move(prepare)),
      doneEvent_(CreateEventW(nullptr, TRUE, FALSE, nullptr)),
      preparing_(
          1, [this](Job job) { return Do(std::move(job)); }, doneEvent_.Get()),
      finishing_(
          1, [this](Job job) { return Do(std::move(job)); }, doneEvent_.Get()) {}

void FileStepsThread::Give(Job job) {
    (job.step == Step::Prepare ? preparing_ : finishing_).Give(std::move(job));
}

std::vector<FileStepsThread::Done> FileStepsThread::TakeDone() {
    // Reset first: a job done meanwhile sets it again.
    ResetEvent(doneEvent_.Get());
    std::vector<Done> done = preparing_.TakeDone();
    for (Done& finished : finishing_.TakeDone()) done.push_back(std::move(finished));
    return done;
}

std::vector<FileStepsThread::Job> FileStepsThread::StopAndWait() {
    // The finishing thread works on while this waits for the preparing one, so finishing jobs
    // still queued now may yet be done and come back through TakeDone instead.
    std::vector<Job> undone = preparing_.StopAndWait();
    for (Job& job : finishing_.StopAndWait()) undone.push_back(std::move(job));
    return undone;
}

FileStepsThread::Done FileStepsThread::Do(Job job) const {
    Done done{job.step, job.index, std::move(job.road), std::nullopt, {}, false};
    try {
        if (job.step == Step::Prepare) {
            done.road = prepare_(job.index);
        } else {
            // The road is already in done, so it goes back to the owner even when Finish raises.
            done.result = done.road->Finish();
        }
    } catch (const std::exception& failure) {
        done.failure = FailureTextOf(failure);
        done.failed = true;
    }
    return done;
}
