// The catalogue is compiled from data/styles.json into constant rows; the records made
// from them must be the ones a JSON reader makes from the file itself.
#include "styles/style_catalog.h"

#include <gtest/gtest.h>

#include <QFile>
#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>

namespace {

// Keeps the file's order, which the list comparisons in expectPart() depend on. An element that is
// not a number becomes 0.
QList<int> intList(const QJsonArray& array) {
    QList<int> out;
    for (const auto& v : array)
        out.append(v.toInt());
    return out;
}

std::optional<int> optionalInt(const QJsonObject& o, const char* key) {
    // An absent key must stay different from a stated 0, which toInt() alone would not show.
    if (!o.contains(QLatin1String(key)))
        return std::nullopt;
    return o[QLatin1String(key)].toInt();
}

std::optional<QString> optionalText(const QJsonObject& o, const char* key) {
    // As with the numbers, an absent key gives nullopt and a stated empty text gives an empty
    // string.
    if (!o.contains(QLatin1String(key)))
        return std::nullopt;
    return o[QLatin1String(key)].toString();
}

// The part as the file states it; the base lists are checked through the records.
void expectPart(const QJsonValue& value, const std::optional<styles::PartRecord>& part,
                const QList<int>& base) {
    // A missing or null part turns into an empty object here, and the record must then have no
    // part. A failed ASSERT leaves this helper only, so the caller goes on with the next part.
    const QJsonObject o = value.toObject();
    ASSERT_EQ(part.has_value(), !o.isEmpty());
    if (!part)
        return;
    EXPECT_EQ(part->className, o["className"].toString());
    EXPECT_EQ(part->defaultInstrument, optionalInt(o, "defaultInstrument"));
    // The file lists instruments in one of three ways: a plain array is complete in itself,
    // "baseThen" adds its list after the base and "thenBase" puts it before. With the base 400,
    // 401, 402 and the list 7, these give 400, 401, 402, 7 and 7, 400, 401, 402. Without any of
    // them the expected value stays nullopt.
    const QJsonValue listed = o["allInstruments"];
    std::optional<QList<int>> instruments;
    if (listed.isArray())
        instruments = intList(listed.toArray());
    else if (listed.toObject().contains("baseThen"))
        instruments = base + intList(listed["baseThen"].toArray());
    else if (listed.toObject().contains("thenBase"))
        instruments = intList(listed["thenBase"].toArray()) + base;
    EXPECT_EQ(part->allInstruments, instruments);
    EXPECT_EQ(part->pickupBeat, optionalText(o, "pickupBeat"));
    EXPECT_EQ(part->volume, optionalText(o, "volume"));
    // Plain fields have no absent state: a key missing from the file is expected as 0, false or
    // empty text.
    EXPECT_EQ(part->volumeChange, o["volumeChange"].toInt());
    EXPECT_EQ(part->stop, optionalText(o, "stop"));
    EXPECT_EQ(part->nextAvailableInstrument, optionalInt(o, "nextAvailableInstrument"));
    EXPECT_EQ(part->embellishHarmoniesDefault, o["embellishHarmoniesDefault"].toBool());
    EXPECT_EQ(part->hasPreStyle, o["hasPreStyle"].toBool());
    EXPECT_EQ(part->isTwoBarGroove, o["isTwoBarGroove"].toBool());
    EXPECT_EQ(part->expectedKeyCount, o["tableKeyCount"].toInt());
    QStringList keys;
    for (const auto& k : o["tableKeys"].toArray())
        keys.append(k.toString());
    EXPECT_EQ(part->expectedKeys, keys);
    // An absent key is expected as -1, which keeps it apart from a stated 0.
    EXPECT_EQ(part->pickupTicks, o["pickupTicks"].toInt(-1));
    EXPECT_EQ(part->tableDescription, o["tableDescription"].toString());
}

TEST(StyleCatalogRows, RecordsAreTheDataFilesRecords) {
    // Read from the source tree when the test runs, so the sources must still be where they were
    // at build time.
    QFile file(QStringLiteral(ZORVI_SOURCE_DIR "/src/styles/data/styles.json"));
    ASSERT_TRUE(file.open(QIODevice::ReadOnly));
    QJsonParseError error;
    const QJsonArray array = QJsonDocument::fromJson(file.readAll(), &error).array();
    // Must be checked before the records: text that fails to parse gives an empty array, and the
    // loop below would then compare nothing.
    ASSERT_EQ(error.error, QJsonParseError::NoError) << error.errorString().toStdString();
    const auto& records = styles::styleRecords();
    // Guards the indexing below, where row i of the file is compared with record i; the order must
    // match as well as the content.
    ASSERT_EQ(records.size(), array.size());
    for (qsizetype i = 0; i < array.size(); ++i) {
        const QJsonObject o = array[i].toObject();
        const styles::StyleRecord& r = records[i];
        SCOPED_TRACE(r.className.toStdString());
        EXPECT_EQ(r.className, o["className"].toString());
        EXPECT_EQ(r.pack, o["pack"].toString());
        EXPECT_EQ(r.name, o["name"].toString());
        EXPECT_EQ(r.defaultTempo, o["defaultTempo"].toInt());
        EXPECT_EQ(r.isSwing, o["isSwing"].toBool());
        EXPECT_EQ(r.layerOnly, o["layerOnly"].toBool());
        // Pop parts choose among more sounds than jazz and Latin ones.
        const bool pop = r.className.startsWith(QLatin1String("Pop"));
        // The base list is chosen by class name and its order counts, since it becomes part of the
        // expected list. The Pop bass list, for example, starts with 301 and the other with 300.
        expectPart(o["harmony"], r.harmony,
                   pop ? QList<int>{100, 101, 106, 103, 105, 102, 500, 501, 504, 502, 503}
                       : QList<int>{100, 101, 106, 103, 105});
        expectPart(o["bass"], r.bass,
                   pop ? QList<int>{301, 302, 310, 309, 308, 300, 307, 311, 312, 304}
                       : QList<int>{300, 301, 302, 304});
        // The drums have one base list for Pop and the other styles alike.
        expectPart(o["drums"], r.drums, {400, 401, 402});
    }
}

}  // namespace
