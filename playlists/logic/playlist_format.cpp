/*
 * Tells a playlist's format from its extension, and converts between a playlist's name and its
 * twin's. Both conversions cut the name at its extension and use the same suffix, so that one
 * undoes the other; neither checks that the extension is a playlist's.
 */
#include "playlist_format.h"

#include <algorithm>

#include "path_text.h"
#include "text_affixes.h"

namespace {

// Twins already on disk are recognised by this text, so changing it makes PlaylistNameOfTwin
// return none for them.
constexpr std::wstring_view kTwinSuffix = L" (MP3)";

}  // namespace

std::optional<PlaylistFormat> PlaylistFormatOf(std::wstring_view path) {
    const struct {
        const wchar_t* extension;
        PlaylistFormat format;
    } kFormats[] = {{L".wpl", PlaylistFormat::Wpl},
                    {L".zpl", PlaylistFormat::Zpl},
                    {L".asx", PlaylistFormat::Asx},
                    {L".m3u", PlaylistFormat::M3u},
                    {L".m3u8", PlaylistFormat::M3u8}};
    for (const auto& known : kFormats) {
        if (HasExtension(path, known.extension)) return known.format;
    }
    return std::nullopt;
}

bool IsXmlPlaylist(PlaylistFormat format) {
    return format == PlaylistFormat::Wpl || format == PlaylistFormat::Zpl ||
           format == PlaylistFormat::Asx;
}

std::wstring TwinNameOf(std::wstring_view playlistName) {
    // Capped at the name's length, as substr throws for a start beyond it.
    const size_t extension = std::min(ExtensionStart(playlistName), playlistName.size());
    return std::wstring(playlistName.substr(0, extension)) + std::wstring(kTwinSuffix) +
           std::wstring(playlistName.substr(extension));
}

std::optional<std::wstring> PlaylistNameOfTwin(std::wstring_view name) {
    const size_t extension = std::min(ExtensionStart(name), name.size());
    const std::wstring_view stem = name.substr(0, extension);
    // A stem that is the suffix alone is refused too, since it would leave no name before the
    // extension.
    if (stem.size() <= kTwinSuffix.size() || !EndsWith(stem, kTwinSuffix)) return std::nullopt;
    return std::wstring(stem.substr(0, stem.size() - kTwinSuffix.size())) +
           std::wstring(name.substr(extension));
}
