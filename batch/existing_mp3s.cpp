#include "existing_mp3s.h"

#include <windows.h>

#include <exception>

#include "file_failure.h"
#include "folder_covers.h"
#include "mp3_retag.h"
#include "path_text.h"

namespace {

constexpr ULONGLONG kAnswerPeriodMs = 100;

// The MP3's name as the report would name it: its WMA's shown name, the
// MP3's own file name in place of the WMA's.
std::wstring ShownMp3Name(const BatchInput& input, const std::wstring& mp3Path) {
    const std::wstring shown =
        FileOutcome(input.path.Shown(), {}, {}, {}, input.shownName).ShownName();
    const std::wstring folder = FolderOf(shown);
    const std::wstring name = FileNameOf(mp3Path);
    return shown == FileNameOf(shown) ? name : JoinPath(folder, name);
}

}  // namespace

ExistingMp3s::ExistingMp3s(const std::vector<BatchInput>& inputs, BatchDisplay& display)
    : inputs_(inputs), display_(display), answeredAt_(GetTickCount64()) {
    const BusyCursor busy(display_);
    for (const BatchInput& input : inputs_) {
        outputs_.push_back(
            LookAtOutput(input.path, input.foundInFolder, input.listed ? &*input.listed : nullptr));
        if (Answer()) {
            stopped_ = true;
            return;
        }
    }
}

bool ExistingMp3s::Answer() {
    if (GetTickCount64() - answeredAt_ < kAnswerPeriodMs) return false;
    display_.ProcessMessages();
    answeredAt_ = GetTickCount64();
    return display_.StopRequested();
}

bool ExistingMp3s::NeedConverter() const {
    for (const ExistingOutput& output : outputs_) {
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
    if (!usersMp3s.empty()) answer = display_.AskToReplaceUsersMp3s(usersMp3s);
    if (answer == BatchDisplay::ReplaceAnswer::Cancel) {
        settled.cancelled = true;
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
                if (answer == BatchDisplay::ReplaceAnswer::Skip)
                    outcome(FileOutcome::Kind::KeptUsers);
                break;
            case Mp3Action::Retag:
                try {
                    RetagMp3(input.path, covers, input.listed ? &*input.listed : nullptr);
                    outcome(FileOutcome::Kind::Retagged);
                } catch (const std::exception& failure) {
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
