#include "library/musicxml.h"

#include <libxml/parser.h>
#include <libxml/tree.h>

#include <QFile>
#include <QList>

#include <algorithm>
#include <cmath>
#include <memory>
#include <utility>
#include <vector>

#include "library/musicxml_tables.h"
#include "model/bar_check.h"
#include "model/chart_parser.h"
#include "model/chord_spelling.h"
#include "model/keys.h"

namespace library::musicxml {
namespace {

using model::Chord;
using model::Measure;

struct DocFree {
    void operator()(xmlDoc* doc) const { xmlFreeDoc(doc); }
};
using Document = std::unique_ptr<xmlDoc, DocFree>;

const xmlChar* x(const char* text) {
    return reinterpret_cast<const xmlChar*>(text);
}

bool hasName(const xmlNode* node, const char* name) {
    return node->type == XML_ELEMENT_NODE && xmlStrEqual(node->name, x(name));
}

xmlNode* firstChild(xmlNode* parent, const char* name) {
    for (xmlNode* child = parent ? parent->children : nullptr; child; child = child->next) {
        if (hasName(child, name)) {
            return child;
        }
    }
    return nullptr;
}

// XML 1.0 cannot hold control characters (even escaped); a chart's texts may.
QByteArray xmlText(const QString& text) {
    QString clean = text;
    clean.removeIf([](QChar c) {
        const char16_t u = c.unicode();
        return (u < 0x20 && u != u'\t' && u != u'\n' && u != u'\r') || u == 0xFFFE || u == 0xFFFF;
    });
    return clean.toUtf8();
}

xmlNode* addChild(xmlNode* parent, const char* name, const QString& text = QString()) {
    const QByteArray bytes = xmlText(text);
    return xmlNewTextChild(parent, nullptr, x(name),
                           text.isNull() ? nullptr : x(bytes.constData()));
}

void setText(xmlNode* node, const QString& text) {
    const QByteArray bytes = xmlText(text);
    xmlChar* escaped = xmlEncodeSpecialChars(node->doc, x(bytes.constData()));
    xmlNodeSetContent(node, escaped);
    xmlFree(escaped);
}

void setAttribute(xmlNode* node, const char* name, const QString& value) {
    xmlSetProp(node, x(name), x(xmlText(value).constData()));
}

// Inserts `node` before the element child at `index`, or appends it past the end.
void insertChild(xmlNode* parent, xmlNode* node, int index) {
    int at = 0;
    for (xmlNode* child = parent->children; child; child = child->next) {
        if (child->type == XML_ELEMENT_NODE && at++ == index) {
            xmlAddPrevSibling(child, node);
            return;
        }
    }
    xmlAddChild(parent, node);
}

xmlNode* newElement(xmlDoc* doc, const char* name) {
    return xmlNewDocNode(doc, nullptr, x(name), nullptr);
}

// A chord of the bar as the chart writes it, with the beats the bar check gave it and
// the copies it added after it (one chart chord sounding as two entries).
struct WrittenChord {
    Chord chord;
    double beats = 0.0;
};

// Whether a length in beats is written as notes whose types are their lengths: whole
// sixteenths, or one triplet note (a half, a quarter or an eighth of a triplet).
bool hasNoteValues(double beats) {
    constexpr double kSliver = 1e-6;
    const double sixteenths = beats * 4.0;
    if (std::abs(sixteenths - std::round(sixteenths)) < kSliver) {
        return true;
    }
    for (const double triplet : {4.0 / 3.0, 2.0 / 3.0, 1.0 / 3.0}) {
        if (std::abs(beats - triplet) < kSliver) {
            return true;
        }
    }
    return false;
}

// The beats of the chords of a bar the player refuses, which fill the bar whatever its
// cells: each chord's share of its cells, as it is when every share has note values
// (three chords in four beats, triplets), else with its ends set at sixteenths (each
// chord one at least), so that every chord is notes whose types are their lengths.
void spreadOverTheBar(QList<WrittenChord>& written, const Measure& bar) {
    constexpr double kSixteenths = 4.0;
    const double quarters = quartersForTimeSignature(bar.timeSignature);
    double cells = 0.0;
    for (const WrittenChord& chord : written) {
        cells += chord.beats;
    }
    const int sixteenths = static_cast<int>(std::lround(quarters * kSixteenths));
    if (cells <= 0.0 || sixteenths < written.size()) {
        return;
    }
    const bool shares = std::all_of(written.cbegin(), written.cend(), [&](const WrittenChord& c) {
        return hasNoteValues(c.beats / cells * quarters);
    });
    if (shares) {
        return;
    }
    double before = 0.0;
    int end = 0;
    for (qsizetype i = 0; i < written.size(); ++i) {
        before += written[i].beats;
        const int left = static_cast<int>(written.size() - 1 - i);
        const int at = i + 1 == written.size()
                           ? sixteenths
                           : std::clamp(static_cast<int>(std::lround(before / cells * sixteenths)),
                                        end + 1, sixteenths - left);
        written[i].beats = (at - end) / kSixteenths;
        end = at;
    }
}

// Runs the bar check on one bar alone and silently: a bar the player would refuse
// keeps its cells' shares of the bar, and no other bar depends on it. The check may
// rewrite the meter and add copies of chords; only the beats come back, summed per chart
// chord.
QList<WrittenChord> beatsOfBar(const Measure& bar, const model::BeatsTable& table) {
    QList<Measure> probe{bar};
    // The bass note carries each chord's position through the check, so a copy the
    // check adds is known as its chord's.
    for (int i = 0; i < probe[0].chords.size(); ++i) {
        probe[0].chords[i].inversion = QString::number(i);
    }
    const bool checked = model::checkBarsAndSetBeatCodes(probe, false, QString(), table).ok();
    QList<WrittenChord> written;
    for (const Chord& chord : bar.chords) {
        written.append({chord, checked ? 0.0 : beatLengthOfCode(chord.cells)});
    }
    if (checked) {
        for (const Chord& coded : probe[0].chords) {
            const int index = coded.inversion.toInt();
            if (index >= 0 && index < written.size()) {
                written[index].beats += beatLengthOfCode(coded.cells);
            }
        }
    } else {
        spreadOverTheBar(written, bar);
    }
    return written;
}

struct ScoreWriter {
    xmlDoc* doc = nullptr;
    xmlNode* part = nullptr;
    int fifths = 0;
    bool minor = false;
    QString previousMeter = QStringLiteral("");
    QString previousBarLine;
    xmlNode* firstCodaMeasure = nullptr;
    model::BeatsTable beatsTable{false};
    std::vector<xmlNode*> measures;  // one per bar, in order

    void writeBar(const Measure& bar, int number);
    void writeAttributes(xmlNode* measure, const Measure& bar, int number);
    void writeBarLines(xmlNode* measure, const Measure& bar, int number);
    void writeEnding(xmlNode* first, xmlNode* last, const QString& mark, const char* lastType);
    // After the last bar: barlines in document order, then the endings' spans.
    void finish(const QList<Measure>& bars);
    void writeChord(xmlNode* measure, const WrittenChord& chord, double quarters, double total);
    void writeSlashes(xmlNode* measure, double duration, double quarters);
    void writeLongSlashes(xmlNode* measure, double duration);
    void placeCoda(xmlNode* measure);
};

xmlNode* directionFrame(xmlDoc* doc, xmlNode** type) {
    xmlNode* direction = newElement(doc, "direction");
    setAttribute(direction, "placement", QStringLiteral("above"));
    *type = addChild(direction, "direction-type");
    return direction;
}

xmlNode* barlineElement(xmlDoc* doc, QChar c) {
    xmlNode* barline = newElement(doc, "barline");
    const char* location = nullptr;
    const char* style = nullptr;
    const char* repeat = nullptr;
    switch (c.unicode()) {
        case u'[':
            location = "left", style = "light-light";
            break;
        case u']':
            location = "right", style = "light-light";
            break;
        case u'{':
            location = "left", style = "heavy-light", repeat = "forward";
            break;
        case u'}':
            location = "right", style = "light-heavy", repeat = "backward";
            break;
        case u'Z':
            location = "right", style = "light-heavy";
            break;
        default:
            break;
    }
    if (location) {
        setAttribute(barline, "location", QString::fromLatin1(location));
        addChild(barline, "bar-style", QString::fromLatin1(style));
    }
    if (repeat) {
        setAttribute(addChild(barline, "repeat"), "direction", QString::fromLatin1(repeat));
    }
    return barline;
}

xmlNode* barlineInMeasure(xmlNode* measure, const char* location) {
    for (xmlNode* child = measure->children; child; child = child->next) {
        if (!hasName(child, "barline")) {
            continue;
        }
        xmlChar* value = xmlGetProp(child, x("location"));
        const bool match = value && xmlStrEqual(value, x(location));
        xmlFree(value);
        if (match) {
            return child;
        }
    }
    xmlNode* barline = newElement(measure->doc, "barline");
    setAttribute(barline, "location", QString::fromLatin1(location));
    if (qstrcmp(location, "right") == 0)
        xmlAddChild(measure, barline);  // after the notes, where readers look for it
    else
        insertChild(measure, barline, 0);
    return barline;
}

bool hasLocation(xmlNode* node, const char* location) {
    if (!hasName(node, "barline"))
        return false;
    xmlChar* value = xmlGetProp(node, x("location"));
    const bool match = value && xmlStrEqual(value, x(location));
    xmlFree(value);
    return match;
}

// Readers take a measure's content in document order: its left barlines come first,
// its right ones after the notes and directions.
void orderBarlines(xmlNode* measure) {
    std::vector<xmlNode*> left, right;
    for (xmlNode* child = measure->children; child; child = child->next) {
        if (hasLocation(child, "left"))
            left.push_back(child);
        else if (hasLocation(child, "right"))
            right.push_back(child);
    }
    for (auto it = left.rbegin(); it != left.rend(); ++it) {
        xmlUnlinkNode(*it);
        insertChild(measure, *it, 0);
    }
    for (xmlNode* node : right) {
        xmlUnlinkNode(node);
        xmlAddChild(measure, node);
    }
}

void ScoreWriter::writeAttributes(xmlNode* measure, const Measure& bar, int number) {
    xmlNode* attributes = addChild(measure, "attributes");
    if (number == 1) {
        addChild(attributes, "divisions", QString::number(kDivisions));
        xmlNode* key = addChild(attributes, "key");
        addChild(key, "fifths", QString::number(fifths));
        addChild(key, "mode", minor ? QStringLiteral("minor") : QStringLiteral("major"));
    }
    if (bar.timeSignature != previousMeter) {
        const QString& meter = bar.timeSignature;
        xmlNode* time = addChild(attributes, "time");
        const bool twelve = meter == u"12";
        addChild(time, "beats", twelve ? QStringLiteral("12") : meter.left(1));
        addChild(time, "beat-type", twelve ? QStringLiteral("8") : meter.mid(1));
        previousMeter = meter;
    }
    if (number == 1) {
        xmlNode* clef = addChild(attributes, "clef");
        addChild(clef, "sign", QStringLiteral("G"));
        addChild(clef, "line", QStringLiteral("2"));
    }
}

void ScoreWriter::writeBarLines(xmlNode* measure, const Measure& bar, int number) {
    for (const QChar c : bar.barLine) {
        // A section start right after a repeat end would draw a second double bar.
        if (c == u'[' && number >= 3 && previousBarLine == u"}") {
            continue;
        }
        xmlAddChild(measure, barlineElement(doc, c));
    }
}

// An ending goes before any repeat of its barline, where the barline's content model
// puts it.
void insertEnding(xmlNode* barline, xmlNode* ending) {
    for (xmlNode* child = barline->children; child; child = child->next) {
        if (hasName(child, "repeat")) {
            xmlAddPrevSibling(child, ending);
            return;
        }
    }
    xmlAddChild(barline, ending);
}

// Where an ending that starts at bar `first` ends, and how: at the bar whose repeat
// sign closes it ("stop"), else at the bar before the next ending or section, or at
// the last bar; such an ending is closed ("stop") when another ending follows it and
// left open ("discontinue") when it is the last.
struct EndingSpan {
    qsizetype last;
    const char* type;
};

bool startsSection(const Measure& bar) {
    return bar.barLine.contains(u'[') || bar.barLine.contains(u'{') || !bar.rehearsalMark.isEmpty();
}

EndingSpan endingSpan(const QList<Measure>& bars, qsizetype first) {
    for (qsizetype i = first; i < bars.size(); ++i) {
        const Measure& bar = bars.at(i);
        if (bar.barLine.contains(u'}'))
            return {i, "stop"};
        const bool lastBar = i + 1 == bars.size();
        const bool sectionEnds = bar.barLine.contains(u']') || bar.barLine.contains(u'Z');
        const Measure* next = lastBar ? nullptr : &bars.at(i + 1);
        if (lastBar || sectionEnds || !next->endingMark.isEmpty() || startsSection(*next)) {
            const bool anotherFollows = next && !next->endingMark.isEmpty();
            return {i, anotherFollows ? "stop" : "discontinue"};
        }
    }
    return {bars.size() - 1, "discontinue"};
}

void ScoreWriter::writeEnding(xmlNode* first, xmlNode* last, const QString& mark,
                              const char* lastType) {
    // Ending numbers are positive; a mark such as "0" stands for an unnumbered ending.
    const bool numbered = mark.size() == 1 && mark.at(0) >= u'1' && mark.at(0) <= u'9';
    const QString number = numbered ? mark : QStringLiteral("");
    const auto ending = [&](const char* type) {
        xmlNode* node = newElement(doc, "ending");
        setAttribute(node, "number", number);
        setAttribute(node, "type", QString::fromLatin1(type));
        return node;
    };
    insertEnding(barlineInMeasure(first, "left"), ending("start"));
    insertEnding(barlineInMeasure(last, "right"), ending(lastType));
}

void ScoreWriter::finish(const QList<Measure>& bars) {
    for (xmlNode* measure : measures)
        orderBarlines(measure);
    for (qsizetype i = 0; i < bars.size() && i < qsizetype(measures.size()); ++i) {
        if (bars.at(i).endingMark.isEmpty())
            continue;
        const EndingSpan span = endingSpan(bars, i);
        writeEnding(measures[size_t(i)], measures[size_t(span.last)], bars.at(i).endingMark,
                    span.type);
    }
}

xmlNode* symbolDirection(xmlDoc* doc, const QString& symbol) {
    xmlNode* type = nullptr;
    xmlNode* direction = directionFrame(doc, &type);
    addChild(type, symbol == u"Q" ? "coda" : "segno");
    return direction;
}

xmlNode* firstCodaDirection(xmlNode* measure) {
    for (xmlNode* child = measure->children; child; child = child->next) {
        if (hasName(child, "direction") &&
            firstChild(firstChild(child, "direction-type"), "coda")) {
            return child;
        }
    }
    return nullptr;
}

// A second coda sign marks where the coda starts: the first one then reads as the
// "to coda" jump at the end of its bar.
void ScoreWriter::placeCoda(xmlNode* measure) {
    if (!firstCodaMeasure) {
        firstCodaMeasure = measure;
        return;
    }
    if (xmlNode* old = firstCodaDirection(firstCodaMeasure)) {
        xmlUnlinkNode(old);
        xmlFreeNode(old);
    }
    xmlAddChild(firstCodaMeasure, symbolDirection(doc, QStringLiteral("Q")));
}

xmlNode* rootElement(xmlDoc* doc, const Chord& chord) {
    xmlNode* root = newElement(doc, "root");
    if (chord.root == u"C" && chord.quality == u"n") {
        setAttribute(addChild(root, "root-step", QStringLiteral("C")), "text", QStringLiteral(""));
        return root;
    }
    addChild(root, "root-step", chord.root.left(1));
    const QString alter = chord.root.endsWith(u'b')   ? QStringLiteral("-1")
                          : chord.root.endsWith(u'#') ? QStringLiteral("1")
                                                      : QStringLiteral("0");
    addChild(root, "root-alter", alter);
    return root;
}

xmlNode* bassElement(xmlDoc* doc, const QString& note) {
    xmlNode* bass = newElement(doc, "bass");
    addChild(bass, "bass-step", note.left(1));
    if (note.endsWith(u'b')) {
        addChild(bass, "bass-alter", QStringLiteral("-1"));
    } else if (note.endsWith(u'#')) {
        addChild(bass, "bass-alter", QStringLiteral("1"));
    }
    return bass;
}

void addQuality(xmlNode* harmony, const QString& quality) {
    // A quality as musicians spell it ("m7b5", "maj7") has the kind of the chart's own.
    const HarmonyKind* row = harmonyKindOfQuality(model::chartQualityOf(quality).value_or(quality));
    if (!row) {
        // Free and editor-only qualities ("7alt", "*text*") are shown as written.
        xmlNode* kind = addChild(harmony, "kind", QStringLiteral("other"));
        setAttribute(kind, "text", quality);
        return;
    }
    xmlNode* kind = addChild(harmony, "kind", row->value);
    if (row->text) {
        setAttribute(kind, "text", *row->text);
    }
    for (const auto& [name, value] : row->attributes) {
        setAttribute(kind, name.toLatin1().constData(), value);
    }
    for (const HarmonyDegree& degree : row->degrees) {
        xmlNode* node = addChild(harmony, "degree");
        addChild(node, "degree-value", degree.value);
        addChild(node, "degree-alter", degree.alter);
        addChild(node, "degree-type", degree.type);
    }
}

// A tuplet's ratio: `actual` notes in the time of `normal`; {0, 0} for none.
struct Tuplet {
    int actual = 0;
    int normal = 0;
};

xmlNode* noteElement(xmlDoc* doc, const char* type, double duration, const char* notehead, bool dot,
                     int fifths, Tuplet tuplet = {}) {
    xmlNode* note = newElement(doc, "note");
    xmlNode* pitch = addChild(note, "pitch");
    addChild(pitch, "step", QStringLiteral("B"));
    if (fifths < 0) {
        addChild(pitch, "alter", QStringLiteral("-1"));
    }
    addChild(pitch, "octave", QStringLiteral("4"));
    // Durations are whole divisions; a sliver of a beat still lasts one.
    addChild(note, "duration", QString::number(std::max(1, static_cast<int>(duration))));
    addChild(note, "type", QString::fromLatin1(type));
    if (dot) {
        addChild(note, "dot");
    }
    if (tuplet.actual > 0) {
        xmlNode* modification = addChild(note, "time-modification");
        addChild(modification, "actual-notes", QString::number(tuplet.actual));
        addChild(modification, "normal-notes", QString::number(tuplet.normal));
    }
    if (qstrcmp(type, "quarter") == 0) {
        addChild(note, "stem", QStringLiteral("down"));
    }
    addChild(note, "notehead", QString::fromLatin1(notehead));
    return note;
}

void ScoreWriter::writeSlashes(xmlNode* measure, double duration, double quarters) {
    const int tenths = static_cast<int>(duration / (quarters * kDivisions) * quarters * 10.0);
    const auto note = [&](const char* type, double length, const char* head, bool dot) {
        xmlAddChild(measure, noteElement(doc, type, length, head, dot, fifths));
    };
    if (tenths == 10) {
        note("quarter", duration, "slash", false);
    } else if (tenths == 15) {
        note("quarter", duration, "slash", true);
    } else if (tenths == 20) {
        note("half", duration, "diamond", false);
    } else if (tenths == 27 || tenths == 30) {
        note("half", duration, "diamond", true);
    } else if (tenths == 35) {
        note("half", duration * 2.0 / 3.5, "diamond", false);
        note("quarter", duration * 1.5 / 3.5, "slash", true);
    } else if (tenths == 25) {
        // Two and a half beats: a half and an eighth, which add up to the chord.
        note("half", duration * 2.0 / 2.5, "diamond", false);
        note("eighth", duration * 0.5 / 2.5, "slash", false);
    } else {
        writeLongSlashes(measure, duration);
    }
}

// A chord's slashes for a length the table above does not give: notes whose types are
// their lengths (a whole note is four beats, not a bar of five or seven; an eighth half
// a beat, not a quarter), largest first; a length of thirds of a beat (three chords in a
// 4/4 bar) as one triplet note.
void ScoreWriter::writeLongSlashes(xmlNode* measure, double duration) {
    struct Value {
        const char* type;
        double beats;
        bool dot;
        const char* head;
    };
    static constexpr Value kValues[] = {
        {"whole", 6, true, "diamond"},   {"whole", 4, false, "diamond"},
        {"half", 3, true, "diamond"},    {"half", 2, false, "diamond"},
        {"quarter", 1.5, true, "slash"}, {"quarter", 1, false, "slash"},
        {"eighth", 0.75, true, "slash"}, {"eighth", 0.5, false, "slash"},
        {"16th", 0.25, false, "slash"},
    };
    constexpr double kSliver = 1e-6;
    const double beats = duration / kDivisions;
    for (const Value& value : kValues) {
        if (!value.dot && std::abs(beats * 1.5 - value.beats) < kSliver) {
            xmlAddChild(measure,
                        noteElement(doc, value.type, duration, value.head, false, fifths, {3, 2}));
            return;
        }
    }
    std::vector<std::pair<const Value*, double>> notes;  // each value and its divisions
    double left = beats;
    for (const Value& value : kValues) {
        while (left + kSliver >= value.beats) {
            notes.emplace_back(&value, value.beats * kDivisions);
            left -= value.beats;
        }
    }
    if (notes.empty()) {
        xmlAddChild(measure, noteElement(doc, "16th", duration, "slash", false, fifths));
        return;
    }
    // What no note value holds goes to the last note, so the bar keeps its length.
    notes.back().second += std::max(0.0, left) * kDivisions;
    for (const auto& [value, length] : notes) {
        xmlAddChild(measure,
                    noteElement(doc, value->type, length, value->head, value->dot, fifths));
    }
}

void ScoreWriter::writeChord(xmlNode* measure, const WrittenChord& written, double quarters,
                             double total) {
    const Chord& chord = written.chord;
    xmlNode* harmony = addChild(measure, "harmony");
    setAttribute(harmony, "print-frame", QStringLiteral("no"));
    setAttribute(harmony, "default-y", QStringLiteral("25"));
    setAttribute(harmony, "relative-x", QStringLiteral("10"));
    xmlAddChild(harmony, rootElement(doc, chord));
    if (chord.quality.isEmpty()) {
        setAttribute(addChild(harmony, "kind", QStringLiteral("major")), "text",
                     QStringLiteral(""));
    } else {
        addQuality(harmony, chord.quality);
    }
    if (!chord.inversion.isEmpty()) {
        insertChild(harmony, bassElement(doc, chord.inversion), 2);
    }
    const double duration = written.beats * quarters * kDivisions / (total == 0.0 ? 1.0 : total);
    writeSlashes(measure, duration, quarters);
}

void ScoreWriter::writeBar(const Measure& bar, int number) {
    xmlNode* measure = addChild(part, "measure");
    measures.push_back(measure);
    setAttribute(measure, "number", QString::number(number));
    xmlNode* print = addChild(measure, "print");
    if (number == 1) {
        addChild(addChild(print, "system-layout"), "top-system-distance", QStringLiteral("210"));
    } else if (number % 4 == 1) {
        setAttribute(print, "new-system", QStringLiteral("yes"));
    }
    writeAttributes(measure, bar, number);
    if (!bar.text.isEmpty()) {
        xmlNode* type = nullptr;
        xmlAddChild(measure, directionFrame(doc, &type));
        addChild(type, "words", bar.text);
    }
    if (!bar.symbol.isEmpty() && bar.symbol != u"f") {
        xmlAddChild(measure, symbolDirection(doc, bar.symbol));
    }
    writeBarLines(measure, bar, number);
    if (!bar.rehearsalMark.isEmpty()) {
        xmlNode* type = nullptr;
        xmlAddChild(measure, directionFrame(doc, &type));
        const QString& mark = bar.rehearsalMark;
        addChild(type, "rehearsal",
                 mark == u"i"   ? QStringLiteral("intro")
                 : mark == u"v" ? QStringLiteral("verse")
                                : mark);
    }
    const double quarters = quartersForTimeSignature(bar.timeSignature);
    if (bar.chords.isEmpty()) {
        // A bar written without a chord is a measure of its own: a whole-bar rest keeps
        // its length in the score.
        xmlNode* note = addChild(measure, "note");
        setAttribute(addChild(note, "rest"), "measure", QStringLiteral("yes"));
        addChild(note, "duration",
                 QString::number(std::max(1, static_cast<int>(quarters * kDivisions))));
    }
    const QList<WrittenChord> chords =
        bar.chords.isEmpty() ? QList<WrittenChord>() : beatsOfBar(bar, beatsTable);
    double total = 0.0;
    for (const WrittenChord& chord : chords) {
        total += chord.beats;
    }
    for (const WrittenChord& chord : chords) {
        writeChord(measure, chord, quarters, total);
    }
    if (bar.symbol == u"Q") {
        placeCoda(measure);
    }
    previousBarLine = bar.barLine;
}

foundation::Result<Document> templateDocument() {
    QFile file(QStringLiteral(":/musicxml/xmlTemplate.xml"));
    if (!file.open(QIODevice::ReadOnly)) {
        return foundation::makeError(QStringLiteral("MUSICXML_NO_TEMPLATE"));
    }
    const QByteArray bytes = file.readAll();
    Document doc(xmlReadMemory(bytes.constData(), static_cast<int>(bytes.size()), "xmlTemplate.xml",
                               "UTF-8", XML_PARSE_NONET | XML_PARSE_NOBLANKS));
    xmlNode* root = doc ? xmlDocGetRootElement(doc.get()) : nullptr;
    xmlNode* identification = firstChild(root, "identification");
    xmlNode* encoding = firstChild(identification, "encoding");
    if (!firstChild(root, "movement-title") || !firstChild(identification, "creator") ||
        !firstChild(encoding, "software") || !firstChild(encoding, "encoding-date") ||
        !firstChild(root, "part")) {
        return foundation::makeError(QStringLiteral("MUSICXML_NO_TEMPLATE"));
    }
    return doc;
}

void fillHeader(xmlNode* root, const model::Song& song, const ExportOptions& options) {
    if (!song.title.isEmpty()) {
        setText(firstChild(root, "movement-title"), song.titleWithArticleInTheFront());
    }
    xmlNode* identification = firstChild(root, "identification");
    if (!song.composer.isEmpty()) {
        setText(firstChild(identification, "creator"), song.flippedComposerNames());
    }
    if (!song.style.isEmpty()) {
        xmlNode* lyricist = newElement(root->doc, "creator");
        setAttribute(lyricist, "type", QStringLiteral("lyricist"));
        setText(lyricist, song.style);
        insertChild(identification, lyricist, 1);
    }
    xmlNode* encoding = firstChild(identification, "encoding");
    setText(firstChild(encoding, "software"),
            QStringLiteral("Zorvi Pro ") + options.softwareVersion);
    const QDate date = options.encodingDate.isNull() ? QDate::currentDate() : options.encodingDate;
    setText(firstChild(encoding, "encoding-date"), date.toString(QStringLiteral("yyyy-MM-dd")));
}

QByteArray serialised(xmlDoc* doc) {
    xmlChar* buffer = nullptr;
    int size = 0;
    xmlDocDumpFormatMemoryEnc(doc, &buffer, &size, "UTF-8", 1);
    QByteArray bytes(reinterpret_cast<const char*>(buffer), size);
    xmlFree(buffer);
    return bytes;
}

}  // namespace

foundation::Result<QByteArray> xmlDataFromSong(const model::Song& song, int keyDifference,
                                               const ExportOptions& options) {
    const int difference = ((keyDifference % 12) + 12) % 12;
    int keyValue = song.integerValueOfKeySignature() + difference;
    if (keyValue > 11) {
        keyValue -= 12;
    }
    const bool minor = song.keySignature.endsWith(u'-');
    const QString keyName = model::nameOfKeySignatureValue(keyValue, minor);

    model::ParseOptions parseOptions;
    parseOptions.keySignatureDiff = difference;
    parseOptions.keepingEmptyBars = true;
    foundation::Result<model::ChartParse> parsed = model::createChorusArray(song, parseOptions);
    if (!parsed) {
        return parsed.error();
    }
    if (parsed->bars.isEmpty()) {
        return foundation::makeError(QStringLiteral("MUSICXML_EMPTY_CHART"));
    }
    foundation::Result<Document> doc = templateDocument();
    if (!doc) {
        return doc.error();
    }
    xmlNode* root = xmlDocGetRootElement(doc->get());
    fillHeader(root, song, options);
    ScoreWriter writer;
    writer.doc = doc->get();
    writer.part = firstChild(root, "part");
    writer.fifths = model::fifthsForKeySignature(keyName).value_or(0);
    writer.minor = minor;
    const QString rule(57, u'=');
    for (int i = 0; i < parsed->bars.size(); ++i) {
        writer.writeBar(parsed->bars.at(i), i + 1);
        xmlAddChild(writer.part, xmlNewDocComment(doc->get(), x(rule.toLatin1().constData())));
    }
    writer.finish(parsed->bars);
    return serialised(doc->get());
}

}  // namespace library::musicxml
