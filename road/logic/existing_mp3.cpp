#include "existing_mp3.h"

Mp3Action ActionFor(const ExistingMp3& mp3, bool foundInFolder) {
    if (!mp3.exists) return Mp3Action::Convert;
    if (!foundInFolder || !mp3.stamped)
        return mp3.velmoras ? Mp3Action::Convert : Mp3Action::AskToReplace;
    switch (mp3.wma) {
        case ExistingMp3::Wma::Unchanged:
            // Edited or not, it is what this WMA became; one of Velmora's that
            // lost part of its length is made again.
            return mp3.velmoras && !mp3.whole ? Mp3Action::Convert : Mp3Action::Skip;
        case ExistingMp3::Wma::HeaderChanged:
            return mp3.velmoras ? Mp3Action::Retag : Mp3Action::KeepUsers;
        case ExistingMp3::Wma::Changed:
            break;
    }
    return mp3.velmoras ? Mp3Action::Convert : Mp3Action::AskToReplace;
}
