#pragma once

#include <QByteArray>
#include <QList>
#include <QString>
#include <QStringView>

#include <optional>

#include "foundation/result.h"
#include "model/song.h"

// What every importer takes in: texts without control characters, inputs of bounded
// size, and files that are regular files. Each bound sits well above what the program
// itself writes for a large library, and well below what would stall it.
namespace library::input {

// A link's text in UTF-16 units: a 10,000-song playlist link is about 7 million.
inline constexpr qsizetype kMaxLinkLength = qsizetype(16) << 20;
// A song-link page: the backup page of a 10,000-song library with its playlists is
// about twice its whole-library link.
inline constexpr qint64 kMaxPageBytes = qint64(32) << 20;
// A song file: the keyed archive of a 10,000-song playlist is about 8 MB.
inline constexpr qint64 kMaxSongFileBytes = qint64(32) << 20;
// A chart in UTF-16 units: about 6,000 bars, far past any song (the editor's longest
// charts are a few hundred bars).
inline constexpr qsizetype kMaxChartLength = 65536;

// Whether `text` holds U+0000 to U+001F. No title, name, style, key, playlist name or
// chart has one: the chart grammar reads none, and the stored property lists cannot
// hold U+0000 at all.
bool holdsControlCharacter(QStringView text);

// Why an import refused a song it could read. Imports report these with the record's
// place, so that no record is left out without a word.
struct Refusal {
    enum class Reason {
        Character,  // a field holds a character the library cannot store
        TooLong,    // a field is longer than `limit` UTF-16 units
        Empty,      // a field the library needs is empty
        Cut,        // the whole link was cut short: none of its records was read
    };
    Reason reason = Reason::Character;
    QString field;      // as messages name it: "title", "composer", "chart", ...
    QString character;  // for Character: "U+FFFE"
    qsizetype limit = 0;
};

// What keeps an incoming song out of the library as the text rule has it: a field that
// is not field text (model/field_text.h: no control character, nothing the XML files
// cannot hold) in any of its texts, the player fields included, or a chart past
// kMaxChartLength. None for a song that may enter.
std::optional<Refusal> textRefusal(const model::Song& song);
// The same as a yes or no.
bool isCleanSong(const model::Song& song);

// One refused record of an import: its place (from 1) in the link or the file, and for
// a page the place of its link among the page's song links.
struct RefusedRecord {
    qsizetype link = 0;  // 0: not from a page
    qsizetype position = 0;
    Refusal refusal;
};
using RefusedRecords = QList<RefusedRecord>;
// The English message of one, as the command line and the window show it.
QString refusalMessage(const RefusedRecord& record);
// The refused records as an alert shows them, in the words `zorvi import` prints: how
// many, then one line each; past the first `named`, the rest are counted, so that a page
// of thousands of bad links does not make an alert taller than any screen. Empty when
// nothing was refused.
QString refusedRecordsText(const RefusedRecords& refused, qsizetype named = 10);

// Reads a file given as input, opened by the guarded open (foundation/guarded_open.h).
// A path that is no regular file (a FIFO, a device, a folder, a socket) fails with
// "IMPORT_NOT_A_REGULAR_FILE" unread; one larger than `maxBytes` with
// "IMPORT_FILE_TOO_LARGE" (the read stops past the bound, so a file that grows while
// read ends too); a missing or unreadable one, or one reached through a link someone
// else could have put there, with "IMPORT_UNREADABLE_FILE". The detail names the path.
foundation::Result<QByteArray> readInputFile(const QString& path, qint64 maxBytes);
// The checks of readInputFile that need no reading.
foundation::Status checkInputFile(const QString& path, qint64 maxBytes);

}  // namespace library::input
