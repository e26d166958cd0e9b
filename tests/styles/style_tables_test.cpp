// The table checker: every pattern text of every style parses, fits its part
// and lasts exactly as long as its key says; stand-in tables are reported.
#include "engine/midi_event_reader.h"
#include "engine/midi_text.h"
#include "styles/style_catalog.h"

#include <QRegularExpression>
#include <QSet>

#include <gtest/gtest.h>

#include <iostream>
#include <map>
#include <set>
#include <string>
#include <utility>
#include <vector>

namespace {

enum class Part { Harmony, Layer, Bass, Drums };

int channelOf(Part part) {
    switch (part) {
        case Part::Harmony:
            return 1;
        case Part::Layer:
            return 8;
        case Part::Bass:
            return 2;
        case Part::Drums:
            return 10;
    }
    return 0;
}

// Fills the placeholders a part may hold with a plain note; any other letter
// left over makes the text fail to parse.
QString filled(QString text, Part part) {
    static const QRegularExpression bassNote("R([0-9A-Fa-f]{2})");
    static const QRegularExpression voice("[mMqQ][1-5]");
    static const QRegularExpression click("P[12P]");
    if (part == Part::Bass)
        text.replace(bassNote, "\\1");
    if (part == Part::Harmony || part == Part::Layer)
        text.replace(voice, "3C");
    if (part == Part::Drums)
        text.replace(click, "25");
    return text;
}

bool hexOnly(const QString& text) {
    static const QRegularExpression form("^[0-9A-Fa-f ]*$");
    return form.match(text).hasMatch();
}

// Checks one text; returns its length in ticks or -1 with a reason in `why`.
qint64 checkText(const QString& raw, Part part, std::string& why) {
    const QString text = filled(raw, part);
    if (!hexOnly(text)) {
        why = "placeholder that does not fit the part";
        return -1;
    }
    const auto events = engine::readMidiEvents(engine::dataBytesFromString(text));
    if (!events.ok()) {
        why = events.error().detail.toStdString();
        return -1;
    }
    std::map<int, int> sounding;
    for (const auto& e : events->events) {
        if (e.status == 0xFF)
            continue;
        if (e.channel() != channelOf(part)) {
            why = "event on channel " + std::to_string(e.channel());
            return -1;
        }
        const int kind = e.status & 0xF0;
        if (kind != 0x80 && kind != 0x90 && kind != 0xB0 && kind != 0xC0 &&
            !(kind == 0xE0 && part == Part::Harmony)) {
            why = "status not allowed for the part";
            return -1;
        }
        if (e.isNoteOn())
            ++sounding[e.note()];
        if (e.isNoteOff() && sounding[e.note()] > 0)
            --sounding[e.note()];
    }
    for (const auto& [note, count] : sounding) {
        if (count > 0) {
            why = "note " + std::to_string(note) + " never released";
            return -1;
        }
    }
    return events->lengthTicks;
}

// Spans a style states for its own codes ("spans" rows, key "<table> <code>",
// e.g. "rhythms 151" -> 960), where they differ from the common ones below.
using Spans = QHash<QString, qint64>;

Spans spansOf(const QVector<styles::PatternRow>& rows) {
    Spans spans;
    for (const auto& row : rows) {
        if (row.table == "spans")
            spans.insert(row.key, row.text.toLongLong());
    }
    return spans;
}

// Length a key stands for: a chord's beats (rhythms, lines) or a bar (grooves).
// A "tran" entry is 80 ticks shorter than its span (the filler adds them back).
qint64 expectedLength(const QString& table, const QString& key, const Spans& spans = {}) {
    const bool pre = key.startsWith('p');
    QString k = pre ? key.mid(1) : key;
    if (table == "grooves") {
        const int count = k.left(1).toInt();
        return k.mid(1, 1) == "8" ? count * 240 : count * 480;
    }
    // In a line key "15..." is code 1 with the quality "5" (or code 151, 152).
    static const QRegularExpression code("^(151|152|15|0|1|2|3|4)");
    static const QRegularExpression lineCode("^(151|152|0|1|2|3|4)");
    const QString c = (table == "lines" ? lineCode : code).match(k).captured(1);
    const qint64 tran = k.endsWith("tran") ? 80 : 0;
    const QString n = table == "rhythms" && k.mid(c.size()).startsWith('n') ? "n" : "";
    const QString p = pre ? "p" : "";
    for (const QString& candidate : {p + c + n, p + c, c + n, c}) {
        const auto it = spans.constFind(table + ' ' + candidate);
        if (it != spans.constEnd())
            return *it - tran;
    }
    if (tran)
        return expectedLength(table, key.left(key.size() - 4)) - tran;
    if (c == "0")
        return 1920;
    if (c.startsWith("15"))
        return 720;
    return c.toInt() * 480;
}

// A final chord may ring on, and the two halves of a split beat share their
// 1440 ticks unevenly in a part that leads by an eighth (960 + 480) or plays
// triplets (800 + 640); the style's own checks pin those lengths.
bool mayDifferFromItsKey(const QString& table, const QString& key, qint64 length) {
    if (table == "grooves")
        return false;
    const QString k = key.startsWith('p') ? key.mid(1) : key;
    if (k.startsWith('0'))
        return length >= 1920;
    if (k.startsWith(QLatin1String("151")))
        return length == 800 || length == 960;
    if (k.startsWith(QLatin1String("152")))
        return length == 640 || length == 480;
    return false;
}

Part partOf(const styles::StyleRecord& style, const QString& table) {
    if (table == "rhythms")
        return style.layerOnly ? Part::Layer : Part::Harmony;
    if (table == "lines")
        return Part::Bass;
    return Part::Drums;
}

TEST(StyleTables, EveryTextParsesFitsItsPartAndLastsItsKey) {
    for (const auto& style : styles::styleRecords()) {
        SCOPED_TRACE(style.className.toStdString());
        const auto rows = styles::patternRows(style.className);
        EXPECT_FALSE(rows.isEmpty());
        const Spans spans = spansOf(rows);
        for (const auto& row : rows) {
            if (row.table == "groups" || row.table == "spans")
                continue;
            SCOPED_TRACE((row.table + " " + row.key).toStdString());
            std::string why;
            const qint64 length = checkText(row.text, partOf(style, row.table), why);
            EXPECT_GE(length, 0) << why;
            // A style that states its spans is held to them exactly.
            if (length >= 0 &&
                (!spans.isEmpty() || !mayDifferFromItsKey(row.table, row.key, length))) {
                EXPECT_EQ(length, expectedLength(row.table, row.key, spans));
            }
        }
    }
}

TEST(StyleTables, PickupsAndStopsAreWellFormed) {
    for (const auto& style : styles::styleRecords()) {
        SCOPED_TRACE(style.className.toStdString());
        std::string why;
        if (style.harmony && style.harmony->pickupBeat) {
            const Part part = style.layerOnly ? Part::Layer : Part::Harmony;
            EXPECT_EQ(checkText(*style.harmony->pickupBeat, part, why), style.harmony->pickupTicks)
                << why;
        }
        if (style.bass && style.bass->pickupBeat) {
            EXPECT_EQ(checkText(*style.bass->pickupBeat, Part::Bass, why), style.bass->pickupTicks)
                << why;
        }
        if (style.drums && style.drums->stop) {
            EXPECT_GT(checkText(*style.drums->stop, Part::Drums, why), 0) << why;
        }
    }
}

// Key sets: a table written for its style must hold the keys and the count its
// description gives; a stand-in ("fixture") table is only reported.
TEST(StyleTables, KeySetsAndCountsPerStyle) {
    int fixtureStyles = 0;
    for (const auto& style : styles::styleRecords()) {
        SCOPED_TRACE(style.className.toStdString());
        QHash<QString, QSet<QString>> keys;
        QHash<QString, bool> fixture;
        for (const auto& row : styles::patternRows(style.className)) {
            keys[row.table].insert(row.key);
            if (row.provenance == "fixture")
                fixture[row.table] = true;
        }
        const std::pair<const char*, const std::optional<styles::PartRecord>*> parts[] = {
            {"rhythms", &style.harmony}, {"lines", &style.bass}, {"grooves", &style.drums}};
        bool reported = false;
        for (const auto& [table, part] : parts) {
            if (!part->has_value() || (*part)->expectedKeyCount == 0)
                continue;
            if (style.className.endsWith("Bluegrass") && QString(table) == "grooves")
                continue;
            const auto& record = **part;
            const int count = static_cast<int>(keys[table].size());
            QSet<QString> missing;
            for (const QString& k : record.expectedKeys) {
                if (!keys[table].contains(k))
                    missing.insert(k);
            }
            if (fixture[table]) {
                if (count != record.expectedKeyCount || !missing.isEmpty()) {
                    std::cout << "fixture " << style.className.toStdString() << " " << table << ": "
                              << count << " keys, the style's own table has "
                              << record.expectedKeyCount << "\n";
                }
                reported = true;
            } else {
                EXPECT_EQ(count, record.expectedKeyCount) << table;
                EXPECT_TRUE(missing.isEmpty()) << table;
            }
        }
        if (reported)
            ++fixtureStyles;
    }
    std::cout << fixtureStyles << " styles still play stand-in tables\n";
}

TEST(StyleTables, QuotedGroupTablesPutEachQualityInOneGroup) {
    for (const char* name : {"JazzMediumUpSwing", "JazzGuitarTrio", "JazzBossaNova", "PopRock"}) {
        SCOPED_TRACE(name);
        QHash<QString, QString> owner;
        for (const auto& row : styles::patternRows(name)) {
            if (row.table != "groups")
                continue;
            EXPECT_EQ(row.provenance, "quoted");
            for (const QString& q : row.text.split(' ', Qt::SkipEmptyParts)) {
                EXPECT_FALSE(owner.contains(q)) << q.toStdString();
                owner.insert(q, row.key);
            }
        }
        EXPECT_FALSE(owner.isEmpty());
    }
}

// Each placeholder of a text stands for a note of its own (two voices of one chord
// are two notes), so that a note struck twice is the same token struck twice.
QString withDistinctNotes(QString text) {
    static const QRegularExpression voice("([mMqQ])([1-5])");
    static const QRegularExpression bassNote("R([0-9A-Fa-f]{2})");
    static const QRegularExpression click("P([12P])");
    QString out;
    qsizetype at = 0;
    auto it = voice.globalMatch(text);
    while (it.hasNext()) {
        const auto m = it.next();
        out += QStringView(text).mid(at, m.capturedStart() - at);
        const int set = m.captured(1).toLower() == "m" ? 0x10 : 0x20;
        out += QString::number(set + m.captured(2).toInt(), 16).rightJustified(2, '0');
        at = m.capturedEnd();
    }
    out += QStringView(text).mid(at);
    out.replace(bassNote, "\\1");
    out.replace(QStringLiteral("PP"), QStringLiteral("7D"));
    out.replace(click, "7\\1");
    return out;
}

// The notes a text strikes twice at one tick, as "note@tick". A stroke at velocity 1
// is a time-keeping note that sounds nothing, not a strike.
std::vector<std::string> doubleStrikes(const QString& raw) {
    std::vector<std::string> out;
    const auto events = engine::readMidiEvents(engine::dataBytesFromString(withDistinctNotes(raw)));
    if (!events.ok())
        return out;  // the text checks above report it
    std::set<std::pair<quint32, int>> struck;
    for (const auto& e : events->events) {
        if (!e.isNoteOn() || quint8(e.data[1]) <= 1)
            continue;
        if (!struck.insert({e.tick, e.note()}).second)
            out.push_back(std::to_string(e.note()) + "@" + std::to_string(e.tick));
    }
    return out;
}

class StyleTableStrikes : public testing::TestWithParam<std::string> {};

// A note struck twice at one tick sounds as two voices in phase: twice the level on
// that stroke (the clipping of a mix), not a louder note.
TEST_P(StyleTableStrikes, NoRowStrikesOneNoteTwiceAtOneTick) {
    for (const auto& row : styles::patternRows(QString::fromStdString(GetParam()))) {
        if (row.table == "groups" || row.table == "spans")
            continue;
        for (const std::string& strike : doubleStrikes(row.text))
            ADD_FAILURE() << row.table.toStdString() << " " << row.key.toStdString() << " ("
                          << row.provenance.toStdString() << ") strikes note " << strike
                          << " twice";
    }
}

TEST(StyleTableStrikes, TheCheckSeesAStrokeStruckTwice) {
    // Slow Rock's old B-section bar end: the kick at 127 and its pickup at 100.
    EXPECT_EQ(doubleStrikes("00 99 24 7F 00 24 64 00 33 21 78 89 24 00 00 24 00 00 33 00"),
              std::vector<std::string>{"36@0"});
    // Two voices of one chord, the same voice again later, a silent time-keeping note.
    EXPECT_TRUE(doubleStrikes("00 90 m1 50 00 m2 50 60 80 m1 00 00 m2 00 00 90 m1 50 00 m1 01 "
                              "60 80 m1 00 00 m1 00")
                    .empty());
    EXPECT_EQ(doubleStrikes("00 90 m1 50 00 q1 50 00 m1 40 60 80 m1 00 00 q1 00 00 m1 00"),
              std::vector<std::string>{"17@0"});
}

std::vector<std::string> everyTable() {
    std::vector<std::string> out;
    for (const auto& record : styles::styleRecords())
        out.push_back(record.className.toStdString());
    return out;
}

INSTANTIATE_TEST_SUITE_P(EveryStyle, StyleTableStrikes, testing::ValuesIn(everyTable()),
                         [](const testing::TestParamInfo<std::string>& info) {
                             return info.param;
                         });

}  // namespace
