/*
 * Answers the engine's questions about a style from constant data instead of from a class per
 * style. DataStyle refers to one StyleRecord and hands each part its PartRecord, the style's
 * tables and the settings store. A part then takes its constants from the record and its patterns
 * from the tables. Records and tables are held by reference, so they must outlive every style and
 * part made from them.
 */
#pragma once

#include "engine/zorvi_pro_style.h"
#include "styles/style_catalog.h"

#include <memory>

namespace styles {

// The tables of one style, built once per process and shared by its style objects.
struct StyleTables {
    // Harmony plays from rhythms, bass from lines and groups, drums from grooves.
    engine::PatternTable rhythms;
    engine::PatternTable lines;
    engine::PatternTable groups;
    engine::PatternTable grooves;
};
// Parts keep the returned reference as m_tables, so the tables must stay at one address while any
// part lives.
const StyleTables& tablesFor(const QString& className);

class DataHarmony final : public engine::InstrumentHarmony {
public:
    DataHarmony(const PartRecord& record, const StyleTables& tables, engine::SettingsStore& store);
    int defaultInstrument() const override;
    QList<int> allInstruments() const override;
    QString volume() const override;
    QString pickupBeat() const override;
    bool hasPreStyle() const override { return m_record.hasPreStyle; }
    bool isTwoBarGroove() const override { return m_record.isTwoBarGroove; }
    bool embellishHarmoniesDefault() const override { return m_record.embellishHarmoniesDefault; }
    const engine::PatternTable& rhythms() const override { return m_tables.rhythms; }

private:
    // Refers into the optional PartRecord of a StyleRecord, so that optional must hold a value
    // before a part is made.
    const PartRecord& m_record;
    const StyleTables& m_tables;
};

class DataBass final : public engine::InstrumentBass {
public:
    DataBass(const PartRecord& record, const StyleTables& tables, engine::SettingsStore& store);
    int defaultInstrument() const override;
    QList<int> allInstruments() const override;
    QString volume() const override;
    QString pickupBeat() const override;
    bool hasPreStyle() const override { return m_record.hasPreStyle; }
    bool isTwoBarGroove() const override { return m_record.isTwoBarGroove; }
    const engine::PatternTable& groups() const override { return m_tables.groups; }
    const engine::PatternTable& lines() const override { return m_tables.lines; }

private:
    const PartRecord& m_record;
    const StyleTables& m_tables;
};

class DataDrums final : public engine::InstrumentDrums {
public:
    DataDrums(const PartRecord& record, const StyleTables& tables, engine::SettingsStore& store);
    int defaultInstrument() const override;
    QList<int> allInstruments() const override;
    int nextAvailableInstrument() override;
    QString volume() const override;
    bool hasPreStyle() const override { return m_record.hasPreStyle; }
    bool isTwoBarGroove() const override { return m_record.isTwoBarGroove; }
    const engine::PatternTable& grooves() const override { return m_tables.grooves; }
    QString stop() const override;

private:
    const PartRecord& m_record;
    const StyleTables& m_tables;
};

// One generic style class: constants and tables from its record; parts made on
// first use and kept.
class DataStyle final : public engine::ZorviProStyle {
public:
    DataStyle(const StyleRecord& record, engine::SettingsStore& store);
    engine::InstrumentHarmony* harmony() override;
    engine::InstrumentBass* bass() override;
    engine::InstrumentDrums* drums() override;
    int defaultTempo() const override { return m_record.defaultTempo; }
    bool isSwing() const override { return m_record.isSwing; }
    engine::PreStyleSections preStyleSections() const override;
    bool drawsBassLines() const override { return m_record.drawsBassLines; }
    bool playsDoubleTime() const override { return m_record.doubleTime; }
    // Gives a class name, not an object: the caller has to look the layer up, and an empty name
    // means there is none.
    QString layerClassName() const override { return m_record.layer; }

private:
    const StyleRecord& m_record;
    engine::SettingsStore& m_store;
    // Null until the part is first asked for. The style owns its parts, so pointers from
    // harmony(), bass() and drums() must not be deleted by callers or used after the style is
    // gone.
    std::unique_ptr<DataHarmony> m_harmony;
    std::unique_ptr<DataBass> m_bass;
    std::unique_ptr<DataDrums> m_drums;
};

}  // namespace styles
