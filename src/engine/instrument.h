#pragma once

#include "engine/settings_store.h"
#include "engine/voicings.h"

#include <QHash>
#include <QList>
#include <QString>
#include <QStringList>

#include <optional>

namespace engine {

// Key text -> alternatives. Pattern tables of every part use this shape.
using PatternTable = QHash<QString, QStringList>;

// A part of a style (comping, bass or drums): its instrument choice, stored per
// part class name, the General MIDI program and volume, its pickup beat and the
// flags that select variant tables. Concrete parts override what they change.
class Instrument {
public:
    Instrument(QString className, SettingsStore& store);
    virtual ~Instrument() = default;
    Instrument(const Instrument&) = delete;
    Instrument& operator=(const Instrument&) = delete;

    // The part's class name ("JazzMediumSwingBass"): the key of stored choices.
    const QString& className() const { return m_className; }
    bool isPopPart() const { return m_className.startsWith(QLatin1String("Pop")); }

    virtual int defaultInstrument() const { return 0; }
    virtual QList<int> allInstruments() const { return {}; }
    virtual int nextAvailableInstrument() { return 0; }
    virtual QString patch() const { return {}; }
    virtual QString volume() const { return {}; }
    virtual QString pickupBeat() const { return {}; }
    virtual bool hasPreStyle() const { return false; }
    virtual bool isTwoBarGroove() const { return false; }

    // The stored id (used unchanged even when not in allInstruments), else the default.
    int currentInstrument() const;
    // Steps to the id after the current one in `ids` (wrapping), stores it, returns it.
    int selectNextInstrumentFrom(const QList<int>& ids);
    // Stores `id`; the default is removed rather than stored.
    void saveInstrumentChoice(int id);
    void resetInstrument();

    // General MIDI program ("00".."7F" as two hex digits), or the drum note of a
    // click sound 900..907; "00" for unknown ids.
    static QString patchForInstrument(int id);
    // Localisation key of an instrument; "***" for unknown ids.
    static QString nameForInstrument(int id);

protected:
    SettingsStore& store() const { return m_store; }

private:
    QString m_className;
    SettingsStore& m_store;
};

class InstrumentHarmony : public Instrument {
public:
    using Instrument::Instrument;

    int defaultInstrument() const override { return 100; }
    QList<int> allInstruments() const override;
    int nextAvailableInstrument() override { return selectNextInstrumentFrom(allInstruments()); }
    QString patch() const override { return patchForInstrument(currentInstrument()); }
    QString volume() const override;
    QList<int> allStringInstruments() const;

    virtual const PatternTable& rhythms() const;
    virtual int voicingUpperLimit() const;
    virtual int voicingLowerLimit() const;
    virtual bool embellishHarmoniesDefault() const { return false; }

    // Chosen once per part object: guitar tables for 200, 201, 203..206, piano
    // otherwise; embellished when the user's switch is on.
    const VoicingTable& voicings() const;
    bool embellishHarmonies() const;
    // 0 stores "YES", 1 stores "NO", anything else removes the choice.
    void saveUserChoiceEmbellishHarmonies(int choice);

private:
    mutable const VoicingTable* m_voicings = nullptr;
};

class InstrumentBass : public Instrument {
public:
    using Instrument::Instrument;

    int defaultInstrument() const override { return isPopPart() ? 301 : 300; }
    QList<int> allInstruments() const override;
    int nextAvailableInstrument() override { return selectNextInstrumentFrom(allInstruments()); }
    QString patch() const override { return patchForInstrument(currentInstrument()); }
    QString volume() const override;
    QString pickupBeat() const override { return QStringLiteral("00 91 3C 00 83 60 81 3C 00"); }

    virtual const PatternTable& groups() const;
    virtual const PatternTable& lines() const;
    virtual int lowerLimit() const;
};

class InstrumentDrums : public Instrument {
public:
    using Instrument::Instrument;

    int defaultInstrument() const override { return 400; }
    QList<int> allInstruments() const override { return {400, 401, 402}; }
    int nextAvailableInstrument() override { return selectNextInstrumentFrom(allInstruments()); }
    QString volume() const override { return QStringLiteral("7F"); }

    virtual const PatternTable& grooves() const;
    virtual QString stop() const {
        return QStringLiteral("00 99 23 46 00 31 32 81 70 89 23 00 9E 10 89 31 00");
    }
};

// Harmony volume and voicing range by instrument id.
struct HarmonyRange {
    QString volume;
    int upper = 77;
    int lower = 50;
};
HarmonyRange harmonyRangeForInstrument(int id);

}  // namespace engine
