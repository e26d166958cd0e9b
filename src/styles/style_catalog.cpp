#include "styles/style_catalog.h"

#include "styles/data_style.h"

#include <QFile>
#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>

#include <array>

namespace styles {

namespace {

QList<int> intList(const QJsonArray& array) {
    QList<int> out;
    for (const auto& v : array)
        out.append(v.toInt());
    return out;
}

// "allInstruments" is a list, or {"thenBase": [...]} / {"baseThen": [...]} for a
// list joined to the part's base list, which is resolved by the part itself.
void readInstruments(const QJsonValue& value, PartRecord& part, const QList<int>& base) {
    if (value.isArray()) {
        part.allInstruments = intList(value.toArray());
    } else if (value.isObject()) {
        const QJsonObject o = value.toObject();
        if (o.contains("thenBase"))
            part.allInstruments = intList(o["thenBase"].toArray()) + base;
        if (o.contains("baseThen"))
            part.allInstruments = base + intList(o["baseThen"].toArray());
    }
}

std::optional<PartRecord> readPart(const QJsonObject& o, const QList<int>& baseInstruments) {
    if (o.isEmpty())
        return std::nullopt;
    PartRecord part;
    part.className = o["className"].toString();
    if (o.contains("defaultInstrument"))
        part.defaultInstrument = o["defaultInstrument"].toInt();
    readInstruments(o["allInstruments"], part, baseInstruments);
    if (o.contains("pickupBeat"))
        part.pickupBeat = o["pickupBeat"].toString();
    if (o.contains("volume"))
        part.volume = o["volume"].toString();
    part.volumeChange = o["volumeChange"].toInt();
    if (o.contains("stop"))
        part.stop = o["stop"].toString();
    if (o.contains("nextAvailableInstrument")) {
        part.nextAvailableInstrument = o["nextAvailableInstrument"].toInt();
    }
    part.embellishHarmoniesDefault = o["embellishHarmoniesDefault"].toBool();
    part.hasPreStyle = o["hasPreStyle"].toBool();
    part.isTwoBarGroove = o["isTwoBarGroove"].toBool();
    part.expectedKeyCount = o["tableKeyCount"].toInt();
    for (const auto& k : o["tableKeys"].toArray())
        part.expectedKeys.append(k.toString());
    part.pickupTicks = o["pickupTicks"].toInt(-1);
    part.tableDescription = o["tableDescription"].toString();
    return part;
}

QVector<StyleRecord> readRecords() {
    QVector<StyleRecord> records;
    QFile file(QStringLiteral(":/styles/styles.json"));
    if (!file.open(QIODevice::ReadOnly))
        return records;
    const QJsonArray array = QJsonDocument::fromJson(file.readAll()).array();
    for (const auto& value : array) {
        const QJsonObject o = value.toObject();
        StyleRecord r;
        r.className = o["className"].toString();
        r.pack = o["pack"].toString();
        r.name = o["name"].toString();
        r.defaultTempo = o["defaultTempo"].toInt();
        r.isSwing = o["isSwing"].toBool();
        r.layerOnly = o["layerOnly"].toBool();
        const bool pop = r.className.startsWith(QLatin1String("Pop"));
        const QList<int> harmonyBase =
            pop ? QList<int>{100, 101, 106, 103, 105, 102, 500, 501, 504, 502, 503}
                : QList<int>{100, 101, 106, 103, 105};
        const QList<int> bassBase =
            pop ? QList<int>{301, 302, 310, 309, 308, 300, 307, 311, 312, 304}
                : QList<int>{300, 301, 302, 304};
        r.harmony = readPart(o["harmony"].toObject(), harmonyBase);
        r.bass = readPart(o["bass"].toObject(), bassBase);
        r.drums = readPart(o["drums"].toObject(), {400, 401, 402});
        records.append(std::move(r));
    }
    return records;
}

}  // namespace

QString StyleRecord::displayName() const {
    if (pack.isEmpty())
        return {};
    return pack + QLatin1Char('-') + name;
}

const QVector<StyleRecord>& styleRecords() {
    static const QVector<StyleRecord> records = readRecords();
    return records;
}

const StyleRecord* findStyleRecord(const QString& className) {
    for (const auto& r : styleRecords()) {
        if (r.className == className)
            return &r;
    }
    return nullptr;
}

QVector<PatternRow> patternRows(const QString& className) {
    QVector<PatternRow> rows;
    QFile file(QStringLiteral(":/styles/tables/%1.tsv").arg(className));
    if (!file.open(QIODevice::ReadOnly))
        return rows;
    // Read whole and cut into views: a style's tables are parsed at every start.
    const QString text = QString::fromUtf8(file.readAll());
    for (QStringView line : QStringView(text).tokenize(u'\n', Qt::SkipEmptyParts)) {
        if (line.endsWith(u'\r'))
            line.chop(1);
        if (line.isEmpty() || line.startsWith(u'#'))
            continue;
        std::array<QStringView, 4> f;
        qsizetype count = 0;
        for (const QStringView field : line.tokenize(u'\t')) {
            if (count == qsizetype(f.size()))
                break;
            f[size_t(count++)] = field;
        }
        if (count < qsizetype(f.size()))
            continue;
        rows.append({f[0].toString(), f[1].toString(), f[2].toString(), f[3].toString()});
    }
    return rows;
}

void registerStyles(engine::StyleRegistry& registry) {
    for (const auto& record : styleRecords()) {
        const StyleRecord* r = &record;
        registry.add(record.className, [r](engine::SettingsStore& store) {
            return std::make_unique<DataStyle>(*r, store);
        });
    }
}

const engine::StyleRegistry& builtinStyles() {
    static const engine::StyleRegistry registry = [] {
        engine::StyleRegistry r;
        registerStyles(r);
        return r;
    }();
    return registry;
}

}  // namespace styles
