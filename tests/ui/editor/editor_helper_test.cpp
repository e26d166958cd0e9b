#include <gtest/gtest.h>

#include "editor_test_support.h"
#include "library/song_book.h"
#include "model/chart_parser.h"
#include "model/song.h"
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
        {"a free quality gains stars", "C7sus2 ", "C*7sus2* "},
        // A spelling of one of the chart's qualities is written as the chart's own, as
        // the band and the drawing read it.
        {"a spelled quality is the chart's", "Cmaj7 ", "C^7 "},
        {"tensions in a parenthesis are the chart's", "C7(b9,#11)/E ", "C7b9#11/E "},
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
        chart::EditorCellPosition cell;
        std::optional<QString> chart::EditorCell::*field;
        QString value;  // null: the field is absent
    };
    const Case cases[] = {
        {"first chord", "C7,F7 ", {1, 1}, &chart::EditorCell::main, "C"},
        {"second chord", "C7,F7 ", {2, 1}, &chart::EditorCell::quality, "7"},
        {"separator", "C7,F7 ", {1, 1}, &chart::EditorCell::comma, ","},
        {"no separator before a blank", "C7 F7 ", {1, 1}, &chart::EditorCell::comma, QString()},
        {"blank cell", "C7 F7 ", {2, 1}, &chart::EditorCell::main, " "},
        {"chord after a blank", "C7 F7 ", {3, 1}, &chart::EditorCell::main, "F"},
        {"opening repeat", "{T44*AC^7 ", {1, 1}, &chart::EditorCell::openingBarline, "{"},
        {"time signature", "{T44*AC^7 ", {1, 1}, &chart::EditorCell::timeSignature, "T44"},
        {"mark", "{T44*AC^7 ", {1, 1}, &chart::EditorCell::rehearsalMark, "*A"},
        {"marks joined in reading order",
         "*AS C ",
         {1, 1},
         &chart::EditorCell::rehearsalMark,
         "*AS"},
        {"library quality", "{T44*AC^7 ", {1, 1}, &chart::EditorCell::quality, "^7"},
        {"free quality", "Cmadd9 ", {1, 1}, &chart::EditorCell::quality, "*madd9*"},
        {"spelled quality", "Cmaj7 ", {1, 1}, &chart::EditorCell::quality, "^7"},
        {"tensions with a comma", "C7(b9, #11) ", {1, 1}, &chart::EditorCell::quality, "7b9#11"},
        {"empty stars", "C** ", {1, 1}, &chart::EditorCell::quality, ""},
        {"quality set when empty", "C ", {1, 1}, &chart::EditorCell::quality, ""},
        {"flat root", "Cblues ", {1, 1}, &chart::EditorCell::main, "Cb"},
        {"its quality", "Cblues ", {1, 1}, &chart::EditorCell::quality, "*lues*"},
        {"sharp bass", "C/F# ", {1, 1}, &chart::EditorCell::inversion, "/F#"},
        {"alternate root", "C7(Bb7) ", {1, 1}, &chart::EditorCell::altRoot, "Bb"},
        {"alternate quality", "C7(Bb7) ", {1, 1}, &chart::EditorCell::altQuality, "7"},
        {"main chord kept", "C7(Bb7) ", {1, 1}, &chart::EditorCell::main, "C"},
        {"next cell after the alternate", "C7(Bb7)F ", {2, 1}, &chart::EditorCell::main, "F"},
        {"alternate of an empty cell", " (Bb7) ", {1, 1}, &chart::EditorCell::altRoot, "Bb"},
        {"its main value", " (Bb7) ", {1, 1}, &chart::EditorCell::main, " "},
        {"staff text with raise",
         "<*09D.C. al Coda>C ",
         {1, 1},
         &chart::EditorCell::text,
         "*09D.C. al Coda"},
        {"unclosed staff text runs to the end",
         "C <3x F  ",
         {3, 1},
         &chart::EditorCell::text,
         "3x F"},
        {"unclosed free quality closes", "C*maj  ", {1, 1}, &chart::EditorCell::quality, "*maj*"},
        {"closing bar line on the cell before",
         "C7 }",
         {2, 1},
         &chart::EditorCell::closingBarline,
         "}"},
        {"final bar line", "C7 Z", {2, 1}, &chart::EditorCell::closingBarline, "Z"},
        {"ending", "N2C ", {1, 1}, &chart::EditorCell::ending, "N2"},
        {"size", "sC ", {1, 1}, &chart::EditorCell::size, "s"},
        {"vertical space", "YYC ", {1, 1}, &chart::EditorCell::spaceY, "YY"},
        {"bar line ending line 1",
         line("C") + "|F ",
         {16, 1},
         &chart::EditorCell::closingBarline,
         "|"},
        {"not opening line 2",
         line("C") + "|F ",
         {1, 2},
         &chart::EditorCell::openingBarline,
         QString()},
        {"second bar line opens line 2",
         line("C") + "||F ",
         {1, 2},
         &chart::EditorCell::openingBarline,
         "|"},
        {"fill after the text", "C ", {16, 13}, &chart::EditorCell::main, " "},
        {"line 14 kept", line("C").repeated(13) + "D ", {1, 14}, &chart::EditorCell::main, "D"},
        {"fill stops at line 13", "C ", {1, 14}, &chart::EditorCell::main, QString()},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        const EditorGridParts parts = EditorHelper::createEditorCellGridForChordProgression(c.text);
        const std::optional<QString> field = chart::cellAt(parts.cellGrid, c.cell).*c.field;
        if (c.value.isNull()) {
            EXPECT_FALSE(field.has_value()) << field->toStdString();
        } else {
            EXPECT_EQ(chart::fieldText(field), c.value);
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
    for (const auto& [position, cell] : empty.cellGrid) {
        EXPECT_EQ(cell, chart::EditorCell::blank());
    }
}

TEST(ChartTextWriting, CollapsesSeparatorsAndSkipsMissingCells) {
    chart::EditorCellGrid grid;
    grid[{1, 1}] = {.main = "C", .quality = "7", .comma = ","};
    grid[{2, 1}] = {.rehearsalMark = ",Q,", .main = "F"};
    // Cell 3 is missing: it adds nothing.
    grid[{4, 1}] = {.rehearsalMark = ",,,*B,", .main = "G"};
    grid[{0, 1}] = {.main = "A"};  // no cell of the grid
    EXPECT_EQ(EditorHelper::chordProgressionFromEditorCellGrid(grid), "C7,Q,F,*B,G ");
}

// Only the grid's columns 1 to 16 and rows from 1 count; a far line is written in its
// place, without a walk to it.
TEST(ChartTextWriting, ReadsOnlyCellsOfTheGrid) {
    chart::EditorCellGrid grid;
    for (const chart::EditorCellPosition outside :
         {chart::EditorCellPosition{0, 1}, {17, 1}, {1, 0}, {-1, 1}, {1, -5}}) {
        grid[outside] = {.main = "A"};
    }
    grid[{2, 1}] = {.main = "C", .comma = ","};
    grid[{1, 900000000}] = {.main = "D"};
    grid[{16, 1}] = {.main = "x"};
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
    const chart::EditorCell c{.main = "C", .quality = ""};
    const chart::EditorCell c7{.main = "C", .quality = "7"};
    const Case cases[] = {
        {"size after a root", c, {.size = "s", .main = " "}, "C,s "},
        {"mark after a quality", c7, {.rehearsalMark = "*A", .main = "F"}, "C7,*AF "},
        {"repeat sign", c7, {.main = "x"}, "C7,x "},
        {"chord after a chord", c7, {.main = "F"}, "C7,F "},
        {"blank needs none", c7, {.main = " "}, "C7 "},
        {"slash mark needs none", c7, {.main = "p"}, "C7p "},
        {"bar line needs none", c7, {.openingBarline = "|", .main = "F"}, "C7|F "},
        {"free quality is closed", {.main = "C", .quality = "*maj*"}, {.main = "x"}, "C*maj*x "},
        {"bass is closed", {.main = "C", .inversion = "/E"}, {.main = "x"}, "C/Ex "},
        {"alternate is closed", {.main = "C", .altRoot = "D"}, {.main = "x"}, "C(D)x "},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        const QString written = EditorHelper::chordProgressionFromEditorCellGrid(
            {{{1, 1}, c.first}, {{2, 1}, c.second}});
        EXPECT_EQ(written, c.written);
        EXPECT_EQ(readAndWrite(written), written);
    }
}

// The cell's fields are written in the chart's order, each in its place.
TEST(ChartTextWriting, KeepsTheFieldOrderOfACell) {
    chart::EditorCell cell;
    cell.closingBarline = "]";
    cell.comma = ",";
    cell.altInversion = "/D";
    cell.altQuality = "7";
    cell.altRoot = "A";
    cell.inversion = "/E";
    cell.quality = "^7";
    cell.main = "C";
    cell.size = "s";
    cell.text = "Fine";
    cell.ending = "N1";
    cell.timeSignature = "T34";
    cell.rehearsalMark = "*A";
    cell.openingBarline = "[";
    cell.spaceY = "Y";
    EXPECT_EQ(EditorHelper::chordProgressionFromEditorCellGrid({{{1, 1}, cell}}),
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
        chart::EditorCellPosition cell;  // the chord's cell
        chart::EditorCellPosition next;  // the cell after it
        QString nextMain;
    } cases[] = {
        {"G7( } ", {1, 1}, {2, 1}, " "},
        {"G7(x } ", {1, 1}, {2, 1}, "x"},
        {"C G7( N1 ", {3, 1}, {4, 1}, " "},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.chart);
        const chart::EditorCellGrid grid =
            EditorHelper::createEditorCellGridForChordProgression(QString::fromLatin1(c.chart))
                .cellGrid;
        const chart::EditorCell chord = chart::cellAt(grid, c.cell);
        EXPECT_EQ(chart::fieldText(chord.main).toStdString(), "G");
        EXPECT_EQ(chart::fieldText(chord.quality).toStdString(), "7");
        EXPECT_FALSE(chord.altRoot.has_value());
        EXPECT_EQ(chart::fieldText(chart::cellAt(grid, c.next).main), c.nextMain);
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
    chart::EditorCell& cell = parts.cellGrid[{9, 1}];  // "Gh7"
    ASSERT_EQ(chart::fieldText(cell.main), "G");
    cell.quality = QStringLiteral("-7");
    EXPECT_EQ(EditorHelper::chordProgressionFromEditorCellGrid(parts.cellGrid, &parts.sources),
              "*A{T12F-7   |F-7   |G-7   Z ");

    // The first cell edited: its prefix tokens take the editor's order.
    parts.cellGrid[{1, 1}].quality = QStringLiteral("-6");
    EXPECT_EQ(EditorHelper::chordProgressionFromEditorCellGrid(parts.cellGrid, &parts.sources),
              "{*AT12F-6   |F-7   |G-7   Z ");
}

}  // namespace
}  // namespace ui::editor
