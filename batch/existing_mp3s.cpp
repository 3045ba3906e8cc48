/*
 * Looks at the inputs' MP3s before conversion and settles the files that need no converter. The
 * constructor spreads the looks over a few threads and gathers them by input index in outputs_,
 * which NeedConverter and Settle then read. Settle asks its one question first, then walks the
 * inputs in order. Both long loops call Answer so that the window stays alive, and a stop seen
 * there ends them early.
 */
#include "existing_mp3s.h"

#include <windows.h>

#include <algorithm>
#include <exception>

#include "file_failure.h"
#include "folder_covers.h"
#include "job_threads.h"
#include "mp3_retag.h"
#include "path_text.h"
#include "scoped_handle.h"

namespace {

// Both the longest wait for a look and the least time between two rounds of window messages.
constexpr ULONGLONG kAnswerPeriodMs = 100;
// Threads that look at the MP3s at once.
constexpr size_t kLookers = 4;

// The MP3's name as the report would name it: its WMA's shown name, the
// MP3's own file name in place of the WMA's.
std::wstring ShownMp3Name(const BatchInput& input, const std::wstring& mp3Path) {
    const std::wstring shown =
        FileOutcome(input.path.Shown(), {}, {}, {}, input.shownName).ShownName();
    const std::wstring folder = FolderOf(shown);
    const std::wstring name = FileNameOf(mp3Path);
    // A shown name without a folder stays bare: for an MP3 named a.mp3, "a.wma" gives "a.mp3",
    // while "Music\a.wma" gives "Music\a.mp3".
    return shown == FileNameOf(shown) ? name : JoinPath(folder, name);
}

}  // namespace

ExistingMp3s::ExistingMp3s(const std::vector<BatchInput>& inputs, BatchDisplay& display)
    : inputs_(inputs), display_(display), answeredAt_(GetTickCount64()) {
    const BusyCursor busy(display_);
    outputs_.resize(inputs_.size());
    const ScopedHandle lookedEvent(CreateEventW(nullptr, TRUE, FALSE, nullptr));
    // No more threads than inputs; with no inputs no thread is made and the loop below does not
    // run. Declared after the event, so that the threads end before its handle closes.
    JobThreads<size_t, Looked> lookers(
        std::min(kLookers, inputs_.size()), [this](size_t index) { return LookAt(index); },
        lookedEvent.Get());
    for (size_t i = 0; i < inputs_.size(); ++i) lookers.Give(i);
    for (size_t looked = 0; looked < inputs_.size();) {
        // The wait times out so that Answer gets its turn even while a look takes long.
        WaitForSingleObject(lookedEvent.Get(), static_cast<DWORD>(kAnswerPeriodMs));
        // Reset first: a look that ends meanwhile sets it again.
        ResetEvent(lookedEvent.Get());
        for (Looked& one : lookers.TakeDone()) {
            if (one.failure) {
                lookers.StopAndWait();
                std::rethrow_exception(one.failure);
            }
            // Looks can end in another order than given; the index puts each result at its input's
            // place.
            outputs_[one.index] = std::move(one.output);
            ++looked;
        }
        // The looks under way end before the lookers go.
        if (Answer()) {
            // outputs_ may have gaps now, so Settle checks stopped_ before it reads them.
            stopped_ = true;
            return;
        }
    }
}

ExistingMp3s::Looked ExistingMp3s::LookAt(size_t index) const {
    const BatchInput& input = inputs_[index];
    Looked looked{index, {}, nullptr};
    try {
        looked.output =
            LookAtOutput(input.path, input.foundInFolder, input.listed ? &*input.listed : nullptr);
    } catch (...) {
        // A JobThreads job must not throw, so the exception travels back in the result and is
        // raised again on the constructing thread.
        looked.failure = std::current_exception();
    }
    return looked;
}

bool ExistingMp3s::Answer() {
    // Cheap enough to call after each file: 99 ms after the last round it returns at once, from
    // 100 ms on it handles messages and asks about a stop.
    if (GetTickCount64() - answeredAt_ < kAnswerPeriodMs) return false;
    display_.ProcessMessages();
    answeredAt_ = GetTickCount64();
    return display_.StopRequested();
}

bool ExistingMp3s::NeedConverter() const {
    for (const ExistingOutput& output : outputs_) {
        // AskToReplace counts too, although the user may yet choose to keep those MP3s.
        if (output.action != Mp3Action::Skip && output.action != Mp3Action::KeepUsers) return true;
    }
    return false;
}

SettledFiles ExistingMp3s::Settle() {
    SettledFiles settled;
    settled.outcomes.resize(inputs_.size());
    if (stopped_) {
        settled.cancelled = true;
        return settled;
    }
    std::vector<std::wstring> usersMp3s;
    for (size_t i = 0; i < outputs_.size(); ++i) {
        if (outputs_[i].action == Mp3Action::AskToReplace)
            usersMp3s.push_back(ShownMp3Name(inputs_[i], outputs_[i].mp3Path));
    }
    auto answer = BatchDisplay::ReplaceAnswer::Replace;
    // With none of the user's MP3s at stake, nothing is asked and the answer stays Replace.
    if (!usersMp3s.empty()) answer = display_.AskToReplaceUsersMp3s(usersMp3s);
    if (answer == BatchDisplay::ReplaceAnswer::Cancel) {
        settled.cancelled = true;
        // Returns before the loop, so a Cancel leaves the MP3s due for a new tag untouched as
        // well.
        return settled;
    }
    const BusyCursor busy(display_);
    FolderCovers covers;
    for (size_t i = 0; i < inputs_.size(); ++i) {
        const BatchInput& input = inputs_[i];
        const auto outcome = [&](FileOutcome::Kind kind, std::string message = {}) {
            settled.outcomes[i] =
                FileOutcome(input.path.Shown(), kind, std::move(message), {}, input.shownName);
        };
        switch (outputs_[i].action) {
            case Mp3Action::Skip:
                outcome(FileOutcome::Kind::Skipped);
                break;
            case Mp3Action::KeepUsers:
                outcome(FileOutcome::Kind::KeptUsers);
                break;
            case Mp3Action::AskToReplace:
                // On Replace the outcome stays empty, which marks the file as one to convert.
                if (answer == BatchDisplay::ReplaceAnswer::Skip)
                    outcome(FileOutcome::Kind::KeptUsers);
                break;
            case Mp3Action::Retag:
                try {
                    RetagMp3(input.path, covers, input.listed ? &*input.listed : nullptr);
                    outcome(FileOutcome::Kind::Retagged);
                } catch (const std::exception& failure) {
                    // A failed retag becomes this file's outcome, and the loop goes on with the
                    // next.
                    outcome(FileOutcome::Kind::Failed, FailureTextOf(failure));
                }
                break;
            case Mp3Action::Convert:
                break;
        }
        if (Answer()) {
            // What is settled stands; the rest is left as it was.
            settled.cancelled = true;
            return settled;
        }
    }
    return settled;
}
