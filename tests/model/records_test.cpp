/*
 * Checks the plain records of the model: Song with its two stored forms, its copy and its
 * equality, then Chord and Measure. Most Song tests start from fullSong(), change a few fields,
 * send the song through a conversion and compare the result with isEqualToSong. Since that
 * comparison skips some fields, those are checked one by one beside it. The difference between a
 * null and an empty string matters throughout, and because a QString compares equal to u"" in both
 * states, the tests ask isNull() where it counts.
 */
#include <gtest/gtest.h>

#include "model/chord.h"
#include "model/measure.h"
#include "model/song.h"
#include "model/zorvi_coder.h"

namespace model {
namespace {

// Fills five text fields and leaves the others at their defaults, so that a test shows by its own
// assignments which further fields it is about.
Song fullSong() {
    Song song;
    song.title = QStringLiteral("Blue Bossa");
    song.composer = QStringLiteral("Dorham Kenny");
    song.style = QStringLiteral("Bossa Nova");
    song.keySignature = QStringLiteral("C-");
    song.chordProgression = QStringLiteral("*A[T44C-7 |F-7 |D-7b5 |G7b9 Z");
    return song;
}

TEST(Song, Defaults) {
    const Song song;
    EXPECT_TRUE(song.title.isNull());
    EXPECT_EQ(song.composerLastName, u"");
    // The comparison above would also pass for a null string; this line is what proves the default
    // is empty but not null.
    EXPECT_FALSE(song.composerLastName.isNull());
    EXPECT_EQ(song.playerTempo, u"0");
    EXPECT_EQ(song.playerChoruses, u"0");
    EXPECT_TRUE(song.transposition.isNull());
}

TEST(Song, DictionaryForm) {
    Song song = fullSong();
    song.playerTempo = QStringLiteral("140");
    song.transposition = QStringLiteral("D-");
    const QVariantMap map = song.songDictionary();
    // The dictionary holds the progression in its scrambled form, and fromDictionary has to undo
    // that for the comparison below to succeed.
    EXPECT_EQ(map.value(QStringLiteral("chordProgression")).toString(),
              ZorviCoder::nascondi(song.chordProgression));
    EXPECT_FALSE(map.contains(QStringLiteral("composerLastName")));
    EXPECT_FALSE(map.contains(QStringLiteral("timeSignature")));
    const Song back = Song::fromDictionary(map);
    EXPECT_TRUE(back.isEqualToSong(song));
    // Tempo and transposition have no part in isEqualToSong, so the equality above says nothing
    // about them.
    EXPECT_EQ(back.playerTempo, u"140");
    EXPECT_EQ(back.transposition, u"D-");

    // "0", empty or missing player values keep the defaults.
    for (const char* tempo : {"0", "", "abc"}) {
        // Each round starts from a fresh copy of the full map, so only the tempo and the last name
        // differ from a good record.
        QVariantMap m = map;
        m.insert(QStringLiteral("playerTempo"), QString::fromUtf8(tempo));
        m.insert(QStringLiteral("composerLastName"), QString());
        const Song read = Song::fromDictionary(m);
        EXPECT_EQ(read.playerTempo, u"0") << tempo;
        EXPECT_EQ(read.composerLastName, u"");
    }
    const Song sparse = Song::fromDictionary({{QStringLiteral("title"), QStringLiteral("T")}});
    EXPECT_TRUE(sparse.composer.isNull());
    EXPECT_TRUE(sparse.chordProgression.isNull());
}

TEST(Song, CodedForm) {
    Song song = fullSong();
    song.timeSignature = QStringLiteral("44");
    song.lastUpdated = 12;
    const auto fields = song.codedFields();
    QStringList keys;
    QVariantMap map;
    for (const auto& [key, value] : fields) {
        keys.append(key);
        // Fields without a valid value stay out of the map, while their keys still count in the
        // order check below.
        if (value.isValid()) {
            map.insert(key, value);
        }
    }
    // Both the set of keys and their order are fixed: a field that is added, dropped or moved
    // fails here.
    EXPECT_EQ(keys.join(u','),
              u"title,composer,composerLastName,style,keySignature,timeSignature,"
              u"chordProgression,transposition,playerTempo,playerStyle,playerChoruses,"
              u"lastUpdated");
    const auto back = Song::fromCodedFields(map);
    ASSERT_TRUE(back.has_value());
    EXPECT_TRUE(back->isEqualToSong(song));
    // The song went in with "44" and comes back without it, yet counts as equal: the time
    // signature is neither restored nor compared.
    EXPECT_EQ(back->timeSignature, u"");
    EXPECT_EQ(back->lastUpdated, 12);
    // Losing the style key alone makes the whole record unreadable; the result is then empty
    // instead of a partly filled song.
    map.remove(QStringLiteral("style"));
    EXPECT_FALSE(Song::fromCodedFields(map).has_value());
}

TEST(Song, CopyAndEquality) {
    Song song = fullSong();
    song.timeSignature = QStringLiteral("34");
    song.playerStyle = QStringLiteral("Jazz-Latin");
    const Song copy = Song::copiedFrom(song);
    EXPECT_TRUE(copy.isEqualToSong(song));
    // A copy drops the time signature but keeps the player style.
    EXPECT_EQ(copy.timeSignature, u"");
    EXPECT_EQ(copy.playerStyle, u"Jazz-Latin");
    Song other = song;
    other.transposition = QStringLiteral("D");
    other.playerTempo = QStringLiteral("99");
    // Another transposition and tempo leave two songs equal, while the last name set below makes
    // them differ.
    EXPECT_TRUE(other.isEqualToSong(song));
    other.composerLastName = QStringLiteral("Dorham");
    EXPECT_FALSE(other.isEqualToSong(song));
    // A song without a title does not copy to a default Song: tempo and last name come back null,
    // where the defaults are "0" and "".
    Song untitled;
    const Song none = Song::copiedFrom(untitled);
    EXPECT_TRUE(none.playerTempo.isNull());
    EXPECT_TRUE(none.composerLastName.isNull());
}

TEST(Song, TitlesAndComposers) {
    struct Case {
        const char* in;
        const char* front;
        const char* back;
    };
    // Both "The" and "A" move to the front, but only "The" moves to the back, so "A Foggy Day"
    // stays. "The " has nothing after the article and is left alone in both directions.
    const Case cases[] = {
        {"Girl From Ipanema, The", "The Girl From Ipanema", "Girl From Ipanema, The"},
        {"Night In Tunisia, A", "A Night In Tunisia", "Night In Tunisia, A"},
        {", The", "The ", ", The"},
        {"Go", "Go", "Go"},
        {"B, A", "A B", "B, A"},
        {"The Days Of Wine", "The Days Of Wine", "Days Of Wine, The"},
        {"The ", "The ", "The "},
        {"A Foggy Day", "A Foggy Day", "A Foggy Day"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.in);
        EXPECT_EQ(Song::titleWithArticleInTheFront(QString::fromUtf8(c.in)).toStdString(), c.front);
        EXPECT_EQ(Song::titleWithArticleInTheBack(QString::fromUtf8(c.in)).toStdString(), c.back);
    }
    // Names are swapped only when exactly two words stand with one space between them; a third
    // word or a double space leaves the text as it was.
    const char* composers[][2] = {{"Evans Bill", "Bill Evans"},
                                  {"Monk", "Monk"},
                                  {"Van Heusen Jimmy", "Van Heusen Jimmy"},
                                  {"Evans  Bill", "Evans  Bill"},
                                  {"", ""}};
    for (const auto& c : composers) {
        EXPECT_EQ(Song::flippedComposerNames(QString::fromUtf8(c[0])).toStdString(), c[1]);
    }
}

TEST(Song, ChordSymbolCharacters) {
    const QString edges = QStringLiteral(" /,)(<|[]{}YZp");
    // The whole ASCII range is tried, so a character too many in either set fails as surely as a
    // missing one, and the message gives its code.
    for (ushort u = 0; u < 128; ++u) {
        const QChar c(u);
        EXPECT_EQ(Song::isBarLineSpaceOrEdgeSymbol(c), edges.contains(c)) << u;
        EXPECT_EQ(Song::isChordRoot(c), QStringLiteral("ABCDEFGW").contains(c)) << u;
    }
}

TEST(Chord, CopyEqualityAndNames) {
    // a and b differ only in the bass note, the one thing isEqualToChordIgnoreInversion must
    // overlook.
    const Chord a{QStringLiteral("C"), QStringLiteral("-7"), QStringLiteral("Bb"), 3};
    const Chord b{QStringLiteral("C"), QStringLiteral("-7"), QStringLiteral("G"), 3};
    const Chord plain{QStringLiteral("C"), QStringLiteral("-7"), QString(), 1};
    EXPECT_EQ(a.description(), u"C-7/Bb");
    EXPECT_EQ(plain.description(), u"C-7");
    EXPECT_EQ(a.descriptionNoInversion(), u"C-7");
    EXPECT_FALSE(a.isEqualToChord(b));
    EXPECT_TRUE(a.isEqualToChordIgnoreInversion(b));
    const Chord copy = a;
    EXPECT_EQ(copy.cells, 3);
}

TEST(Measure, CopyKeepsUnsetFields) {
    Measure bar;
    bar.kind = QStringLiteral("first");
    const Measure copy = bar;
    // An unset text must stay null in the copy and not turn into an empty string.
    EXPECT_TRUE(copy.text.isNull());
    EXPECT_EQ(copy.barLine, u"");
    EXPECT_TRUE(copy.markedChordProgression.isEmpty());
    EXPECT_TRUE(bar.description().startsWith(QStringLiteral("(BAR:")));
}

}  // namespace
}  // namespace model
