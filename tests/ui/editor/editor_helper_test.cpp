#include <gtest/gtest.h>

#include "editor_test_support.h"
#include "library/song_book.h"
#include "model/chart_parser.h"
#include "model/song.h"
#include "ui/editor/editor_cell_keys.h"
#include "ui/editor/editor_helper.h"

#include <QRandomGenerator>

namespace ui::editor {
namespace {

QString readAndWrite(const QString& text) {
    return EditorHelper::chordProgressionFromEditorCellGrid(
        EditorHelper::createEditorCellGridForChordProgression(text).cellGrid);
}

QString blanks(int count) {
    return QString(count, u' ');
}

// A line of 16 cells: the chord in the first, blanks after it.
QString line(const QString& chord) {
    return chord + blanks(15);
}

TEST(ChartTextRoundTrip, WritesEveryTokenBackInItsPlaceAndOrder) {
    struct Case {
        const char* name;
        QString text;
        QString written;
        QString rewritten = {};  // null: the written text reads back to itself
    };
    const QString fullLine = QStringLiteral("C,").repeated(16);
    const Case cases[] = {
        {"empty text", "", "  "},
        {"blanks only", "     ", "  "},
        {"separated chords", "C7,F7 ", "C7,F7 "},
        {"chords with an empty cell between", "C7 F7 ", "C7 F7 "},
        {"a missing last blank", "C7", "C7 "},
        {"many trailing blanks", "C7" + blanks(40), "C7 "},
        {"marks before the time signature", "{T44*AC^7 ", "{*AT44C^7 "},
        {"any prefix order made canonical", "N1lT34<3x>[*BQC ", "[*BQT34N1<3x>lC "},
        {"a free quality gains stars", "Cmaj7 ", "C*maj7* "},
        {"a starred quality stays", "C*maj7* ", "C*maj7* "},
        {"empty stars drop", "C**  F ", "C  F "},
        {"a flat root before a free quality", "Cblues ", "Cb*lues* "},
        {"a repeat sign swallowed by the quality", "C7x ", "C*7x* "},
        {"a repeat sign after a separator", "C7,x ", "C7,x "},
        {"symbols", "n p x r  ", "n p x r "},
        {"slash marks after a chord", "C7ppp ", "C7ppp "},
        {"bass notes", "C7/Bb F/E G/F# ", "C7/Bb F/E G/F# "},
        {"alternate chord", "C7(Bb7) ", "C7(Bb7) "},
        {"alternate chord with bass", "C^7/E(A-7/G) ", "C^7/E(A-7/G) "},
        {"alternate chord of an empty cell", " (Bb7) ", " (Bb7) "},
        {"alternate chord of a symbol", "x(Bb7) ", "x(Bb7) "},
        {"alternate chord after a separator keeps the chord", "C7,(Bb7) ", "C7(Bb7) "},
        {"a star inside a quality goes", "C7*x/E ", "C*7x*/E "},
        {"invisible root with bass", "C7 W/E ", "C7 W/E "},
        {"repeats and endings", "{C7 F7 }N1G7 C7 ]N2D7 G7 Z ", "{C7 F7 }N1G7 C7 ]N2D7 G7 Z "},
        {"segno, coda and jumps", "SC7 F7 <D.S. al Coda>G7 ]QC7 Z ",
         "SC7 F7 <D.S. al Coda>G7 ]QC7 Z "},
        {"staff text with its raise", "<*09D.C. al Coda>C7 ", "<*09D.C. al Coda>C7 "},
        {"empty staff text", "<>C7 ", "<>C7 "},
        {"fermata and end of play", "fC7 UF7 Z ", "fC7 UF7 Z "},
        {"rehearsal marks", "*iC *vD *AE *BF *CG *DA ", "*iC *vD *AE *BF *CG *DA "},
        {"time signatures", "T34C  T68D  T12E  ", "T34C  T68D  T12E "},
        {"chord sizes", "sC7 lF7 ", "sC7 lF7 "},
        {"vertical space", "YC7 YYYF7 ", "YC7 YYYF7 "},
        {"vertical space before a blank", "YY C7 ", "YY C7 "},
        {"separators around a mark vanish", "C7,Q,F ", "C7,QF "},
        {"characters that are no token", "C7 ?!# F ", "C7  F "},
        {"a bar line ending line 1", line("|C7") + "|F7 ", line("|C7") + "|F7 "},
        {"two bar lines starting line 2", line("C7") + "||F7 ", line("C7") + "||F7 "},
        {"a full grid", fullLine.repeated(13), fullLine.repeated(13) + " "},
        {"a fourteenth line is kept", fullLine.repeated(14) + "D ", fullLine.repeated(14) + "D "},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        EXPECT_EQ(readAndWrite(c.text), c.written);
        // The written text is the editor's own form: reading it again changes nothing.
        EXPECT_EQ(readAndWrite(c.written), c.rewritten.isNull() ? c.written : c.rewritten);
    }
}

TEST(ChartTextReading, PutsEachTokenIntoItsCellField) {
    struct Case {
        const char* name;
        QString text;
        QString cell;
        QString field;
        QString value;  // null: the field is absent
    };
    const Case cases[] = {
        {"first chord", "C7,F7 ", "cell1-1", kCellMain, "C"},
        {"second chord", "C7,F7 ", "cell2-1", kCellQuality, "7"},
        {"separator", "C7,F7 ", "cell1-1", kCellComma, ","},
        {"no separator before a blank", "C7 F7 ", "cell1-1", kCellComma, QString()},
        {"blank cell", "C7 F7 ", "cell2-1", kCellMain, " "},
        {"chord after a blank", "C7 F7 ", "cell3-1", kCellMain, "F"},
        {"opening repeat", "{T44*AC^7 ", "cell1-1", kCellOpeningBarline, "{"},
        {"time signature", "{T44*AC^7 ", "cell1-1", kCellTimeSignature, "T44"},
        {"mark", "{T44*AC^7 ", "cell1-1", kCellRehearsalMark, "*A"},
        {"marks joined in reading order", "*AS C ", "cell1-1", kCellRehearsalMark, "*AS"},
        {"library quality", "{T44*AC^7 ", "cell1-1", kCellQuality, "^7"},
        {"free quality", "Cmaj7 ", "cell1-1", kCellQuality, "*maj7*"},
        {"empty stars", "C** ", "cell1-1", kCellQuality, ""},
        {"quality set when empty", "C ", "cell1-1", kCellQuality, ""},
        {"flat root", "Cblues ", "cell1-1", kCellMain, "Cb"},
        {"its quality", "Cblues ", "cell1-1", kCellQuality, "*lues*"},
        {"sharp bass", "C/F# ", "cell1-1", kCellInversion, "/F#"},
        {"alternate root", "C7(Bb7) ", "cell1-1", kCellAltRoot, "Bb"},
        {"alternate quality", "C7(Bb7) ", "cell1-1", kCellAltQuality, "7"},
        {"main chord kept", "C7(Bb7) ", "cell1-1", kCellMain, "C"},
        {"next cell after the alternate", "C7(Bb7)F ", "cell2-1", kCellMain, "F"},
        {"alternate of an empty cell", " (Bb7) ", "cell1-1", kCellAltRoot, "Bb"},
        {"its main value", " (Bb7) ", "cell1-1", kCellMain, " "},
        {"staff text with raise", "<*09D.C. al Coda>C ", "cell1-1", kCellText, "*09D.C. al Coda"},
        {"unclosed staff text runs to the end", "C <3x F  ", "cell3-1", kCellText, "3x F"},
        {"unclosed free quality closes", "C*maj  ", "cell1-1", kCellQuality, "*maj*"},
        {"closing bar line on the cell before", "C7 }", "cell2-1", kCellClosingBarline, "}"},
        {"final bar line", "C7 Z", "cell2-1", kCellClosingBarline, "Z"},
        {"ending", "N2C ", "cell1-1", kCellEnding, "N2"},
        {"size", "sC ", "cell1-1", kCellSize, "s"},
        {"vertical space", "YYC ", "cell1-1", kCellSpaceY, "YY"},
        {"bar line ending line 1", line("C") + "|F ", "cell16-1", kCellClosingBarline, "|"},
        {"not opening line 2", line("C") + "|F ", "cell1-2", kCellOpeningBarline, QString()},
        {"second bar line opens line 2", line("C") + "||F ", "cell1-2", kCellOpeningBarline, "|"},
        {"fill after the text", "C ", "cell16-13", kCellMain, " "},
        {"line 14 kept", line("C").repeated(13) + "D ", "cell1-14", kCellMain, "D"},
        {"fill stops at line 13", "C ", "cell1-14", kCellMain, QString()},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        const EditorGridParts parts = EditorHelper::createEditorCellGridForChordProgression(c.text);
        const chart::EditorCell cell = parts.cellGrid.value(c.cell).toMap();
        if (c.value.isNull()) {
            EXPECT_FALSE(cell.contains(c.field)) << cell.value(c.field).toString().toStdString();
        } else {
            EXPECT_EQ(cell.value(c.field).toString(), c.value);
        }
    }
}

TEST(ChartTextReading, ListsVerticalSpaceOncePerY) {
    // Line 1 holds 16 empty cells, line 2 two more, then the space in cell (3, 2).
    const EditorGridParts parts =
        EditorHelper::createEditorCellGridForChordProgression(blanks(18) + "YYC Y F ");
    EXPECT_EQ(parts.spaceYArray, (QList<int>{19, 19, 21}));
    EXPECT_EQ(EditorHelper::createEditorCellGridForChordProgression("C7 ").spaceYArray,
              QList<int>());
}

TEST(ChartTextReading, FillsThirteenLinesOfCells) {
    const EditorGridParts empty = EditorHelper::createEditorCellGridForChordProgression("");
    EXPECT_EQ(empty.cellGrid.size(), 16 * 13);
    for (const QVariant& cell : empty.cellGrid) {
        EXPECT_EQ(cell.toMap(), (chart::EditorCell{{kCellMain, " "}}));
    }
}

TEST(ChartTextWriting, CollapsesSeparatorsAndSkipsMissingCells) {
    chart::EditorCellGrid grid;
    grid.insert("cell1-1",
                chart::EditorCell{{kCellMain, "C"}, {kCellQuality, "7"}, {kCellComma, ","}});
    grid.insert("cell2-1", chart::EditorCell{{kCellRehearsalMark, ",Q,"}, {kCellMain, "F"}});
    // Cell 3 is missing: it adds nothing.
    grid.insert("cell4-1", chart::EditorCell{{kCellRehearsalMark, ",,,*B,"}, {kCellMain, "G"}});
    grid.insert("cellx-1", chart::EditorCell{{kCellMain, "A"}});  // no cell key
    EXPECT_EQ(EditorHelper::chordProgressionFromEditorCellGrid(grid), "C7,Q,F,*B,G ");
}

// Only exact cell keys count; a far line is written in its place, without a walk to it.
TEST(ChartTextWriting, ReadsOnlyCellKeys) {
    chart::EditorCellGrid grid;
    for (const QString key : {"cell0-1", "cell17-1", "cell01-1", "cell1-0", "cell1-01",
                              "cell1-99999999999", "cell-1", "cell1-", "Cell1-1", "cell1-1x"}) {
        grid.insert(key, chart::EditorCell{{kCellMain, "A"}});
    }
    grid.insert("cell2-1", chart::EditorCell{{kCellMain, "C"}, {kCellComma, ","}});
    grid.insert("cell1-900000000", chart::EditorCell{{kCellMain, "D"}});
    grid.insert("cell16-1", chart::EditorCell{{kCellMain, "x"}});
    EXPECT_EQ(EditorHelper::chordProgressionFromEditorCellGrid(grid), "C,xD ");
}

// A chord followed directly by a token that would lengthen its quality gets a separator,
// whatever grid it comes from.
TEST(ChartTextWriting, NeverMergesAChordWithTheNextToken) {
    struct Case {
        const char* name;
        chart::EditorCell first;
        chart::EditorCell second;
        QString written;
    };
    const chart::EditorCell c{{kCellMain, "C"}, {kCellQuality, ""}};
    const chart::EditorCell c7{{kCellMain, "C"}, {kCellQuality, "7"}};
    const Case cases[] = {
        {"size after a root", c, {{kCellSize, "s"}, {kCellMain, " "}}, "C,s "},
        {"mark after a quality", c7, {{kCellRehearsalMark, "*A"}, {kCellMain, "F"}}, "C7,*AF "},
        {"repeat sign", c7, {{kCellMain, "x"}}, "C7,x "},
        {"chord after a chord", c7, {{kCellMain, "F"}}, "C7,F "},
        {"blank needs none", c7, {{kCellMain, " "}}, "C7 "},
        {"slash mark needs none", c7, {{kCellMain, "p"}}, "C7p "},
        {"bar line needs none", c7, {{kCellOpeningBarline, "|"}, {kCellMain, "F"}}, "C7|F "},
        {"free quality is closed",
         {{kCellMain, "C"}, {kCellQuality, "*maj*"}},
         {{kCellMain, "x"}},
         "C*maj*x "},
        {"bass is closed", {{kCellMain, "C"}, {kCellInversion, "/E"}}, {{kCellMain, "x"}}, "C/Ex "},
        {"alternate is closed",
         {{kCellMain, "C"}, {kCellAltRoot, "D"}},
         {{kCellMain, "x"}},
         "C(D)x "},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        const QString written = EditorHelper::chordProgressionFromEditorCellGrid(
            {{"cell1-1", c.first}, {"cell2-1", c.second}});
        EXPECT_EQ(written, c.written);
        EXPECT_EQ(readAndWrite(written), written);
    }
}

TEST(ChartTextWriting, KeepsTheFieldOrderOfACell) {
    const chart::EditorCell cell{
        {kCellClosingBarline, "]"}, {kCellComma, ","},          {kCellAltInversion, "/D"},
        {kCellAltQuality, "7"},     {kCellAltRoot, "A"},        {kCellInversion, "/E"},
        {kCellQuality, "^7"},       {kCellMain, "C"},           {kCellSize, "s"},
        {kCellText, "Fine"},        {kCellEnding, "N1"},        {kCellTimeSignature, "T34"},
        {kCellRehearsalMark, "*A"}, {kCellOpeningBarline, "["}, {kCellSpaceY, "Y"},
    };
    EXPECT_EQ(EditorHelper::chordProgressionFromEditorCellGrid({{"cell1-1", cell}}),
              "Y[*AT34N1<Fine>sC^7/E(A7/D),] ");
}

// Texts the editor never writes still read without harm, and what they give is stable.
TEST(ChartTextReading, MalformedTextsReadAndSettle) {
    const QString texts[] = {"(((", ")))", "<",    "<abc",  "C*",   "C*abc", "T",
                             "T4",  "*",   "N",    "C/",    "W/",   "Y",     "YYYY",
                             "]",   "}Z|", "|||",  "((C",   "C((D", ")C(",   "C7(Bb7",
                             " ( ", "x(",  "p(((", "Cb#7/", "<>>>"};
    for (const QString& text : texts) {
        SCOPED_TRACE(text.toStdString());
        const QString once = readAndWrite(text);
        EXPECT_EQ(readAndWrite(once), once);
    }
}

// A separator after an alternate chord is dropped only by the second reading, so a text
// settles within two.
TEST(ChartTextReading, RandomTextsSettle) {
    const QString alphabet = QStringLiteral("ABCDEFGW#b7^-/, ()<>|[]{}ZQSfUTNlsYpnxr*1249h");
    QRandomGenerator random(20261215);
    for (int round = 0; round < 2000; ++round) {
        QString text;
        const int length = random.bounded(1, 40);
        for (int i = 0; i < length; ++i) {
            text.append(alphabet.at(random.bounded(alphabet.size())));
        }
        SCOPED_TRACE(text.toStdString());
        const QString twice = readAndWrite(readAndWrite(text));
        ASSERT_EQ(readAndWrite(twice), twice);
    }
}

// An alternate chord with no chord under it in its cell: the editor wrote it as "(Db)",
// which it read back as the alternate of the cell before, so every further open and
// save overwrote that cell's alternate and dropped a cell.
TEST(ChartTextRoundTrip, AnAlternateWithoutItsChordKeepsItsCell) {
    const auto save = [](const QString& text) {
        const EditorGridParts parts = EditorHelper::createEditorCellGridForChordProgression(text);
        return EditorHelper::chordProgressionFromEditorCellGrid(parts.cellGrid, &parts.sources);
    };
    const struct {
        const char* chart;
        const char* saved;
    } cases[] = {
        // "(" after a bar line opens the alternate of the cell before it, so these
        // alternates share the first cell and the last one read is kept.
        {"(C)|(Db)|(D) Z", "| (D) Z "},
        {"(C*C*)|(Db) ", "| (Db) "},
        {"[C |(D7) G7 Z", "[C| (D7) G7 Z "},
        {"(Bb7)C ", "(Bb7)C "},
        {"G7(x } ", "G7(,x } "},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.chart);
        const QString once = save(QString::fromLatin1(c.chart));
        EXPECT_EQ(once.toStdString(), c.saved);
        EXPECT_EQ(save(once).toStdString(), once.toStdString());
    }
}

// A "(" that no chord follows: the blank or symbol after it took the chord's cell, so
// the editor showed "7" without its root and wrote it back so once the cell was edited.
TEST(ChartTextReading, AnUnclosedAlternateKeepsTheChordBeforeIt) {
    const struct {
        const char* chart;
        const char* cell;  // the chord's cell
        const char* next;  // the cell after it
        QString nextMain;
    } cases[] = {
        {"G7( } ", "cell1-1", "cell2-1", " "},
        {"G7(x } ", "cell1-1", "cell2-1", "x"},
        {"C G7( N1 ", "cell3-1", "cell4-1", " "},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.chart);
        const chart::EditorCellGrid grid =
            EditorHelper::createEditorCellGridForChordProgression(QString::fromLatin1(c.chart))
                .cellGrid;
        const QVariantMap chord = grid.value(QString::fromLatin1(c.cell)).toMap();
        EXPECT_EQ(chord.value(kCellMain).toString().toStdString(), "G");
        EXPECT_EQ(chord.value(kCellQuality).toString().toStdString(), "7");
        EXPECT_FALSE(chord.contains(kCellAltRoot));
        EXPECT_EQ(grid.value(QString::fromLatin1(c.next)).toMap().value(kCellMain).toString(),
                  c.nextMain);
    }
}

std::optional<QList<model::Measure>> barsOf(model::Song song, const QString& chart) {
    song.chordProgression = chart;
    const auto parse = model::createChorusArray(song, {});
    if (!parse) {
        return std::nullopt;
    }
    // The highlight is a position in the text, which the editor may respell.
    QList<model::Measure> bars = parse->bars;
    for (model::Measure& bar : bars) {
        bar.markedChordProgression = {};
    }
    return bars;
}

TEST(ChartTextRoundTrip, ExercisesParseToTheSameBars) {
    const QVariantList records = library::SongBook::exerciseRecords();
    ASSERT_FALSE(records.isEmpty());
    for (const QVariant& record : records) {
        const model::Song song = model::Song::fromDictionary(record.toMap());
        SCOPED_TRACE(song.title.toStdString());
        const QString written = readAndWrite(song.chordProgression);
        const auto before = barsOf(song, song.chordProgression);
        const auto after = barsOf(song, written);
        ASSERT_TRUE(before.has_value());
        ASSERT_TRUE(after.has_value()) << written.toStdString();
        EXPECT_EQ(*after, *before) << song.chordProgression.toStdString() << "\n"
                                   << written.toStdString();
        EXPECT_EQ(readAndWrite(written), written);
    }
}

// The text as the writer ends every chart: trailing blanks cut to one.
QString endedWithOneBlank(QString text) {
    while (text.endsWith(u' ')) {
        text.chop(1);
    }
    return text + u' ';
}

QString rewritten(const QString& text) {
    const EditorGridParts parts = EditorHelper::createEditorCellGridForChordProgression(text);
    return EditorHelper::chordProgressionFromEditorCellGrid(parts.cellGrid, &parts.sources);
}

// Read with the characters of its cells, a chart nobody edited is written back as it was
// stored, whatever order its tokens stood in.
TEST(ChartTextSources, AnUneditedChartIsWrittenAsStored) {
    const QStringList charts = {
        "*A{T12F-7   |F-7   |Gh7   |C7b9   }[F-7   Z",        "T44[C7 ",         "{T44*AC^7 ",
        "[*AT44C7(Bb7) |x |r  |<*09D.C. al Coda>sC7,QY F7 Z", "C7,(Bb7) F7, G7",
    };
    for (const QString& chart : charts) {
        EXPECT_EQ(rewritten(chart), endedWithOneBlank(chart)) << chart.toStdString();
    }
    for (const QVariant& record : library::SongBook::exerciseRecords()) {
        const model::Song song = model::Song::fromDictionary(record.toMap());
        EXPECT_EQ(rewritten(song.chordProgression), endedWithOneBlank(song.chordProgression))
            << song.title.toStdString();
    }
}

// An edited cell is written in the editor's spelling; its neighbours keep theirs.
TEST(ChartTextSources, OnlyTheEditedCellIsRespelled) {
    const QString chart = "*A{T12F-7   |F-7   |Gh7   Z";
    EditorGridParts parts = EditorHelper::createEditorCellGridForChordProgression(chart);
    const QString key = chart::editorCellKey({9, 1});  // "Gh7"
    chart::EditorCell cell = parts.cellGrid.value(key).toMap();
    ASSERT_EQ(cell.value(kCellMain).toString(), "G");
    cell.insert(kCellQuality, QStringLiteral("-7"));
    parts.cellGrid.insert(key, cell);
    EXPECT_EQ(EditorHelper::chordProgressionFromEditorCellGrid(parts.cellGrid, &parts.sources),
              "*A{T12F-7   |F-7   |G-7   Z ");

    // The first cell edited: its prefix tokens take the editor's order.
    const QString first = chart::editorCellKey({1, 1});
    chart::EditorCell opening = parts.cellGrid.value(first).toMap();
    opening.insert(kCellQuality, QStringLiteral("-6"));
    parts.cellGrid.insert(first, opening);
    EXPECT_EQ(EditorHelper::chordProgressionFromEditorCellGrid(parts.cellGrid, &parts.sources),
              "{*AT12F-6   |F-7   |G-7   Z ");
}

}  // namespace
}  // namespace ui::editor
