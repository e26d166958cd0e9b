/*
 * Turns the constant catalogue rows into StyleRecords and registers a factory for each. The first
 * call of styleRecords() reads all rows through readRecords() and readPart(), and the result is
 * kept for the rest of the run. Lookups and factories hand out pointers into that one vector, so
 * it must never be changed or rebuilt. Pattern rows take a separate path and are gathered anew on
 * each call.
 */
#include "styles/style_catalog.h"

#include "styles/data_style.h"
#include "styles/style_catalog_rows.h"
#include "styles/style_table_rows.h"

namespace styles {

namespace {

// The catalogue's constant text, shared: no copy, and a change detaches.
QString text(const char16_t* utf16) {
    // The pointer becomes a string view by scanning for its closing 0, so it must not be null;
    // optionalText() tests for that first.
    return tables::sharedText(utf16);
}

std::optional<QString> optionalText(const char16_t* utf16) {
    // Only a null pointer means unset. An empty text is a set value and replaces the base answer.
    if (utf16 == nullptr)
        return std::nullopt;
    return text(utf16);
}

std::optional<int> optionalInt(const catalog::OptionalInt& value) {
    // The flag decides, not the number, so a present 0 stays a real value.
    if (!value.present)
        return std::nullopt;
    return value.value;
}

// A list, or a list joined to the part's base list, which is resolved by the part itself.
std::optional<QList<int>> instruments(const catalog::PartRow& row, const QList<int>& base) {
    const QList<int> listed(row.instruments.begin(), row.instruments.end());
    switch (row.instrumentsForm) {
        case catalog::InstrumentsForm::kList:
            return listed;
        // The order is kept and duplicates are not removed: a listed {7} with base {400, 401, 402}
        // gives {7, 400, 401, 402}, and kBaseThen gives {400, 401, 402, 7}.
        case catalog::InstrumentsForm::kThenBase:
            return listed + base;
        case catalog::InstrumentsForm::kBaseThen:
            return base + listed;
        case catalog::InstrumentsForm::kNone:
            break;
    }
    // Unset differs from kList with no entries, which yields a set but empty list.
    return std::nullopt;
}

std::optional<PartRecord> readPart(const catalog::PartRow& row, const QList<int>& baseInstruments) {
    // The whole part stays unset, so a style without drums differs from one whose drums only use
    // defaults.
    if (!row.present)
        return std::nullopt;
    PartRecord part;
    part.className = text(row.className);
    part.defaultInstrument = optionalInt(row.defaultInstrument);
    part.allInstruments = instruments(row, baseInstruments);
    part.pickupBeat = optionalText(row.pickupBeat);
    part.volume = optionalText(row.volume);
    part.volumeChange = row.volumeChange;
    part.stop = optionalText(row.stop);
    part.nextAvailableInstrument = optionalInt(row.nextAvailableInstrument);
    part.embellishHarmoniesDefault = row.embellishHarmoniesDefault;
    part.hasPreStyle = row.hasPreStyle;
    part.isTwoBarGroove = row.isTwoBarGroove;
    part.expectedKeyCount = row.expectedKeyCount;
    part.expectedKeys.reserve(qsizetype(row.expectedKeys.size()));
    for (const char16_t* key : row.expectedKeys)
        part.expectedKeys.append(text(key));
    part.pickupTicks = row.pickupTicks;
    part.tableDescription = text(row.tableDescription);
    return part;
}

QVector<StyleRecord> readRecords() {
    QVector<StyleRecord> records;
    const std::span<const catalog::RecordRow> rows = catalog::recordRows();
    records.reserve(qsizetype(rows.size()));
    for (const catalog::RecordRow& row : rows) {
        StyleRecord r;
        r.className = text(row.className);
        r.pack = text(row.pack);
        r.name = text(row.name);
        r.defaultTempo = row.defaultTempo;
        r.isSwing = row.isSwing;
        r.layerOnly = row.layerOnly;
        r.preStyleSections = text(row.preStyleSections);
        r.drawsBassLines = row.drawsBassLines;
        r.doubleTime = row.doubleTime;
        r.layer = text(row.layer);
        // The class name's prefix, matched with case, picks the base lists. A "Pop" style gets 11
        // harmony and 10 bass instruments instead of 5 and 4, and its bass list starts with 301
        // rather than 300. Drums have one base list for all styles.
        const bool pop = r.className.startsWith(QLatin1String("Pop"));
        const QList<int> harmonyBase =
            pop ? QList<int>{100, 101, 106, 103, 105, 102, 500, 501, 504, 502, 503}
                : QList<int>{100, 101, 106, 103, 105};
        const QList<int> bassBase =
            pop ? QList<int>{301, 302, 310, 309, 308, 300, 307, 311, 312, 304}
                : QList<int>{300, 301, 302, 304};
        r.harmony = readPart(row.harmony, harmonyBase);
        r.bass = readPart(row.bass, bassBase);
        r.drums = readPart(row.drums, {400, 401, 402});
        records.append(std::move(r));
    }
    return records;
}

}  // namespace

QString StyleRecord::displayName() const {
    // An empty pack gives an empty name even when the name field is set.
    if (pack.isEmpty())
        return {};
    return pack + QLatin1Char('-') + name;
}

const QVector<StyleRecord>& styleRecords() {
    static const QVector<StyleRecord> records = readRecords();
    return records;
}

// Exact, case-sensitive match by linear search. The pointer stays good for the rest of the run;
// null means no such style.
const StyleRecord* findStyleRecord(const QString& className) {
    for (const auto& r : styleRecords()) {
        if (r.className == className)
            return &r;
    }
    return nullptr;
}

QVector<PatternRow> patternRows(const QString& className) {
    QVector<PatternRow> rows;
    const tables::StyleTable* table = tables::findStyleTable(className);
    if (table == nullptr)
        return rows;
    rows.reserve(qsizetype(table->rows.size()));
    for (const tables::Row& row : table->rows) {
        // All four fields are QStrings, so a swapped order would still compile; it must follow the
        // members of PatternRow.
        rows.append({tables::sharedText(table->text(row.table)),
                     tables::sharedText(table->text(row.key)),
                     tables::sharedText(table->text(row.provenance)),
                     tables::sharedText(table->text(row.text))});
    }
    return rows;
}

void registerStyles(engine::StyleRegistry& registry) {
    // Layer-only records are registered too, so a layer can be made from its class name.
    for (const auto& record : styleRecords()) {
        const StyleRecord* r = &record;
        // The factory keeps the record's address but receives the store on each call, so one
        // registry can serve different stores.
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
