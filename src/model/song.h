#pragma once

#include <QList>
#include <QPair>
#include <QString>
#include <QVariant>
#include <QVariantMap>

#include <optional>

namespace model {

// The record of one chord chart. A null QString is an unset field (the platform's
// nil); an empty, non-null one is set and empty. The chart token string is plain in
// memory and scrambled (ZorviCoder) in the dictionary and coded forms.
struct Song {
    QString title;
    QString composer;                               // as stored, usually last name first
    QString composerLastName = QStringLiteral("");  // when known separately
    QString style;                                  // free style text of the chart
    QString keySignature;                           // "C" ... "B", minor with a trailing "-"
    QString timeSignature = QStringLiteral("");     // informational, set by the editor
    QString chordProgression;                       // the chart token string, plain
    QString transposition;  // target key while the song travels in a link or file
    QString playerTempo = QStringLiteral("0");     // decimal text, "0" = none
    QString playerStyle = QStringLiteral("");      // empty = none
    QString playerChoruses = QStringLiteral("0");  // decimal text, "0" = none
    qint64 lastUpdated = 0;                        // carried, never assigned

    // A copy as the program copies songs: with no title every field is unset (no
    // defaults); otherwise the five chart fields, composerLastName when not empty,
    // transposition when set, the player fields when meaningful, and lastUpdated;
    // timeSignature is not copied.
    static Song copiedFrom(const Song& source);

    // The dictionary form: "title", "composer", "style", "keySignature",
    // "chordProgression" (scrambled), "transposition", "playerTempo", "playerStyle",
    // "playerChoruses", each only when set.
    QVariantMap songDictionary() const;
    // Reads the dictionary form; missing keys leave their fields unset.
    static Song fromDictionary(const QVariantMap& dictionary);

    // The coded form of song files: every field under its own name in the stored order
    // ("title" ... "lastUpdated"); an unset field has an invalid QVariant (not written).
    QList<QPair<QString, QVariant>> codedFields() const;
    // Reads the coded form; nothing unless title, composer, style, key and progression
    // all came out set.
    static std::optional<Song> fromCodedFields(const QVariantMap& fields);

    // Equal title, composer, composerLastName, style, keySignature and chordProgression.
    bool isEqualToSong(const Song& other) const;

    QString titleWithArticleInTheFront() const;
    QString titleWithArticleInTheBack() const;
    QString flippedComposerNames() const;
    // Key value of keySignature (keys.h).
    int integerValueOfKeySignature() const;
    // The drawn height of the chart in design units (chart_geometry.h).
    double visualHeight() const;

    // Diagnostic block "(SONG: ...)".
    QString description() const;

    // "Girl From Ipanema, The" -> "The Girl From Ipanema"; ", A" -> "A ...".
    static QString titleWithArticleInTheFront(const QString& title);
    // "The Girl From Ipanema" -> "Girl From Ipanema, The"; "A" is never moved.
    static QString titleWithArticleInTheBack(const QString& title);
    // "Evans Bill" <-> "Bill Evans" for exactly two blank-separated parts.
    static QString flippedComposerNames(const QString& composer);
    // The fourteen characters that end a chord symbol: " /,)(<|[]{}YZp".
    static bool isBarLineSpaceOrEdgeSymbol(QChar c);
    // "A" to "G" and "W" (the invisible root).
    static bool isChordRoot(QChar c);
};

// Inline: the parser asks it of every character outside a chord.
inline bool Song::isChordRoot(QChar c) {
    return (c >= u'A' && c <= u'G') || c == u'W';
}

}  // namespace model
