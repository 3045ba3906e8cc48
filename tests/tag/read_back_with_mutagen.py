# Reads a WMA and the MP3 Velmora tagged from it with mutagen (Debian's
# python3-mutagen), a reader of both formats of its own, and checks that each
# attribute's values, in the order mutagen lists them (the Content
# Description's, the Extended Content Description's, the Metadata object's,
# then the Metadata Library's, as a media player shows them), are the text of
# the MP3's frame joined with "; ", under the frame and TXXX description
# other tools read.
#   read_back_with_mutagen.py <wma> <mp3>
import sys

from mutagen.asf import ASF
from mutagen.id3 import ID3

# Attribute: the frame, as mutagen keys it.
FRAMES = {
    'Title': 'TIT2',
    'Author': 'TPE1',
    'Copyright': 'TCOP',
    'WM/AlbumTitle': 'TALB',
    'WM/AlbumArtist': 'TPE2',
    'WM/TrackNumber': 'TRCK',
    'WM/PartOfSet': 'TPOS',
    'WM/Genre': 'TCON',
    'WM/Composer': 'TCOM',
    'WM/Writer': 'TEXT',
    'WM/Conductor': 'TPE3',
    'WM/ModifiedBy': 'TPE4',
    'WM/Publisher': 'TPUB',
    'WM/ISRC': 'TSRC',
    'WM/SubTitle': 'TIT3',
    'WM/ContentGroupDescription': 'TIT1',
    'WM/BeatsPerMinute': 'TBPM',
    'WM/EncodedBy': 'TENC',
    'WM/Language': 'TLAN',
    'WM/Media': 'TMED',
    'WM/InitialKey': 'TKEY',
    'WM/OriginalReleaseYear': 'TORY',
    'WM/OriginalAlbumTitle': 'TOAL',
    'WM/OriginalArtist': 'TOPE',
    'WM/OriginalLyricist': 'TOLY',
    'WM/OriginalFilename': 'TOFN',
    'WM/RadioStationName': 'TRSN',
    'WM/RadioStationOwner': 'TRSO',
    'WM/PlaylistDelay': 'TDLY',
    'WM/AlbumSortOrder': 'TSOA',
    'WM/ArtistSortOrder': 'TSOP',
    'WM/TitleSortOrder': 'TSOT',
    'WM/AlbumArtistSortOrder': 'TSO2',
    'WM/Mood': 'TXXX:MOOD',
    'WM/SetSubTitle': 'TXXX:DISCSUBTITLE',
    'WM/CatalogNo': 'TXXX:CATALOGNUMBER',
    'WM/Barcode': 'TXXX:BARCODE',
    'WM/Script': 'TXXX:SCRIPT',
    'WM/ARTISTS': 'TXXX:ARTISTS',
    'ASIN': 'TXXX:ASIN',
    'MusicBrainz/Artist Id': 'TXXX:MusicBrainz Artist Id',
    'MusicBrainz/Album Id': 'TXXX:MusicBrainz Album Id',
    'MusicBrainz/Album Artist Id': 'TXXX:MusicBrainz Album Artist Id',
    'MusicBrainz/Release Group Id': 'TXXX:MusicBrainz Release Group Id',
    'MusicBrainz/Release Track Id': 'TXXX:MusicBrainz Release Track Id',
    'MusicBrainz/Work Id': 'TXXX:MusicBrainz Work Id',
    'MusicBrainz/Album Type': 'TXXX:MusicBrainz Album Type',
    'MusicBrainz/Album Status': 'TXXX:MusicBrainz Album Status',
    'MusicBrainz/Album Release Country': 'TXXX:MusicBrainz Album Release Country',
    'MusicBrainz/Disc Id': 'TXXX:MusicBrainz Disc Id',
    'MusicIP/PUID': 'TXXX:MusicIP PUID',
    'Acoustid/Id': 'TXXX:Acoustid Id',
    'Acoustid/Fingerprint': 'TXXX:Acoustid Fingerprint',
}

wma = ASF(sys.argv[1]).tags
# The ID3v2.3 frames as written, not made into ID3v2.4's.
mp3 = ID3(sys.argv[2], translate=False)
faults = []


# The values that say something, each once, as Velmora joins them.
def values(*names):
    kept = []
    for name in names:
        for value in wma.get(name, []):
            if str(value) and str(value) not in kept:
                kept.append(str(value))
    return kept


def expect(what, found, wanted):
    if found != wanted:
        faults.append(f'{what}: {found!r}, not {wanted!r}')


for attribute, frame in FRAMES.items():
    wanted = values(attribute)
    if not wanted:
        faults.append(f'the WMA has no {attribute}')
        continue
    found = mp3.get(frame)
    expect(f'{attribute} as {frame}', '; '.join(found.text) if found else None, '; '.join(wanted))

comments = [frame.text for frame in mp3.getall('COMM')]
expect('Description and WM/Comments as COMM', comments, [['; '.join(values('Description', 'WM/Comments'))]])
expect('WM/AuthorURL as WOAR', [frame.url for frame in mp3.getall('WOAR')], values('WM/AuthorURL'))
track_id = mp3.get('UFID:http://musicbrainz.org')
expect('MusicBrainz/Track Id as UFID', track_id.data.decode() if track_id else None,
       '; '.join(values('MusicBrainz/Track Id')))

if faults:
    print('mutagen reads the MP3 otherwise than the WMA:')
    for fault in faults:
        print('  ' + fault)
    sys.exit(1)
print(f'mutagen reads {len(FRAMES) + 3} attributes of the WMA as the MP3\'s frames, in the same order')
