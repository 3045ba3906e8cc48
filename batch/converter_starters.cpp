/*
 * Starts converters on worker threads: a given job runs through Start, and its result waits, with
 * the event set, until TakeStarted collects it.
 */
#include "converter_starters.h"

#include <exception>
#include <utility>

#include "file_failure.h"

ConverterStarters::ConverterStarters(size_t threads)
    : startedEvent_(CreateEventW(nullptr, TRUE, FALSE, nullptr)),
      threads_(threads, &ConverterStarters::Start, startedEvent_.Get()) {}

std::vector<ConverterStarters::Started> ConverterStarters::TakeStarted() {
    // Reset first: a start that ends meanwhile sets it again.
    ResetEvent(startedEvent_.Get());
    return threads_.TakeDone();
}

ConverterStarters::Started ConverterStarters::Start(Job job) {
    // The road moves into the result before the start is tried, so a failed start still hands it
    // back to be abandoned.
    Started started{job.index, std::move(job.road), {}, false};
    try {
        started.road->Start();
    } catch (const std::exception& notStarted) {
        started.failure = FailureTextOf(notStarted);
        started.failed = true;
    }
    return started;
}
