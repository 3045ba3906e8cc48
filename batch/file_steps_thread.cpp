#include "file_steps_thread.h"

#include <exception>
#include <utility>

#include "file_failure.h"
#include <cstdio>
static double Ms(){LARGE_INTEGER c,f;QueryPerformanceCounter(&c);QueryPerformanceFrequency(&f);return 1000.0*c.QuadPart/f.QuadPart;}
static double busy[2]; static int count[2]; static double began;

FileStepsThread::FileStepsThread(
    std::function<std::unique_ptr<FileConversion>(size_t index)> prepare)
    : prepare_(std::move(prepare)),
      doneEvent_(CreateEventW(nullptr, TRUE, FALSE, nullptr)),
      thread_([this] { Work(); }) {}

FileStepsThread::~FileStepsThread() { StopAndWait(); std::fprintf(stderr, "steps: prepare %d %.1f ms, finish %d %.1f ms, of %.0f ms\n", count[0], busy[0], count[1], busy[1], Ms()-began); busy[0]=busy[1]=0; count[0]=count[1]=0; }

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
        if (began == 0 || (count[0]+count[1]) == 0) began = Ms();
        const double t0 = Ms();
        struct Counted { Step s; double t0; ~Counted(){ busy[s==Step::Prepare?0:1] += Ms()-t0; count[s==Step::Prepare?0:1]++; } } counted{job.step, t0};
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
