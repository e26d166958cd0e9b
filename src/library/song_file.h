#pragma once

#include <QByteArray>
#include <QList>
#include <QString>

#include <optional>

#include "library/input_limits.h"
#include "library/library_data.h"
#include "library/song_link_import.h"
#include "model/song.h"

// Song files (".zvb"): a keyed archive of {"songDict": title -> song, "playlist":
// titles in order}, or of a single song. The file name without ".zvb" names the
// playlist a file of several songs makes.
namespace library::song_file {

inline constexpr QLatin1StringView kExtension{".zvb"};
// The class name song objects are archived under.
inline constexpr QLatin1StringView kSongClassName{"Song"};

struct FileImport {
    song_link::ImportResultCount result = 0;
    // The import added songs or a playlist: the file has been used up.
    bool consumed = false;
    // Songs of the file that were read but refused, by their place in "playlist".
    input::RefusedRecords refused;
};

// What a song file's archive holds, read without the library: the songs the library
// can store, in playlist order (titles without a usable song left out), and those it
// cannot, by their place.
struct ArchiveContent {
    bool singleSong = false;
    QList<model::Song> songs;
    QList<qsizetype> positions;  // of each song among the entries of "playlist", from 1
    qsizetype listedCount = 0;   // entries of "playlist"
    input::RefusedRecords refused;
};

// Reads an archive (the long part of an import, so it needs no hold on the library).
// None, with the log line "Unable to read archive. Exception %@" for an archive that
// does not decode, for a root of the wrong kind, or a "playlist" and "songDict" of
// different sizes.
std::optional<ArchiveContent> readSongArchive(const QByteArray& bytes);
// Adds what readSongArchive read to the library, as importSongArchive does.
FileImport importArchiveContent(LibraryData& data, const ArchiveContent& content,
                                const QString& fileName);

// Imports the archive `bytes` of a file named `fileName` (the playlist name comes
// from it). An archive that does not decode, a root of the wrong kind, a "playlist"
// and "songDict" of different sizes, or no usable song give 0 and change nothing.
// Songs the library's load would drop (a field past its limit) or whose texts it cannot
// store (input::textRefusal) are skipped and listed, and only keys 0..11 are taken. The indexes are
// sorted after a successful import.
FileImport importSongArchive(LibraryData& data, const QByteArray& bytes, const QString& fileName);

// The archive of one song with its key and player settings in `playlist` (empty: the
// main library).
std::optional<QByteArray> dataForSong(const LibraryData& data, const model::Song& song,
                                      const QString& playlist);
// The archive of a playlist, or of every library song (trashed ones too) when
// `playlist` is none; none when a listed title has no song or the playlist is unknown.
std::optional<QByteArray> dataForPlaylist(const LibraryData& data,
                                          const std::optional<QString>& playlist);

// The playlist name of a file: its name without folder, every ".zvb" removed, then
// defaulted and cut as a link's name is.
QString playlistNameOfFile(const QString& fileName);

}  // namespace library::song_file
