/*
 * Writes one chart as six labelled lines: what the parser reads, what the walk draws, what the
 * band plays in two styles, the chord diagrams and the MusicXML. Each line starts from the same
 * song, made by readingSong, and the first five spell chord qualities through qualityText, so they
 * can be compared with one another. The walk runs first, because the chords it collects in
 * DrawnLine are what diagramsLine pairs with the diagrams on the canvas. Parser, band and export
 * errors are written into their own line, so the others still follow.
 */
#include "chart_readings_transcript.h"

#include "chart/chart_walk.h"
#include "chart/chord_code_store.h"
#include "chart/song_canvas.h"
#include "chords/chord_diagram.h"
#include "chords/chord_diagram_setup.h"
#include "engine/midi_generator.h"
#include "gfx/recording_canvas.h"
#include "library/musicxml.h"
#include "model/chart_parser.h"
#include "model/chord_spelling.h"
#include "styles/code_pass.h"

#include <QRegularExpression>
#include <QStringList>
#include <QXmlStreamReader>

#include <memory>
#include <vector>

namespace chart_transcript {
namespace {

model::Song songOf(const QString& chart) {
    return readingSong(chart);
}

// A quality as the chart's own, "{...}" around a spelling the chart has none for; a
// free quality keeps its stars.
QString qualityText(const QString& quality) {
    if (quality.startsWith(u'*')) {
        return quality;
    }
    // The test is whether there is a value, so an own quality that is empty text is written as
    // nothing and not as "{}".
    const std::optional<QString> own = model::chartQualityOf(quality);
    return own ? *own : u'{' + quality + u'}';
}

// The slash comes only with a bass: root D, quality -7 and bass G give "D-7/G" where the chart has
// -7 as its own quality.
QString chordText(const QString& root, const QString& quality, const QString& bass) {
    return root + qualityText(quality) + (bass.isEmpty() ? QString() : u'/' + bass);
}

QString chordText(const model::Chord& chord) {
    return chordText(chord.root, chord.quality, chord.inversion);
}

// The bar's marks in front of its chords: meter (where it changes), rehearsal mark,
// ending, sign, staff text.
QString marksOf(const model::Measure& bar, QString& meter) {
    QString marks;
    // The caller's meter is updated here and must live across the bars. It starts null, which
    // equals an empty signature, so a first bar without a meter writes no "T".
    if (bar.timeSignature != meter) {
        meter = bar.timeSignature;
        marks += u'T' + meter + u' ';
    }
    if (!bar.rehearsalMark.isEmpty()) {
        marks += u'*' + bar.rehearsalMark + u' ';
    }
    if (!bar.endingMark.isEmpty()) {
        marks += u'N' + bar.endingMark + u' ';
    }
    if (!bar.symbol.isEmpty()) {
        marks += bar.symbol + u' ';
    }
    if (!bar.text.isEmpty()) {
        marks += u'<' + bar.text + QStringLiteral("> ");
    }
    // Each mark ends in a blank, so the chords can follow directly and a bar without marks adds
    // nothing.
    return marks;
}

// Bars come out as "| T44 C D-7 | G7": the meter stands in the first bar and is left out of the
// second, which has the same one. A bar's own line text, if it has any, follows its chords.
QString writtenLine(const QString& chart) {
    model::ParseOptions options;
    options.keepingEmptyBars = true;
    options.forChordDiagrams = true;
    const auto parse = model::createChorusArray(songOf(chart), options);
    if (!parse.ok()) {
        // The reading becomes the error's key, and the transcript goes on with its other lines.
        return QStringLiteral("error ") + parse.error().key;
    }
    QString line;
    QString meter;
    for (const model::Measure& bar : parse->bars) {
        QStringList chords;
        for (const model::Chord& chord : bar.chords) {
            chords.append(chordText(chord));
        }
        line += QStringLiteral("| ") + marksOf(bar, meter) + chords.join(u' ') + u' ' +
                (bar.barLine.isEmpty() ? QString() : bar.barLine + u' ');
    }
    return line.trimmed();
}

// What the walk draws: bar lines, chords (alternates in parentheses), signs, marks; "/"
// where a row ends.
class DrawnLine final : public model::ChartLayoutHandler {
public:
    // Position markers, size marks, vertical space and the end symbol have no override here, so
    // they leave no trace in this text.
    QString text;
    // The chords that take a diagram, in drawing order.
    QList<model::ChartChordToken> diagramChords;

    void barLine(model::ChartBarLine kind, double /*x*/, double /*y*/) override {
        // Indexed by the enum's value, so the order must match ChartBarLine, and a new kind needs
        // an entry here.
        static const char* const kLines[] = {"|", "[", "]", "Z", "{", "}"};
        add(QString::fromLatin1(kLines[static_cast<int>(kind)]));
    }
    void cellSymbol(QChar token, double /*x*/, double /*y*/, bool /*small*/) override {
        add(QString(token));
    }
    void chord(const model::ChartChordToken& c, double /*x*/, double /*y*/) override {
        // A custom quality arrives without its stars and gets them back: root C with custom
        // quality 7b9 gives "C*7b9*".
        QString name = c.root + (c.custom ? u'*' + c.quality + u'*' : qualityText(c.quality)) +
                       (c.bass.isEmpty() ? QString() : u'/' + c.bass);
        if (!c.complete) {
            // The ~ marks a chord the walk reports as incomplete.
            name += u'~';
        }
        add(c.alternate ? u'(' + name + u')' : name);
        // Alternates, incomplete chords and chords without a quality present are left out.
        // diagramsLine matches this list to the drawn diagrams by order alone, so a chord wrongly
        // kept or dropped can shift the pairs after it.
        if (!c.alternate && c.complete && c.qualityPresent) {
            diagramChords.append(c);
        }
    }
    void rehearsalMark(QChar letter, double /*x*/, double /*y*/) override {
        add(u'*' + QString(letter));
    }
    void ending(QChar digit, double /*x*/, double /*y*/) override { add(u'N' + QString(digit)); }
    void navigationSymbol(QChar token, double /*x*/, double /*y*/) override { add(QString(token)); }
    void timeSignature(const QString& pair, double /*x*/, double /*y*/) override {
        add(u'T' + pair);
    }
    void staffText(const QString& staff, int /*raise*/, double /*x*/, double /*y*/) override {
        add(u'<' + staff + u'>');
    }
    void rowWrapped(double /*y*/) override { add(QStringLiteral("/")); }

private:
    void add(const QString& part) {
        text += (text.isEmpty() ? QString() : QStringLiteral(" ")) + part;
    }
};

// The band's bars in one style: each chord with its beat code, the closing bar as
// "stop"; or why it cannot play the chart.
QString bandLine(const QString& chart, const char* style) {
    styles::CodePass pass(songOf(chart), QString::fromLatin1(style), false, 0);
    // Apart from the chart and the style every input is a constant, so two runs ask the generator
    // for the same performance.
    engine::GenerationRequest request;
    request.song = songOf(chart);
    request.style = QString::fromLatin1(style);
    request.tempo = 120;
    request.choruses = 1;
    request.countInBars = 3;
    request.seed = 1;
    const engine::Performance performance = pass.generator().perform(request);
    if (!performance.ok()) {
        // A performance can fail without carrying an error, so the error is tested before it is
        // read.
        return QStringLiteral("refuses: ") +
               (performance.error ? performance.error->key + u' ' + performance.error->detail
                                  : QStringLiteral("no reason given"));
    }
    QString line;
    QString meter;
    for (const engine::PerformanceBar& played : performance.bars) {
        const model::Measure& bar = played.bar;
        QStringList chords;
        for (const model::Chord& chord : bar.chords) {
            // The number after the colon is the chord's cells: a C with 4 is written "C:4".
            chords.append(chordText(chord) + u':' + QString::number(chord.cells));
        }
        if (bar.timeSignature == u"Stop") {
            line += QStringLiteral("| stop ") + chords.join(u' ');
            // Leaves before the meter is updated, so "Stop" is never remembered as a meter.
            continue;
        }
        line += QStringLiteral("| ") +
                (bar.timeSignature != meter ? u'T' + bar.timeSignature + u' ' : QString()) +
                chords.join(u' ') + u' ';
        meter = bar.timeSignature;
    }
    return line.trimmed();
}

// The guitar code of one chord alone.
QString ownGuitarCode(const model::ChartChordToken& token, const model::Chord& before) {
    model::Chord chord;
    // W stands for the root before it. At the start of a chart there is none, and the root stays
    // empty.
    chord.root = token.root == u"W" ? before.root : token.root;
    // A custom quality gets its stars back, and a bare W takes over the quality before it. After
    // D-7, "W/G" becomes D-7 over G, while "W7" keeps only the root and becomes D7. The bass is
    // never taken over.
    chord.quality = token.custom                                    ? u'*' + token.quality + u'*'
                    : token.root == u"W" && token.quality.isEmpty() ? before.quality
                                                                    : token.quality;
    chord.inversion = token.bass;
    // The record is set up in place by setupGuitarChord and read back afterwards, so the order of
    // these calls matters.
    chords::GuitarChord record = chords::GuitarChord::guitarChord();
    chords::DiagramContext context;
    context.spelling = chords::DiagramSpelling::chart();
    chords::setupGuitarChord(record, chord, context);
    return record.chartEntry();
}

// Takes an entry with or without a name: only the part after the first "=" counts, or the whole
// text if there is none. An empty code is blank too, which covers the empty string
// QStringList::value gives for an index outside the list.
bool isBlankCode(const QString& entry) {
    const qsizetype equals = entry.indexOf(u'=');
    const QString code = equals < 0 ? entry : entry.mid(equals + 1);
    return code.isEmpty() || code == chords::kBlankGuitarCode;
}

// Each drawn chord with the guitar and the piano diagram drawn under it ("-" for none),
// and the guitar code the chord has of its own where the one drawn is another.
QString diagramsLine(const QString& chart, const QList<model::ChartChordToken>& drawn) {
    const model::ChordCodeKey guitarKey = model::ChordCodeKey::of(songOf(chart), 2, false, 0);
    const QStringList guitar = styles::chartChordCodes(guitarKey);
    // One index later reads both lists, so the piano codes have to run parallel to the guitar
    // codes.
    const QStringList piano =
        styles::chartChordCodes(model::ChordCodeKey::of(songOf(chart), 3, false, 0));
    // Each code labelled by its place in the list, a blank one kept blank.
    QStringList labelled;
    for (qsizetype i = 0; i < guitar.size(); ++i) {
        // Codes that are not blank all get one shape, since only the label in front of the "=" is
        // read back. Blank ones stay blank so that the canvas treats them as it would the real
        // ones.
        labelled.append(QStringLiteral("=%1").arg(
            isBlankCode(guitar[i]) ? chords::kBlankGuitarCode : QStringLiteral("x1xxxx")));
    }
    const std::vector<int> taken = drawnCodeIndexes(chart, labelled);
    QStringList line;
    // The next diagram not yet given to a chord. It only moves forward, so chords and diagrams are
    // paired in drawing order.
    std::size_t next = 0;
    model::Chord before;
    for (const model::ChartChordToken& token : drawn) {
        // Has to come before the update of `before`, since a W needs the chord in front of it and
        // not itself.
        const QString own = ownGuitarCode(token, before);
        before.root = token.root == u"W" ? before.root : token.root;
        // A bare W leaves the quality as it was. After D-7, W and W7 the remembered chord is D
        // with quality 7.
        if (token.root != u"W" || !token.quality.isEmpty()) {
            before.quality = token.custom ? u'*' + token.quality + u'*' : token.quality;
        }
        QString name = chordText(
            token.root, token.custom ? u'*' + token.quality + u'*' : token.quality, token.bass);
        if (isBlankCode(own)) {
            // A chord with no diagram: none drawn, or a muted grid standing for none.
            const bool drawnBlank = next < taken.size() && isBlankCode(guitar.value(taken[next]));
            line.append(name +
                        (drawnBlank ? QStringLiteral("=xxxxxx drawn") : QStringLiteral("=-")));
            next += drawnBlank ? 1 : 0;
            continue;
        }
        if (next >= taken.size()) {
            // The drawn diagrams have run out although this chord has a code, so the line shows
            // "=-" and the code it would have had.
            line.append(name + QStringLiteral("=- (own ") + own + u')');
            continue;
        }
        const int index = taken[next++];
        const QString shown = guitar.value(index);
        // Written as name=guitar/piano, with "-" where the piano list is shorter than the index.
        QString entry = name + u'=' + shown + u'/' + piano.value(index, QStringLiteral("-"));
        if (shown != own) {
            entry += QStringLiteral(" (own ") + own + u')';
        }
        line.append(entry);
    }
    // Diagrams left over mean that more were drawn than the chords account for; their number is
    // reported.
    if (next < taken.size()) {
        line.append(QStringLiteral("and %1 diagrams under no chord").arg(taken.size() - next));
    }
    // Both full lists close the line, so codes that were generated but not drawn are seen as well.
    return line.join(u' ') + QStringLiteral(" codes ") + QString::number(guitar.size()) + u':' +
           guitar.join(u',') + QStringLiteral(" piano ") + piano.join(u',');
}

// Each measure: its harmonies (root, kind, degrees) and notes (type, dot, duration).
QString musicXmlLine(const QString& chart) {
    const auto score = library::musicxml::xmlDataFromSong(songOf(chart), 0);
    if (!score.ok()) {
        return QStringLiteral("error ") + score.error().key;
    }
    QString line;
    QXmlStreamReader xml(*score);
    // Kept across loop turns: value and alter gather here until the type arrives and is written in
    // front. Value 9, alter -1 and type add give "add9b".
    QString degree;
    // atEnd is also true after a reading error, so a document that breaks off gives the line up to
    // that point.
    while (!xml.atEnd()) {
        xml.readNext();
        if (!xml.isStartElement()) {
            continue;
        }
        // Pieces are added as their elements come, so the order within a note is that of the
        // document. Elements not named below add nothing.
        const auto name = xml.name();
        if (name == u"measure") {
            line += QStringLiteral("| ");
        } else if (name == u"root-step" || name == u"bass-step") {
            line +=
                (name == u"bass-step" ? QStringLiteral("/") : QString()) + xml.readElementText();
        } else if (name == u"root-alter" || name == u"bass-alter") {
            line += alterSign(xml.readElementText());
        } else if (name == u"kind") {
            line += u'(' + xml.readElementText() + QStringLiteral(") ");
        } else if (name == u"degree-value") {
            degree = xml.readElementText();
        } else if (name == u"degree-alter") {
            degree += alterSign(xml.readElementText());
        } else if (name == u"degree-type") {
            line += xml.readElementText() + degree + u' ';
        } else if (name == u"rest") {
            line += QStringLiteral("rest");
        } else if (name == u"duration") {
            line += u':' + xml.readElementText() + u' ';
        } else if (name == u"type") {
            line += xml.readElementText();
        } else if (name == u"dot") {
            line += u'.';
        } else if (name == u"actual-notes") {
            line += QStringLiteral("(3) ");
        }
    }
    return line.trimmed();
}

}  // namespace

// Title and key are fixed, so the songs of two readings differ only in the chart text.
model::Song readingSong(const QString& chart) {
    model::Song song;
    song.title = QStringLiteral("Reading");
    song.keySignature = QStringLiteral("C");
    song.chordProgression = chart;
    return song;
}

// Only -1 and 1 have a sign; any other text, "0" included, gives nothing.
QString alterSign(const QString& alter) {
    return alter == u"-1" ? QStringLiteral("b") : alter == u"1" ? QStringLiteral("#") : QString();
}

// Finds which codes the canvas draws by putting a number in place of each name, drawing the chart
// into a recording and reading the numbers back. Of the codes "C=x32010" and "G7=320001" the
// second becomes "9002=320001", and the text 9002 in the recording gives index 1. The result is in
// recording order, and a code drawn twice is listed twice.
std::vector<int> drawnCodeIndexes(const QString& chart, const QStringList& codes) {
    QStringList labelled;
    for (qsizetype i = 0; i < codes.size(); ++i) {
        const qsizetype equals = codes[i].indexOf(u'=');
        // An entry without "=" keeps its whole text behind the number. The labels have four digits
        // up to index 998, which is as far as the pattern below matches.
        labelled.append(QString::number(9001 + i) + codes[i].mid(std::max<qsizetype>(0, equals)));
    }
    chart::SongCanvas canvas;
    canvas.setSong(songOf(chart));
    chart::ChartSettings settings;
    settings.songViewFont = 2;
    canvas.setSettings(settings);
    // The function ignores the key and hands out the labels. It holds a copy of them, so it does
    // not depend on this function's locals.
    auto store = std::make_shared<chart::ChordCodeStore>(
        [labelled](const model::ChordCodeKey&) { return labelled; });
    // The codes are generated before the drawing, under a key made from the canvas's own song, so
    // that they are in the store when the canvas draws.
    store->generateNow(model::ChordCodeKey::of(canvas.song(), 2, false, 0));
    canvas.setChordCodeStore(store);
    gfx::RecordingCanvas recording;
    canvas.draw(recording, {0, 0, 320, 2000});
    std::vector<int> indexes;
    static const QRegularExpression label(QStringLiteral("^9\\d\\d\\d$"));
    for (const auto& entry : recording.entries()) {
        // The whole text must be a label, so chord names and other texts in the recording are
        // passed over.
        if (entry.kind == gfx::RecordingCanvas::Kind::Text && label.match(entry.text).hasMatch()) {
            // Undoes the 9001 + i of the labelling: 9001 gives index 0.
            indexes.push_back(entry.text.toInt() - 9001);
        }
    }
    return indexes;
}

QString chartReadingsTranscript(const QString& chart) {
    DrawnLine drawn;
    // Fills both the text of the "drawn" line and the chords handed to diagramsLine, so it has to
    // run before either is used.
    chart::walkChart(chart, chart::WalkGrid{}, drawn);
    QString text;
    text += QStringLiteral("written ") + writtenLine(chart) + u'\n';
    text += QStringLiteral("drawn ") + drawn.text + u'\n';
    text += QStringLiteral("band swing ") + bandLine(chart, styles::kCodePassStyle) + u'\n';
    text += QStringLiteral("band even ") + bandLine(chart, "Pop-Rock") + u'\n';
    text += QStringLiteral("diagrams ") + diagramsLine(chart, drawn.diagramChords) + u'\n';
    text += QStringLiteral("musicxml ") + musicXmlLine(chart) + u'\n';
    return text;
}

}  // namespace chart_transcript
