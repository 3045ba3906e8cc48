/*
 * Takes each playlist of a drop from its bytes to a twin on disk and reports how it came out.
 * MakeMp3Playlists picks out the files with a playlist format and hands them to one
 * PlaylistFollower, which reads the playlist, looks at the twin's place, asks for each entry
 * whether its WMA has an MP3, and writes only when the resulting bytes differ from the old twin.
 * The follower lives for the whole drop, so its cache of WMAs serves all the playlists. A
 * PlaylistError ends only the playlist it arose in.
 */
#include "mp3_playlists.h"

#include <windows.h>

#include <map>
#include <optional>

#include "existing_output.h"
#include "ansi_code_page.h"
#include "file_system_names.h"
#include "leftover_sweep.h"
#include "long_path.h"
#include "output_file.h"
#include "path_text.h"
#include "playlist_entry.h"
#include "playlist_error.h"
#include "playlist_files.h"
#include "playlist_messages.h"
#include "playlist_twin.h"
#include "win32_error.h"

namespace {

using Kind = PlaylistOutcome::Kind;

// Only these two errors show that the name is free. Another one, such as access denied, may hide a
// file that must not be overwritten.
bool IsAbsence(DWORD error) {
    return error == ERROR_FILE_NOT_FOUND || error == ERROR_PATH_NOT_FOUND;
}

// What one drop's playlists share: each WMA looked at once, however many
// playlists name it, and each folder swept once of what killed runs left.
class PlaylistFollower {
public:
    explicit PlaylistFollower(const std::function<bool()>& mayGoOn) : mayGoOn_(mayGoOn) {}

    // Tells a stop from a skipped twin, as Follow returns nothing for both.
    bool Stopped() const { return stopped_; }

    // Every check comes before the write, so a return before WriteTwinFile leaves the twin's place
    // as it was. Kind starts as Made and is changed only where the work ends otherwise.
    std::optional<PlaylistOutcome> Follow(const std::wstring& playlist, PlaylistFormat format) {
        const std::wstring folder = FolderOf(playlist);
        const std::wstring name = FileNameOf(playlist);
        PlaylistOutcome outcome{playlist, JoinPath(folder, TwinNameOf(name)), Kind::Made, {}};
        // The twin of a playlist beside it is no playlist of its own, whoever
        // made it.
        if (const auto source = PlaylistNameOfTwin(name)) {
            // "A (MP3).wpl" is skipped only while "A.wpl" stands in the same folder; without it,
            // the file is followed like any other unless it carries a marker.
            if (GetFileAttributesW(PathForFileCalls(JoinPath(folder, *source)).c_str()) !=
                INVALID_FILE_ATTRIBUTES)
                return std::nullopt;
        }
        try {
            const std::string bytes = ReadPlaylistFile(PathForFileCalls(playlist));
            // A changed marker counts too: a twin the user has edited still gets no twin of its
            // own.
            if (MarkOf(bytes) != TwinMark::None) return std::nullopt;
            const PlaylistLayout layout = ReadPlaylistLayout(bytes, format);
            // Before the entries, so that no WMA is looked at for a twin that could not be written
            // anyway.
            const TwinPlace place = LookAtTwinPlace(outcome.twinPath);
            if (place.usersOwn) {
                outcome.kind = Kind::UsersOwnTwin;
                return outcome;
            }
            const std::optional<std::string>& oldTwin = place.velmoras;
            bool pointed = false;
            std::vector<std::optional<std::string>> newEntries;
            for (const ByteSpan& entry : layout.entries) {
                if (!mayGoOn_()) {
                    stopped_ = true;
                    return std::nullopt;
                }
                // Pushed for an entry without new text as well, because MakeTwin matches
                // newEntries to the layout's entries by index.
                newEntries.push_back(PointingAtMp3(bytes, layout, entry, folder));
                pointed = pointed || newEntries.back();
            }
            // An old twin goes on even when no entry has an MP3 any more: it is then rewritten
            // with the playlist's own entries, so that it does not keep pointing at MP3s that no
            // longer count.
            if (!oldTwin && !pointed) {
                outcome.kind = Kind::NothingConverted;
                return outcome;
            }
            const std::string twin = MakeTwin(bytes, layout, newEntries);
            // The same playlist and entries give the same bytes, fingerprint included, so a plain
            // comparison shows whether a write is needed.
            if (oldTwin && *oldTwin == twin) {
                outcome.kind = Kind::Current;
                return outcome;
            }
            const std::wstring twinPath = PathForFileCalls(outcome.twinPath);
            if (oldTwin && (GetFileAttributesW(twinPath.c_str()) & FILE_ATTRIBUTE_READONLY) != 0)
                throw PlaylistError(TwinReadOnlyMessage());
            sweep_.Sweep(FolderOf(twinPath));
            // Replacing is allowed only when Velmora's own twin was seen there. Otherwise a file
            // that took the name since the look makes the call return false and is kept.
            if (!WriteTwinFile(twinPath, twin, oldTwin.has_value()))
                outcome.kind = Kind::UsersOwnTwin;  // one came meanwhile
        } catch (const PlaylistError& failure) {
            outcome.kind = Kind::Failed;
            outcome.message = failure.what();
        }
        return outcome;
    }

private:
    // What stands at a twin's place: nothing, Velmora's twin unchanged since
    // it was written, or a file or folder of the user's.
    struct TwinPlace {
        std::optional<std::string> velmoras;
        bool usersOwn = false;
    };

    // Raises PlaylistError when the place cannot be looked at or the file there cannot be read, so
    // the playlist comes out as Failed rather than the file being taken for absent.
    static TwinPlace LookAtTwinPlace(const std::wstring& twin) {
        const std::wstring twinPath = PathForFileCalls(twin);
        const DWORD attributes = GetFileAttributesW(twinPath.c_str());
        if (attributes == INVALID_FILE_ATTRIBUTES) {
            const DWORD error = GetLastError();
            if (IsAbsence(error)) return {};
            throw PlaylistError(TwinNotWrittenMessage(SystemErrorText(error), error));
        }
        if ((attributes & FILE_ATTRIBUTE_DIRECTORY) != 0) return {std::nullopt, true};
        std::string bytes = ReadPlaylistFile(twinPath);
        // A file without a marker and a twin changed since are both treated as the user's.
        if (MarkOf(bytes) != TwinMark::Velmoras) return {std::nullopt, true};
        return {std::move(bytes), false};
    }

    // The entry's new text when it names a WMA with Velmora's MP3 beside it.
    std::optional<std::string> PointingAtMp3(const std::string& bytes, const PlaylistLayout& layout,
                                             const ByteSpan& entry, const std::wstring& folder) {
        const std::string_view written = std::string_view(bytes).substr(entry.offset, entry.length);
        const std::optional<std::wstring> wma = WmaNamedByEntry(
            EntryText(written, layout.encoding, IsXmlPlaylist(layout.format), ansi_), folder,
            layout.relativeFromFolder);
        if (!wma) return std::nullopt;
        // The entry's WMA enters here, made whole against the playlist's folder.
        const FilePath given = PathGiven(*wma);
        // The cache goes by the file system's key of the whole path, so that entries which spell
        // the same WMA differently can share one look.
        const std::wstring key = FileSystemKey(given.Shown());
        auto known = converted_.find(key);
        if (known == converted_.end()) known = converted_.emplace(key, HasVelmorasMp3(given)).first;
        // Only the yes or no is cached. The new text is made from this entry's own bytes each
        // time, since two playlists may write the same WMA in different ways.
        return known->second ? EntryPointingAtMp3(written) : std::nullopt;
    }

    // A reference, not a copy: the caller's function must outlive the follower.
    const std::function<bool()>& mayGoOn_;
    bool stopped_ = false;
    AnsiCodePage ansi_;
    std::map<std::wstring, bool> converted_;
    LeftoverSweep sweep_;
};

}  // namespace

// The result can be shorter than the input: files of no playlist format and twins add nothing, and
// after a stop the outcomes reached so far are returned.
std::vector<PlaylistOutcome> MakeMp3Playlists(const std::vector<std::wstring>& playlists,
                                              const std::function<bool()>& mayGoOn) {
    std::vector<PlaylistOutcome> outcomes;
    PlaylistFollower follower(mayGoOn);
    for (const std::wstring& playlist : playlists) {
        const std::optional<PlaylistFormat> format = PlaylistFormatOf(playlist);
        if (!format) continue;
        if (!mayGoOn()) break;
        if (auto outcome = follower.Follow(playlist, *format))
            outcomes.push_back(std::move(*outcome));
        if (follower.Stopped()) break;
    }
    return outcomes;
}
