#include "file_steps_thread.h"

#include <exception>
#include <utility>

#include "file_failure.h"

FileStepsThread::FileStepsThread(
    std::function<std::unique_ptr<FileConversion>(size_t index)> prepare)
    : prepare_(std::move(prepare)),
      doneEvent_(CreateEventW(nullptr, TRUE, FALSE, nullptr)),
      thread_([this] { Work(); }) {}

FileStepsThread::~FileStepsThread() { StopAndWait(); }

void FileStepsThread::Give(Job job) {
    {
        const std::lock_guard<std::mutex> lock(mutex_);
        jobs_.push_back(std::move(job));
        ++outstanding_;
    }
    jobGiven_.notify_one();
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
        for (Job& job : jobs_) undone.push_back(std::move(job));
        outstanding_ -= jobs_.size();
        jobs_.clear();
    }
    jobGiven_.notify_one();
    if (thread_.joinable()) thread_.join();
    return undone;
}

void FileStepsThread::Work() {
    for (;;) {
        Job job;
        {
            std::unique_lock<std::mutex> lock(mutex_);
            jobGiven_.wait(lock, [this] { return stopping_ || !jobs_.empty(); });
            if (jobs_.empty()) return;
            job = std::move(jobs_.front());
            jobs_.pop_front();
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
