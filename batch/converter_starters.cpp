#include "converter_starters.h"

#include <exception>
#include <utility>

#include "file_failure.h"

ConverterStarters::ConverterStarters(size_t threads)
    : startedEvent_(CreateEventW(nullptr, TRUE, FALSE, nullptr)) {
    try {
        for (size_t i = 0; i < threads; ++i) threads_.emplace_back([this] { Work(); });
    } catch (...) {
        // The threads made so far end before the failure goes on.
        StopAndWait();
        throw;
    }
}

ConverterStarters::~ConverterStarters() { StopAndWait(); }

void ConverterStarters::Give(Job job) {
    {
        const std::lock_guard<std::mutex> lock(mutex_);
        jobs_.push_back(std::move(job));
        ++outstanding_;
    }
    jobGiven_.notify_one();
}

std::vector<ConverterStarters::Started> ConverterStarters::TakeStarted() {
    const std::lock_guard<std::mutex> lock(mutex_);
    std::vector<Started> started = std::move(started_);
    started_.clear();
    outstanding_ -= started.size();
    ResetEvent(startedEvent_.Get());
    return started;
}

size_t ConverterStarters::Outstanding() const {
    const std::lock_guard<std::mutex> lock(mutex_);
    return outstanding_;
}

std::vector<ConverterStarters::Job> ConverterStarters::Withdraw() {
    const std::lock_guard<std::mutex> lock(mutex_);
    return WithdrawLocked();
}

std::vector<ConverterStarters::Job> ConverterStarters::WithdrawLocked() {
    std::vector<Job> withdrawn;
    for (Job& job : jobs_) withdrawn.push_back(std::move(job));
    outstanding_ -= jobs_.size();
    jobs_.clear();
    return withdrawn;
}

std::vector<ConverterStarters::Job> ConverterStarters::StopAndWait() {
    std::vector<Job> withdrawn;
    {
        const std::lock_guard<std::mutex> lock(mutex_);
        withdrawn = WithdrawLocked();
        stopping_ = true;
    }
    jobGiven_.notify_all();
    for (std::thread& thread : threads_) {
        if (thread.joinable()) thread.join();
    }
    return withdrawn;
}

void ConverterStarters::Work() {
    for (;;) {
        Job job;
        {
            std::unique_lock<std::mutex> lock(mutex_);
            jobGiven_.wait(lock, [this] { return stopping_ || !jobs_.empty(); });
            if (jobs_.empty()) return;
            job = std::move(jobs_.front());
            jobs_.pop_front();
        }
        Started started{job.index, std::move(job.road), {}, false};
        try {
            started.road->Start();
        } catch (const std::exception& notStarted) {
            started.failure = FailureTextOf(notStarted);
            started.failed = true;
        }
        {
            const std::lock_guard<std::mutex> lock(mutex_);
            started_.push_back(std::move(started));
        }
        SetEvent(startedEvent_.Get());
    }
}
