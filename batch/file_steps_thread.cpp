#include "file_steps_thread.h"

#include <exception>
#include <utility>

#include "file_failure.h"

FileStepsThread::FileStepsThread(
    std::function<std::unique_ptr<FileConversion>(size_t index)> prepare)
    : prepare_(std::move(prepare)),
      doneEvent_(CreateEventW(nullptr, TRUE, FALSE, nullptr)),
      preparing_([this] { Work(Step::Prepare); }) {
    try {
        finishing_ = std::thread([this] { Work(Step::Finish); });
    } catch (...) {
        // The thread made so far ends before the failure goes on.
        StopAndWait();
        throw;
    }
}

FileStepsThread::~FileStepsThread() { StopAndWait(); }

void FileStepsThread::Give(Job job) {
    {
        const std::lock_guard<std::mutex> lock(mutex_);
        JobsOf(job.step).push_back(std::move(job));
        ++outstanding_;
    }
    // Both threads wait on it, each for its own kind.
    jobGiven_.notify_all();
}

std::vector<FileStepsThread::Done> FileStepsThread::TakeDone() {
    const std::lock_guard<std::mutex> lock(mutex_);
    std::vector<Done> done = std::move(done_);
    done_.clear();
    outstanding_ -= done.size();
    ResetEvent(doneEvent_.Get());
    return done;
}

size_t FileStepsThread::Outstanding() const {
    const std::lock_guard<std::mutex> lock(mutex_);
    return outstanding_;
}

std::vector<FileStepsThread::Job> FileStepsThread::StopAndWait() {
    std::vector<Job> undone;
    {
        const std::lock_guard<std::mutex> lock(mutex_);
        stopping_ = true;
        for (std::deque<Job>* jobs : {&prepareJobs_, &finishJobs_}) {
            for (Job& job : *jobs) undone.push_back(std::move(job));
            outstanding_ -= jobs->size();
            jobs->clear();
        }
    }
    jobGiven_.notify_all();
    for (std::thread* thread : {&preparing_, &finishing_}) {
        if (thread->joinable()) thread->join();
    }
    return undone;
}

void FileStepsThread::Work(Step step) {
    std::deque<Job>& jobs = JobsOf(step);
    for (;;) {
        Job job;
        {
            std::unique_lock<std::mutex> lock(mutex_);
            jobGiven_.wait(lock, [this, &jobs] { return stopping_ || !jobs.empty(); });
            if (jobs.empty()) return;
            job = std::move(jobs.front());
            jobs.pop_front();
        }
        Done done{job.step, job.index, std::move(job.road), std::nullopt, {}, false};
        try {
            if (job.step == Step::Prepare) {
                done.road = prepare_(job.index);
            } else {
                done.result = done.road->Finish();
            }
        } catch (const std::exception& failure) {
            done.failure = FailureTextOf(failure);
            done.failed = true;
        }
        {
            const std::lock_guard<std::mutex> lock(mutex_);
            done_.push_back(std::move(done));
        }
        SetEvent(doneEvent_.Get());
    }
}
