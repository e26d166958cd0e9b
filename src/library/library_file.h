#pragma once

#include <QByteArray>
#include <QHash>
#include <QString>
#include <QStringList>
#include <QVariant>
#include <QVariantMap>

#include <functional>

#include "foundation/result.h"
#include "model/song.h"

// The library file's format, "UserSongs.plist": an XML property list whose root is a
// list of song records, each a dictionary of texts ("title", "composer", "style",
// "keySignature" and the scrambled "chordProgression"). Both directions go in one pass
// between the bytes and the songs, with no tree of values in between.
namespace library::library_file {

// One record as the file holds it.
struct Record {
    // A record that is no dictionary (it cannot be a song): the value, as read.
    QVariant other;
    bool isDictionary = true;
    // The five texts as stored (the chart still scrambled); null when absent.
    QString title;
    QString composer;
    QString style;
    QString keySignature;
    QString chordProgression;
    // Any further entry (the dictionary form's other keys, or one of the five that
    // holds no text), read as Song::fromDictionary reads it.
    QVariantMap extras;

    // The song Song::fromDictionary makes of the record's dictionary.
    model::Song song() const;
    // The record as the file held it (to keep a copy of one the load refuses).
    QVariant stored() const;
};

// Called for every record in file order; false stops the read there.
using RecordSink = std::function<bool(Record&&)>;

// Whether the charts are read. A reading command that shows no chart (a list of
// titles) leaves them unread: a record's chart is then null, and its song must never
// be written back.
enum class Charts { Read, Skipped };

// Reads the file's records. Fails with "error.library.unreadable" (the reader's reason
// as detail) for bytes that are no property list or whose root is not a list; the sink
// may then have seen some records, which the caller throws away. True when the read
// went to the end, false when the sink stopped it.
foundation::Result<bool> decode(const QByteArray& bytes, const RecordSink& sink,
                                Charts charts = Charts::Read);
// Every record of the file.
foundation::Result<QList<Record>> decodeAll(const QByteArray& bytes, Charts charts = Charts::Read);

// The file for `titles` in that order: one record per title, each text only when set,
// the chart scrambled; titles without a song or with an empty title are left out.
// Fails with "error.plist.unsupported" for text XML cannot hold (U+0000 and the other
// control characters but tab, line feed and carriage return, U+FFFE, U+FFFF): such a
// file would not be read again.
foundation::Result<QByteArray> encode(const QHash<QString, model::Song>& songs,
                                      const QStringList& titles);

}  // namespace library::library_file
