#include <gtest/gtest.h>

#include <libxml/parser.h>
#include <libxml/xpath.h>

#include <QDir>
#include <QFile>
#include <QProcess>
#include <QStandardPaths>
#include <QTemporaryDir>

#include "library/musicxml.h"
#include "library/song_book.h"
#include "model/keys.h"

namespace library {
namespace {

model::Song songOf(const QString& chart, const QString& key = "C") {
    model::Song song;
    song.title = "Blues For Testing, The";
    song.composer = "Player Some";
    song.style = "Medium Swing";
    song.keySignature = key;
    song.chordProgression = chart;
    return song;
}

// An exported score, queried with XPath.
class Score {
public:
    explicit Score(const QByteArray& bytes)
        : m_doc(xmlReadMemory(bytes.constData(), static_cast<int>(bytes.size()), "score.xml",
                              "UTF-8", XML_PARSE_NONET)) {}
    ~Score() { xmlFreeDoc(m_doc); }
    Score(const Score&) = delete;
    Score& operator=(const Score&) = delete;

    // The text of every node the expression selects.
    QStringList values(const char* expression) const {
        QStringList found;
        xmlXPathContext* context = xmlXPathNewContext(m_doc);
        xmlXPathObject* result =
            xmlXPathEvalExpression(reinterpret_cast<const xmlChar*>(expression), context);
        if (result && result->type == XPATH_STRING) {
            found.append(QString::fromUtf8(reinterpret_cast<const char*>(result->stringval)));
        } else if (result && result->nodesetval) {
            for (int i = 0; i < result->nodesetval->nodeNr; ++i) {
                xmlChar* text = xmlNodeGetContent(result->nodesetval->nodeTab[i]);
                found.append(QString::fromUtf8(reinterpret_cast<const char*>(text)));
                xmlFree(text);
            }
        }
        xmlXPathFreeObject(result);
        xmlXPathFreeContext(context);
        return found;
    }
    QString value(const char* expression) const { return values(expression).value(0); }
    qsizetype count(const char* expression) const { return values(expression).size(); }

private:
    xmlDoc* m_doc;
};

QByteArray exported(const QString& chart, const QString& key = "C", int keyDifference = 0) {
    const auto bytes =
        musicxml::xmlDataFromSong(songOf(chart, key), keyDifference, {"1.0", QDate(2026, 12, 15)});
    EXPECT_TRUE(bytes.ok()) << (bytes.ok() ? "" : bytes.error().key.toStdString());
    return bytes.ok() ? *bytes : QByteArray();
}

TEST(MusicXml, KeysAndFifths) {
    struct Case {
        const char* key;
        std::optional<int> fifths;
    };
    const Case cases[] = {{"C", 0},   {"F#", 6},           {"C#", 7},         {"Cb", -7},
                          {"Bb", -2}, {"A-", 0},           {"A#-", 7},        {"Ab-", -7},
                          {"D-", -1}, {"H", std::nullopt}, {"", std::nullopt}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.key);
        EXPECT_EQ(model::fifthsForKeySignature(c.key), c.fifths);
    }
    const Score inF(exported("[T44F^7   Z", "F"));
    EXPECT_EQ(inF.value("//key/fifths"), "-1");
    EXPECT_EQ(inF.value("//key/mode"), "major");
    EXPECT_EQ(inF.value("//note/pitch/alter"), "-1");
    const Score inG(exported("[T44F^7   Z", "F", 2));
    EXPECT_EQ(inG.value("//key/fifths"), "1");
    EXPECT_EQ(inG.count("//note/pitch/alter"), 0);
    EXPECT_EQ(inG.value("//harmony/root/root-step"), "G");
    const Score minor(exported("[T44D-7   Z", "D-"));
    EXPECT_EQ(minor.value("//key/mode"), "minor");
    EXPECT_EQ(minor.value("//key/fifths"), "-1");
}

// Slash notes of the first measure: type, duration and a "." when dotted.
QStringList slashes(const Score& score) {
    QStringList notes;
    const QStringList types = score.values("//measure[1]/note/type");
    const QStringList durations = score.values("//measure[1]/note/duration");
    const qsizetype dots = score.count("//measure[1]/note/dot");
    for (qsizetype i = 0; i < types.size(); ++i) {
        notes.append(types.at(i) + ' ' + durations.value(i));
    }
    if (dots > 0) {
        notes.append(QString::number(dots) + " dotted");
    }
    return notes;
}

TEST(MusicXml, DurationsPerMeter) {
    struct Case {
        const char* chart;
        QStringList notes;
        const char* time;  // beats/beat-type
        int harmonies;
    };
    const Case cases[] = {
        {"[T44C^7   Z", {"whole 3072"}, "4/4", 1},
        {"[T44C^7 F7 Z", {"half 1536", "half 1536"}, "4/4", 2},
        {"[T44C^7 F7 G7 C7 Z",
         {"quarter 768", "quarter 768", "quarter 768", "quarter 768"},
         "4/4",
         4},
        {"[T34C^7  Z", {"half 2304", "1 dotted"}, "3/4", 1},
        {"[T78C^7   Z", {"half 1536", "quarter 1152", "1 dotted"}, "7/8", 1},
        // A note's type is its length: six beats a dotted whole, five a whole and a
        // quarter, seven a dotted whole and a quarter (a "whole" of five or seven beats made
        // readers take the bar for too long).
        {"[T12C^7   Z", {"whole 4608", "1 dotted"}, "12/8", 1},
        {"[T22C^7   Z", {"whole 3072"}, "2/2", 1},
        {"[T54C^7    Z", {"whole 3072", "quarter 768"}, "5/4", 1},
        {"[T74C^7    Z", {"whole 4608", "quarter 768", "1 dotted"}, "7/4", 1},
        {"[T32C^7   Z", {"whole 4608", "1 dotted"}, "3/2", 1},
        // Three chords in four beats: half-note triplets.
        {"[T44C^7 F7 G7 Z", {"half 1024", "half 1024", "half 1024"}, "4/4", 3},
        {"[T98C^7 F7  Z", {"quarter 1152", "half 2304", "2 dotted"}, "9/8", 2},
        // Bars the player refuses keep their cells' shares, at sixteenths, in notes whose
        // types are their lengths. Regression: quarters of 576 divisions, a quarter and a
        // sixteenth of 1567 and 329.
        {"[T38C^7 F7 Z", {"eighth 576", "eighth 576", "2 dotted"}, "3/8", 2},
        {"[T54C D    Z", {"quarter 1152", "half 1536", "quarter 1152", "2 dotted"}, "5/4", 2},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.chart);
        const Score score(exported(c.chart));
        EXPECT_EQ(slashes(score), c.notes);
        EXPECT_EQ(score.value("//measure[1]/attributes/time/beats") + '/' +
                      score.value("//measure[1]/attributes/time/beat-type"),
                  c.time);
        EXPECT_EQ(score.count("//measure[1]/harmony"), c.harmonies);
    }
    const Score triplets(exported("[T44C^7 F7 G7 Z"));
    EXPECT_EQ(triplets.values("//measure[1]/note/time-modification/actual-notes"),
              QStringList(3, "3"));
    EXPECT_EQ(triplets.values("//measure[1]/note/time-modification/normal-notes"),
              QStringList(3, "2"));
    // A refused bar leaves the bars after it their beats.
    const Score after(exported("[T38C^7 F7 |T44G7   Z"));
    EXPECT_EQ(after.values("//measure[2]/note/duration"), QStringList{"3072"});
    const Score quarters(exported("[T44C^7 F7 G7 C7 Z"));
    EXPECT_EQ(quarters.values("//note/stem"), QStringList(4, "down"));
    EXPECT_EQ(quarters.values("//note/notehead"), QStringList(4, "slash"));
}

TEST(MusicXml, LayoutMarksAndAttributes) {
    const QString bar = "C^7   |";
    const Score score(exported("[T44" + bar.repeated(9) + "C^7   Z"));
    EXPECT_EQ(score.count("//measure"), 10);
    EXPECT_EQ(score.count("//measure/attributes"), 10);
    EXPECT_EQ(score.value("//measure[1]/print/system-layout/top-system-distance"), "210");
    EXPECT_EQ(score.values("//measure[print/@new-system='yes']/@number"), (QStringList{"5", "9"}));
    EXPECT_EQ(score.value("//measure[1]/attributes/divisions"), "768");
    EXPECT_EQ(score.value("//measure[1]/attributes/clef/sign"), "G");
    EXPECT_EQ(score.count("//measure[2]/attributes/*"), 0);
    EXPECT_EQ(score.value("/score-partwise/movement-title"), "The Blues For Testing");
    EXPECT_EQ(score.value("//identification/creator[1]"), "Some Player");
    EXPECT_EQ(score.value("//identification/creator[2][@type='lyricist']"), "Medium Swing");
    EXPECT_EQ(score.value("//encoding/software"), "Zorvi Pro 1.0");
    EXPECT_EQ(score.value("//encoding/encoding-date"), "2026-12-15");
}

TEST(MusicXml, BarlinesEndingsAndCodas) {
    const Score repeats(exported("{T44C^7   |N1F7   }|N2G7   ]*AC^7   Z"));
    EXPECT_EQ(repeats.value("//measure[1]/barline[@location='left']/repeat/@direction"), "forward");
    EXPECT_EQ(repeats.value("//measure[2]/barline[@location='right']/bar-style"), "light-heavy");
    // Within a barline the ending comes before the repeat, as the schema orders them.
    EXPECT_EQ(repeats.count("//measure[2]/barline[@location='right']/bar-style/following-sibling::"
                            "*[1][self::ending]/following-sibling::*[1][self::repeat]"),
              1);
    // The first ending closes with its repeat; the last, without one, stays open.
    EXPECT_EQ(repeats.values("//measure[2]/barline[@location='right']/ending/@type"),
              QStringList{"stop"});
    EXPECT_EQ(repeats.values("//measure[3]/barline[@location='right']/ending/@type"),
              QStringList{"discontinue"});
    EXPECT_EQ(repeats.values("//measure[2]/barline[@location='left']/ending/@number"),
              QStringList{"1"});
    EXPECT_EQ(repeats.values("//measure[3]/barline[@location='left']/ending/@type"),
              QStringList{"start"});
    EXPECT_EQ(repeats.value("//measure[4]/direction/direction-type/rehearsal"), "A");

    const Score left(exported("[T44C^7   |{N1F7   }Z"));
    EXPECT_EQ(left.count("//measure[2]/barline[@location='left']/ending/following-sibling::repeat"),
              1);

    // A "[" right after a repeat end draws no second double bar, except in bar 2.
    const Score after(exported("{T44C^7   }[F7   |C7   }[G7   Z"));
    EXPECT_EQ(after.count("//measure[2]/barline[bar-style='light-light']"), 1);
    EXPECT_EQ(after.count("//measure[4]/barline[bar-style='light-light']"), 0);

    const Score codas(exported("[T44C^7   |QF7   |C7   |QG7   Z"));
    EXPECT_EQ(codas.value("name(//measure[2]/*[last()])"), "direction");
    EXPECT_EQ(codas.count("//measure[2]/direction/direction-type/coda"), 1);
    EXPECT_EQ(codas.value("name(//measure[4]/direction/following-sibling::note[1])"), "note");
    // The final bar line follows the notes of its measure.
    EXPECT_EQ(codas.value("name(//measure[4]/*[last()])"), "barline");
    EXPECT_EQ(codas.value("name(//measure[4]/barline[@location='right']/preceding-sibling::*[1])"),
              "note");
}

// Every bar of the chart is a measure of the score, those written without a chord too
// (a second ending and a B section left empty): a measure rest the length of the bar,
// with the bar's ending, mark, bar lines and meter.
TEST(MusicXml, EmptyBarsAreMeasureRests) {
    const QString a = QStringLiteral("C^7   |A-7   |D-7   |G7   |");
    const QString empty = QStringLiteral("    |");
    // 14 bars of A with its first ending, a second ending of 2 empty bars, 16 empty bars
    // of B (3/4 from its bar 8).
    const QString chart = "*A{T44" + a.repeated(3) + "C^7   |N1G7   }|N2" + empty + "    ]" +
                          "*B[" + empty.repeated(7) + "T34   |" + empty.repeated(7) + "   Z";
    const Score score(exported(chart));
    EXPECT_EQ(score.count("//measure"), 32);
    EXPECT_EQ(score.value("//measure[32]/@number"), "32");
    EXPECT_EQ(score.count("//measure[not(harmony)]"), 18);
    EXPECT_EQ(score.count("//measure[not(harmony)]/note[rest/@measure='yes']"), 18);
    EXPECT_EQ(score.count("//measure[harmony]/note[rest]"), 0);
    EXPECT_EQ(score.values("//measure[@number='15' or @number='23']/note/duration"),
              (QStringList{"3072", "3072"}));
    EXPECT_EQ(score.value("//measure[@number='24']/attributes/time/beats"), "3");
    EXPECT_EQ(score.values("//measure[@number='24' or @number='32']/note/duration"),
              (QStringList{"2304", "2304"}));
    EXPECT_EQ(score.value("//measure[@number='15']/barline[@location='left']/ending/@number"), "2");
    EXPECT_EQ(score.values("//measure[barline/ending/@type='discontinue']/@number"),
              QStringList{"16"});
    EXPECT_EQ(score.value("//measure[@number='17']/direction/direction-type/rehearsal"), "B");
    EXPECT_EQ(score.value("//measure[@number='32']/barline[@location='right']/bar-style"),
              "light-heavy");
}

// Blank cells after a closing repeat or section line fill out the chart's row up to the
// next bar line (the built-in 32-bar charts put the second ending under the first so):
// they are no bar, and no measure. Blank cells after an opening line are a written
// empty bar, as are those an ending or a rehearsal mark stands on.
TEST(MusicXml, RowFillerIsNoMeasure) {
    struct Case {
        const char* name;
        const char* chart;
        int measures;
        QStringList rests;       // measures written without a chord
        QString secondEndingAt;  // the measure a second ending starts on, if any
    };
    const Case cases[] = {
        {"filler at a row start, before the second ending",
         "{T44*AC |D |E |F |G |A |N1D-7 |G7 }        |N2C6 |C6 ][*BF |G Z",
         12,
         {},
         "9"},
        {"filler in mid-row, before the second ending", "{T44C |N1D-7 G7 }    |N2C6 ]", 3, {}, "3"},
        {"filler between two sections", "[T44C |D ]    [E |F Z", 4, {}, ""},
        {"an empty bar after a bar line, at a row start and in mid-row",
         "[T44    |C |    |D Z",
         4,
         {"1", "3"},
         ""},
        {"an empty second ending written straight after the repeat",
         "{T44C |N1D }N2    |E Z",
         4,
         {"3"},
         "3"},
        {"an empty section after a section end", "[T44C ]*B    |D Z", 3, {"2"}, ""},
        // A mark written after the filler, right before the opening line, is the opened
        // bar's: the chart draws it there.
        {"a rehearsal mark after filler after a section end",
         "[T44C |D |E |F |G |A ]    *B[C |D Z",
         8,
         {},
         ""},
        {"a rehearsal mark after filler after a repeat end",
         "{T44C |D |E |F |G |A }    *B[C |D Z",
         8,
         {},
         ""},
        {"a second ending after filler and a mark",
         "{T44C |D |E |F |G |N1A }    *B[N2C |D Z",
         8,
         {},
         "7"},
        {"a second ending after filler", "{T44C |N1D }    N2[E |F Z", 4, {}, "3"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        const Score score(exported(c.chart));
        EXPECT_EQ(score.count("//measure"), c.measures);
        EXPECT_EQ(score.values("//measure[not(harmony)]/@number"), c.rests);
        EXPECT_EQ(score.value("//measure[barline/ending[@number='2' and @type='start']]/@number"),
                  c.secondEndingAt);
    }
}

TEST(MusicXml, HarmonyKinds) {
    const Score score(exported("[T44C7b9#9 F7alt G-7/F nZ"));
    EXPECT_EQ(score.values("//measure[1]/harmony[1]/degree/degree-alter"),
              (QStringList{"1", "-1"}));
    EXPECT_EQ(score.value("//measure[1]/harmony[1]/kind/@stack-degrees"), "yes");
    EXPECT_EQ(score.value("//measure[1]/harmony[2]/kind"), "other");
    EXPECT_EQ(score.value("//measure[1]/harmony[2]/kind/@text"), "7alt");
    EXPECT_EQ(score.value("name(//measure[1]/harmony[3]/*[3])"), "bass");
    EXPECT_EQ(score.value("//measure[1]/harmony[3]/bass/bass-step"), "F");
    EXPECT_EQ(score.value("//measure[1]/harmony[4]/kind"), "none");
    EXPECT_EQ(score.value("//measure[1]/harmony[4]/kind/@text"), "N.C.");
    EXPECT_EQ(score.count("//measure[1]/harmony[4]/root/root-step[@text='']"), 1);
}

// A quality as musicians spell it has the kind and degrees of the chart's own spelling;
// only a quality the chart has none for is "other".
TEST(MusicXml, TypedSpellingsHaveTheirKinds) {
    struct Case {
        const char* typed;
        const char* own;
    };
    const Case cases[] = {
        {"Cm7b5", "Ch7"},          {"Cmaj7", "C^7"},
        {"Cdim7", "Co7"},          {"C\u0394", "C^"},
        {"C\u00f8", "Ch"},         {"C\u00b0", "Co"},
        {"Csus2", "C2"},           {"Cm", "C-"},
        {"Cmin7", "C-7"},          {"Cm(maj7)", "C-^7"},
        {"C7(b9)", "C7b9"},        {"CmM7", "C-^7"},
        {"C7(b9,#11)", "C7b9#11"}, {"C7(b9, #11)", "C7b9#11"},
        {"C7(#11,b9)", "C7b9#11"},
    };
    const auto harmony = [](const char* chord) {
        const Score score(exported("[T44" + QString::fromUtf8(chord) + " Z"));
        return score.values("//harmony/kind") + score.values("//harmony/kind/@*") +
               score.values("//harmony/degree/*");
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.typed);
        const QStringList own = harmony(c.own);
        EXPECT_NE(own.value(0), "other");
        EXPECT_EQ(harmony(c.typed), own);
    }
}

TEST(MusicXml, FailedExports) {
    EXPECT_FALSE(musicxml::xmlDataFromSong(songOf(""), 0).ok());
    EXPECT_FALSE(musicxml::xmlDataFromSong(songOf("[T44}"), 0).ok());
}

// Every exercise, in its own key and moved up, and charts using every mark are valid
// MusicXML 4.0 scores.
TEST(MusicXml, ExercisesValidateAgainstTheSchema) {
    const QString xmllint = QStandardPaths::findExecutable("xmllint");
    ASSERT_FALSE(xmllint.isEmpty()) << "xmllint (libxml2-utils) is needed";
    QTemporaryDir dir;
    QStringList files;
    const QVariantList records = SongBook::exerciseRecords();
    ASSERT_FALSE(records.isEmpty());
    QList<model::Song> songs;
    for (const QVariant& record : records) {
        songs.append(model::Song::fromDictionary(record.toMap()));
    }
    for (const char* chart : {
             "*i[T44C^7   |A-7   ]*A{QD-7 G7 |N1<fine>E-7 A7 }|N2SD-7   |fG7   ]"
             "*B[T34C7alt  |F-^9/Ab  |T58Bb7    |T12Eb^7    |C7b9#9 C/E |n   |QC^7   Z",
             "{T22C   |N0F7   }[T32G7sus   |T98Db9   |T78F#-7b5   |T54Cb^7#11    |T64E13    "
             "|T74A7b13sus       |T24<D.S. al Coda>Bb69 |N1    }|N2Q    |*C[T68S    Z",
             "{T44*AC^7 |A-7 |D-7 |G7 |C^7 |A-7 |N1D-7 G7 |C6 }        |N2D-7 G7 |C6 ]"
             "[*BF^7 |F-7 |E-7 |A7 Z",
             // Bars the player refuses.
             "[T54C D    |T38C^7 F7 |T68C,D,E,F,G,A,|T44G7(b9,#11) Z",
         }) {
        model::Song song = songOf(chart, "Eb-");
        song.title = "Marks & <Signs>\x01";
        song.composer = "";
        song.style = "";
        songs.append(song);
    }
    for (qsizetype i = 0; i < songs.size(); ++i) {
        const model::Song& song = songs.at(i);
        for (const int difference : {0, 5}) {
            const auto bytes = musicxml::xmlDataFromSong(song, difference);
            ASSERT_TRUE(bytes.ok()) << song.title.toStdString();
            const QString path = dir.filePath(QString("%1-%2.musicxml").arg(i).arg(difference));
            QFile file(path);
            ASSERT_TRUE(file.open(QIODevice::WriteOnly));
            file.write(*bytes);
            files.append(path);
        }
    }
    QProcess lint;
    lint.start(xmllint,
               QStringList{"--noout", "--nonet", "--schema",
                           QString(ZORVI_TEST_DATA_DIR) + "/musicxml-4.0-schema/musicxml.xsd"} +
                   files);
    ASSERT_TRUE(lint.waitForFinished(120000));
    EXPECT_EQ(lint.exitCode(), 0) << lint.readAllStandardError().left(4000).toStdString();
}

// An ending runs from its marked bar to the bar that closes it: the repeat sign
// ("stop"), else the bar before the next ending ("stop") or the end of its section or
// of the song ("discontinue", the last ending left open).
TEST(MusicXml, EndingsSpanTheirBars) {
    struct Case {
        const char* name;
        const char* chart;
        QStringList starts, stops;  // measure numbers, with the stop's type
    };
    const Case cases[] = {
        {"one-bar endings",
         "{T44C7   |N1F7   }|N2G7   ]*BC7   Z",
         {"2", "3"},
         {"2 stop", "3 discontinue"}},
        {"two-bar first ending",
         "{T44C7   |N1F7   |G7   }|N2G7   |C7   ]*BA7   |D7   Z",
         {"2", "4"},
         {"3 stop", "5 discontinue"}},
        {"three endings",
         "{T44C7   |N1F7   }|N2G7   }|N3A7   Z",
         {"2", "3", "4"},
         {"2 stop", "3 stop", "4 discontinue"}},
        {"ending at the end of the song",
         "{T44C7   |N1F7   }|N2G7   |C7   |",
         {"2", "3"},
         {"2 stop", "4 discontinue"}},
        {"endings without repeats follow one another",
         "[T44C7   |N1F7   |N2G7   |C7   Z",
         {"2", "3"},
         {"2 stop", "4 discontinue"}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        const Score score(exported(c.chart));
        EXPECT_EQ(
            score.values("//measure[barline[@location='left']/ending[@type='start']]/@number"),
            c.starts);
        QStringList stops;
        for (const QString& number :
             score.values("//measure[barline[@location='right']/ending]/@number")) {
            stops.append(number + ' ' +
                         score.value(("//measure[@number='" + number +
                                      "']/barline[@location='right']/ending/@type")
                                         .toUtf8()
                                         .constData()));
        }
        EXPECT_EQ(stops, c.stops);
    }
}

// In every measure the left barlines come first and the right ones last.
TEST(MusicXml, BarlinesInDocumentOrder) {
    const Score score(exported("{T44C7   |N1F7   }|N2G7   ]*BC7   Z"));
    EXPECT_EQ(score.count("//measure/barline[@location='left'][preceding-sibling::*]"), 0);
    EXPECT_EQ(score.count("//measure/barline[@location='right'][following-sibling::*]"), 0);
    EXPECT_EQ(score.count("//measure/barline[@location='right']"), 3);
}

}  // namespace
}  // namespace library
