/*
 * Implements styles whose content is data: a record gives each part's settings, and compiled rows
 * give its rhythms, lines, grooves and groups. A style creates its harmony, bass and drums on
 * first request and hands each the tables cached for the style's class name. The parts answer from
 * their record where it holds a value and otherwise fall back to the general instrument class. The
 * cache is shared by all styles and guarded by a mutex.
 */
#include "styles/data_style.h"

#include "styles/style_table_rows.h"

#include <QHash>
#include <QMutex>

#include <memory>

namespace styles {

namespace {

// A group's qualities, cut at spaces; each shares the constant text.
QStringList groupQualities(std::u16string_view text) {
    QStringList qualities;
    // Empty pieces are skipped, so repeated spaces yield no empty quality.
    for (const QStringView quality : QStringView(text).tokenize(u' ', Qt::SkipEmptyParts))
        qualities.append(tables::sharedText({quality.utf16(), size_t(quality.size())}));
    return qualities;
}

// The keys and texts share the compiled rows, so building a style's tables copies no text.
StyleTables buildTables(const QString& className) {
    StyleTables out;
    const tables::StyleTable* table = tables::findStyleTable(className);
    // An unknown class name gives empty tables, not an error.
    if (table == nullptr)
        return out;
    for (const tables::Row& row : table->rows) {
        const std::u16string_view kind = table->text(row.table);
        const QString key = tables::sharedText(table->text(row.key));
        const std::u16string_view text = table->text(row.text);
        if (kind == u"rhythms") {
            // Rows with the same key add up in row order, so a key holds a list of alternatives;
            // lines and grooves work the same way.
            out.rhythms[key].append(tables::sharedText(text));
        } else if (kind == u"lines") {
            out.lines[key].append(tables::sharedText(text));
        } else if (kind == u"grooves") {
            out.grooves[key].append(tables::sharedText(text));
        } else if (kind == u"groups") {
            // Assigned, not appended: one row carries the whole group, and a later row with the
            // same key replaces it.
            out.groups[key] = groupQualities(text);
        }
    }
    return out;
}

// Adds to a volume written in hex and keeps it within 0 to 127, as two upper-case digits: "5A"
// changed by 10 is 90 + 10 = 100, so "64". Text that is not hex counts as 0.
QString changedVolume(const QString& hex, int change) {
    bool ok = false;
    const int value = std::clamp(hex.toInt(&ok, 16) + change, 0, 127);
    return QStringLiteral("%1").arg(value, 2, 16, QLatin1Char('0')).toUpper();
}

}  // namespace

// The returned reference stays valid as the cache grows: the hash may move its shared pointers,
// but the tables they point to stay put, and no entry is removed.
const StyleTables& tablesFor(const QString& className) {
    static QMutex mutex;
    static QHash<QString, std::shared_ptr<const StyleTables>> cache;
    // Held while the tables are built too, so two threads asking for the same class build it once.
    QMutexLocker lock(&mutex);
    auto it = cache.find(className);
    if (it == cache.end()) {
        it = cache.insert(className, std::make_shared<const StyleTables>(buildTables(className)));
    }
    return **it;
}

DataHarmony::DataHarmony(const PartRecord& record, const StyleTables& tables,
                         engine::SettingsStore& store)
    : InstrumentHarmony(record.className, store), m_record(record), m_tables(tables) {}

int DataHarmony::defaultInstrument() const {
    // The base class is named explicitly; a plain call would come back to this override and never
    // end. The same holds for the other fallbacks below.
    return m_record.defaultInstrument.value_or(InstrumentHarmony::defaultInstrument());
}
QList<int> DataHarmony::allInstruments() const {
    return m_record.allInstruments.value_or(InstrumentHarmony::allInstruments());
}
QString DataHarmony::volume() const {
    return m_record.volume.value_or(InstrumentHarmony::volume());
}
QString DataHarmony::pickupBeat() const {
    return m_record.pickupBeat.value_or(InstrumentHarmony::pickupBeat());
}

DataBass::DataBass(const PartRecord& record, const StyleTables& tables,
                   engine::SettingsStore& store)
    : InstrumentBass(record.className, store), m_record(record), m_tables(tables) {}

int DataBass::defaultInstrument() const {
    return m_record.defaultInstrument.value_or(InstrumentBass::defaultInstrument());
}
QList<int> DataBass::allInstruments() const {
    return m_record.allInstruments.value_or(InstrumentBass::allInstruments());
}
QString DataBass::volume() const {
    const QString base = m_record.volume.value_or(InstrumentBass::volume());
    // The change applies to a recorded and an inherited volume alike. With no change the text is
    // passed on as written, without being reformatted.
    return m_record.volumeChange == 0 ? base : changedVolume(base, m_record.volumeChange);
}
QString DataBass::pickupBeat() const {
    return m_record.pickupBeat.value_or(InstrumentBass::pickupBeat());
}

DataDrums::DataDrums(const PartRecord& record, const StyleTables& tables,
                     engine::SettingsStore& store)
    : InstrumentDrums(record.className, store), m_record(record), m_tables(tables) {}

int DataDrums::defaultInstrument() const {
    return m_record.defaultInstrument.value_or(InstrumentDrums::defaultInstrument());
}
QList<int> DataDrums::allInstruments() const {
    return m_record.allInstruments.value_or(InstrumentDrums::allInstruments());
}
int DataDrums::nextAvailableInstrument() {
    // value_or would run the base method even when the record has a value. This method is not
    // const, so the base is called only when its answer is needed.
    if (m_record.nextAvailableInstrument)
        return *m_record.nextAvailableInstrument;
    return InstrumentDrums::nextAvailableInstrument();
}
QString DataDrums::volume() const {
    return m_record.volume.value_or(InstrumentDrums::volume());
}
QString DataDrums::stop() const {
    return m_record.stop.value_or(InstrumentDrums::stop());
}

DataStyle::DataStyle(const StyleRecord& record, engine::SettingsStore& store)
    : m_record(record), m_store(store) {}

// Built on the first call and owned by the style, so later calls return the same pointer. It is
// null when the record has no harmony, which callers must expect; bass and drums follow the same
// pattern.
engine::InstrumentHarmony* DataStyle::harmony() {
    if (!m_harmony && m_record.harmony) {
        m_harmony = std::make_unique<DataHarmony>(*m_record.harmony, tablesFor(m_record.className),
                                                  m_store);
    }
    return m_harmony.get();
}

engine::InstrumentBass* DataStyle::bass() {
    if (!m_bass && m_record.bass) {
        m_bass = std::make_unique<DataBass>(*m_record.bass, tablesFor(m_record.className), m_store);
    }
    return m_bass.get();
}

engine::InstrumentDrums* DataStyle::drums() {
    if (!m_drums && m_record.drums) {
        m_drums =
            std::make_unique<DataDrums>(*m_record.drums, tablesFor(m_record.className), m_store);
    }
    return m_drums.get();
}

// Text other than the two names tested, including none at all, selects the head choruses.
engine::PreStyleSections DataStyle::preStyleSections() const {
    if (m_record.preStyleSections == u"aSections")
        return engine::PreStyleSections::ASections;
    if (m_record.preStyleSections == u"headChorusASections")
        return engine::PreStyleSections::HeadChorusASections;
    return engine::PreStyleSections::HeadChoruses;
}

}  // namespace styles
