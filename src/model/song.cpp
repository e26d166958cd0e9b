/*
 * Moves a song between its memory form and two stored forms, copies it, and reworks titles and
 * composer names. Both stored forms are read along one path: fromCodedFields() calls
 * fromDictionary(), which calls readPlayerFields(), and then refuses a record lacking a required
 * field. The chord progression goes out through ZorviCoder::nascondi() and comes in through
 * ZorviCoder::sbroglia(). A null QString means unset and an empty one means set, so a helper that
 * blurs the two changes which keys are written and which records are accepted.
 */
#include "model/song.h"

#include "model/detail/chart_characters.h"
#include "model/keys.h"
#include "model/platform_text.h"
#include "model/zorvi_coder.h"

namespace model {
namespace {

// A text that is set, even when it is empty.
QString setText(const QString& text) {
    return text.isNull() ? QStringLiteral("") : text;
}

// The presence of the key alone decides whether the field is set: a value that gives a null string
// still comes back as a non-null empty one.
QString textOf(const QVariantMap& map, const QString& key) {
    const auto it = map.constFind(key);
    return it == map.constEnd() ? QString() : setText(it->toString());
}

void insertWhenSet(QVariantMap& map, const QString& key, const QString& value) {
    if (!value.isNull()) {
        map.insert(key, value);
    }
}

QVariant variantWhenSet(const QString& value) {
    return value.isNull() ? QVariant() : QVariant(value);
}

// The optional fields shared by the dictionary and the coded form.
void readPlayerFields(Song& song, const QVariantMap& map) {
    // Each field is replaced only by a usable value, so the defaults of a new Song survive
    // missing, empty or zero entries. Numbers are checked with integerValue() but stored as the
    // original text: "120 bpm" passes as 120 and stays "120 bpm".
    const QString lastName = textOf(map, QStringLiteral("composerLastName"));
    if (!lastName.isEmpty()) {
        song.composerLastName = lastName;
    }
    const QString style = textOf(map, QStringLiteral("playerStyle"));
    if (!style.isEmpty()) {
        song.playerStyle = style;
    }
    const QString tempo = textOf(map, QStringLiteral("playerTempo"));
    if (integerValue(tempo) > 0) {
        song.playerTempo = tempo;
    }
    const QString choruses = textOf(map, QStringLiteral("playerChoruses"));
    if (integerValue(choruses) > 0) {
        song.playerChoruses = choruses;
    }
    const qint64 updated = integerValue(textOf(map, QStringLiteral("lastUpdated")));
    if (updated > 0) {
        song.lastUpdated = updated;
    }
}

}  // namespace

Song Song::copiedFrom(const Song& source) {
    // An empty title counts as no title, just like a null one. The five fields below have non-null
    // defaults and must be cleared by hand; the other texts of a new Song are already null.
    if (source.title.isEmpty()) {
        Song unset;
        unset.composerLastName = QString();
        unset.timeSignature = QString();
        unset.playerTempo = QString();
        unset.playerStyle = QString();
        unset.playerChoruses = QString();
        return unset;
    }
    Song copy;
    copy.title = source.title;
    copy.composer = source.composer;
    copy.style = source.style;
    copy.keySignature = source.keySignature;
    copy.chordProgression = source.chordProgression;
    if (!source.composerLastName.isEmpty()) {
        copy.composerLastName = source.composerLastName;
    }
    copy.transposition = source.transposition;
    // A tempo or chorus count that is zero, negative or not a number is dropped, leaving the
    // default "0" in the copy.
    if (integerValue(source.playerTempo) > 0) {
        copy.playerTempo = source.playerTempo;
    }
    if (integerValue(source.playerChoruses) > 0) {
        copy.playerChoruses = source.playerChoruses;
    }
    if (!source.playerStyle.isEmpty()) {
        copy.playerStyle = source.playerStyle;
    }
    copy.lastUpdated = source.lastUpdated > 0 ? source.lastUpdated : 0;
    return copy;
}

QVariantMap Song::songDictionary() const {
    QVariantMap map;
    insertWhenSet(map, QStringLiteral("title"), title);
    insertWhenSet(map, QStringLiteral("composer"), composer);
    insertWhenSet(map, QStringLiteral("style"), style);
    insertWhenSet(map, QStringLiteral("keySignature"), keySignature);
    // Tested before scrambling, so an unset progression adds no key and the coder is not called
    // for it.
    if (!chordProgression.isNull()) {
        map.insert(QStringLiteral("chordProgression"), ZorviCoder::nascondi(chordProgression));
    }
    insertWhenSet(map, QStringLiteral("transposition"), transposition);
    insertWhenSet(map, QStringLiteral("playerTempo"), playerTempo);
    insertWhenSet(map, QStringLiteral("playerStyle"), playerStyle);
    insertWhenSet(map, QStringLiteral("playerChoruses"), playerChoruses);
    return map;
}

Song Song::fromDictionary(const QVariantMap& dictionary) {
    Song song;
    song.title = textOf(dictionary, QStringLiteral("title"));
    song.composer = textOf(dictionary, QStringLiteral("composer"));
    song.style = textOf(dictionary, QStringLiteral("style"));
    song.keySignature = textOf(dictionary, QStringLiteral("keySignature"));
    const QString stored = textOf(dictionary, QStringLiteral("chordProgression"));
    // A missing progression stays null instead of going through the coder; fromCodedFields()
    // relies on that to notice it.
    song.chordProgression = stored.isNull() ? QString() : ZorviCoder::sbroglia(stored);
    song.transposition = textOf(dictionary, QStringLiteral("transposition"));
    readPlayerFields(song, dictionary);
    return song;
}

QList<QPair<QString, QVariant>> Song::codedFields() const {
    const QVariant progression =
        chordProgression.isNull() ? QVariant() : QVariant(ZorviCoder::nascondi(chordProgression));
    // A list, not a QVariantMap, because the map would sort the fields by key and lose the stored
    // order. lastUpdated has a valid value even when it is 0.
    return {
        {QStringLiteral("title"), variantWhenSet(title)},
        {QStringLiteral("composer"), variantWhenSet(composer)},
        {QStringLiteral("composerLastName"), variantWhenSet(composerLastName)},
        {QStringLiteral("style"), variantWhenSet(style)},
        {QStringLiteral("keySignature"), variantWhenSet(keySignature)},
        {QStringLiteral("timeSignature"), variantWhenSet(timeSignature)},
        {QStringLiteral("chordProgression"), progression},
        {QStringLiteral("transposition"), variantWhenSet(transposition)},
        {QStringLiteral("playerTempo"), variantWhenSet(playerTempo)},
        {QStringLiteral("playerStyle"), variantWhenSet(playerStyle)},
        {QStringLiteral("playerChoruses"), variantWhenSet(playerChoruses)},
        {QStringLiteral("lastUpdated"), QVariant(lastUpdated)},
    };
}

std::optional<Song> Song::fromCodedFields(const QVariantMap& fields) {
    Song song = fromDictionary(fields);
    // Only null fields are refused, so a record with an empty but present composer is accepted.
    if (song.title.isNull() || song.composer.isNull() || song.style.isNull() ||
        song.keySignature.isNull() || song.chordProgression.isNull()) {
        return std::nullopt;
    }
    return song;
}

// QString comparison treats null and empty as equal, so an unset field matches an empty one here.
// Transposition, time signature, player fields and lastUpdated may differ.
bool Song::isEqualToSong(const Song& other) const {
    return title == other.title && composer == other.composer &&
           composerLastName == other.composerLastName && style == other.style &&
           keySignature == other.keySignature && chordProgression == other.chordProgression;
}

QString Song::titleWithArticleInTheFront() const {
    return titleWithArticleInTheFront(title);
}

QString Song::titleWithArticleInTheBack() const {
    return titleWithArticleInTheBack(title);
}

QString Song::flippedComposerNames() const {
    return flippedComposerNames(composer);
}

int Song::integerValueOfKeySignature() const {
    // The model:: prefix is needed: without it the name would find this member, which takes no
    // argument, instead of the function in keys.h.
    return model::integerValueOfKeySignature(keySignature);
}

QString Song::description() const {
    return QStringLiteral(
               "(SONG:\n\tTitle:\t\t\t%1\n\tComposer:\t\t%2\n\tStyle:\t\t\t%3\n"
               "\tKey Signature:\t\t%4\n\tTime Signature:\t\t%5\n"
               "\tChord Progression:\t%6\n)")
        .arg(title, composer, style, keySignature, timeSignature, chordProgression);
}

QString Song::titleWithArticleInTheFront(const QString& title) {
    if (title.size() <= 2) {
        return title;
    }
    // The article is matched with its exact case, comma and blank. "Solo, A" has 7 characters,
    // keeps the first 4 and becomes "A Solo".
    if (title.endsWith(QLatin1String(", A"))) {
        return QStringLiteral("A ") + title.left(title.size() - 3);
    }
    if (title.size() <= 4) {
        return title;
    }
    if (title.endsWith(QLatin1String(", The"))) {
        return QStringLiteral("The ") + title.left(title.size() - 5);
    }
    return title;
}

QString Song::titleWithArticleInTheBack(const QString& title) {
    // The length test asks for at least one character after "The ", so a title that is only the
    // article and a blank is left alone.
    if (title.size() >= 5 && title.startsWith(QLatin1String("The "))) {
        return title.mid(4) + QStringLiteral(", The");
    }
    return title;
}

QString Song::flippedComposerNames(const QString& composer) {
    // split() keeps empty parts, so a double blank between two names gives three parts and the
    // text comes back unchanged, as does a name of one or three words.
    const QStringList parts = composer.split(u' ');
    if (parts.size() != 2) {
        return composer;
    }
    return parts.at(1) + u' ' + parts.at(0);
}

bool Song::isBarLineSpaceOrEdgeSymbol(QChar c) {
    return detail::isBarLineSpaceOrEdgeSymbol(c.unicode());
}

}  // namespace model
