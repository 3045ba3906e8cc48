#pragma once

// Jobs done on threads of their own, in the order given: each thread takes
// the next job not begun, does it, and leaves what came of it to be taken.
// A manual-reset event, given by the owner (several queues may share one),
// is set whenever something done waits to be taken; the owner resets it
// before it takes, so that nothing done afterwards goes unnoticed.
//
// Every job given comes back: done, through TakeDone, or not begun, through
// Withdraw or StopAndWait. A job under way is its thread's until it is done.

#include <windows.h>

#include <condition_variable>
#include <deque>
#include <functional>
#include <mutex>
#include <thread>
#include <utility>
#include <vector>

template <typename Job, typename Done>
class JobThreads {
public:
    // work: does one job; it must not throw (a failure is part of its Done).
    JobThreads(size_t threads, std::function<Done(Job)> work, HANDLE doneEvent)
        : work_(std::move(work)), doneEvent_(doneEvent) {
        try {
            for (size_t i = 0; i < threads; ++i) threads_.emplace_back([this] { Work(); });
        } catch (...) {
            // The threads made so far end before the failure goes on.
            StopAndWait();
            throw;
        }
    }
    ~JobThreads() { StopAndWait(); }
    JobThreads(const JobThreads&) = delete;
    JobThreads& operator=(const JobThreads&) = delete;

    void Give(Job job) {
        {
            const std::lock_guard<std::mutex> lock(mutex_);
            jobs_.push_back(std::move(job));
            ++outstanding_;
        }
        jobGiven_.notify_one();
    }

    // What was done since the last call, in the order it was done.
    std::vector<Done> TakeDone() {
        const std::lock_guard<std::mutex> lock(mutex_);
        std::vector<Done> done = std::move(done_);
        done_.clear();
        outstanding_ -= done.size();
        return done;
    }

    // How many jobs are given and not yet taken back.
    size_t Outstanding() const {
        const std::lock_guard<std::mutex> lock(mutex_);
        return outstanding_;
    }

    // The jobs not yet begun, given back in their order; those under way go on.
    std::vector<Job> Withdraw() {
        const std::lock_guard<std::mutex> lock(mutex_);
        return WithdrawLocked();
    }

    // The same, and the jobs under way done (they come back through
    // TakeDone); the threads end.
    std::vector<Job> StopAndWait() {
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

private:
    std::vector<Job> WithdrawLocked() {
        std::vector<Job> withdrawn;
        for (Job& job : jobs_) withdrawn.push_back(std::move(job));
        outstanding_ -= jobs_.size();
        jobs_.clear();
        return withdrawn;
    }

    void Work() {
        for (;;) {
            Job job;
            {
                std::unique_lock<std::mutex> lock(mutex_);
                jobGiven_.wait(lock, [this] { return stopping_ || !jobs_.empty(); });
                if (jobs_.empty()) return;
                job = std::move(jobs_.front());
                jobs_.pop_front();
            }
            Done done = work_(std::move(job));
            {
                const std::lock_guard<std::mutex> lock(mutex_);
                done_.push_back(std::move(done));
            }
            SetEvent(doneEvent_);
        }
    }

    std::function<Done(Job)> work_;
    HANDLE doneEvent_;
    mutable std::mutex mutex_;
    std::condition_variable jobGiven_;
    std::deque<Job> jobs_;
    std::vector<Done> done_;
    size_t outstanding_ = 0;
    bool stopping_ = false;
    std::vector<std::thread> threads_;
};
