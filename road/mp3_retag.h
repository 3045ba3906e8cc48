#pragma once

// Velmora's own MP3 given its WMA's tag anew when only the WMA's header
// changed since (a rating, a retag in a media player): its audio is kept as
// it is, nothing is converted. As with a conversion, the MP3 is never
// written in place: a file of ours gets the old MP3's audio and the new tag,
// and one rename puts it over the old MP3 (output_file.h).

#include <string>

#include "file_path.h"
#include "folder_covers.h"
#include "listed_wma.h"

// Raises ConversionRequestError, with nothing of the user's changed, when
// the MP3 cannot be replaced (output_file.h says when), and ConverterRunError
// when the new MP3 cannot be made or put in place, the old one as it was.
// listed: what the listing of the WMA's folder showed, if it was found so.
void RetagMp3(const FilePath& wmaPath, FolderCovers& covers, const ListedWma* listed = nullptr);
