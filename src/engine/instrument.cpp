/*
 * Supplies the choices and numbers behind each part of a style: which instrument it plays, its
 * program, volume, note limits and voicing table. A choice is kept in the settings store under the
 * part's class name, and a missing entry means the part's default. Volumes, limits and the voicing
 * table start from currentInstrument(), which reads the store, and then look the id up in fixed
 * tables. The pattern tables here are empty and concrete parts override them.
 */
#include "engine/instrument.h"

#include <utility>

namespace engine {

namespace {

// The id is what identifies a row, since keys repeat: "ORGAN" stands for both 105 and 304. The
// program is kept as two hex digits because it is pasted into event text.
struct InstrumentInfo {
    int id;
    const char* key;
    const char* program;
};

// Programs of the General MIDI bank; click sounds (900..907) give their drum note.
constexpr InstrumentInfo kInstruments[] = {
    {100, "__PIANO__", "00"},
    {101, "RHODES_1", "04"},
    {102, "PIANO_STRINGS", "05"},
    {103, "VIBRAPHONE", "0B"},
    {104, "BANDONEON", "15"},
    {105, "ORGAN", "10"},
    {106, "RHODES_2", "06"},
    {200, "ACOUSTIC_GUITAR", "19"},
    {201, "NYLON_GUITAR", "18"},
    {202, "JAZZ_GUITAR", "1A"},
    {203, "ELECTRIC_GUITAR_CLEAN", "1B"},
    {204, "MANDOLIN", "69"},
    {205, "MANDOLIN_MUTED", "6B"},
    {206, "BANJO", "6A"},
    {300, "ACOUSTIC_BASS", "20"},
    {301, "ELECTRIC_BASS", "21"},
    {302, "FRETLESS_BASS", "23"},
    {303, "TUBA", "3A"},
    {304, "ORGAN", "26"},
    {305, "STRINGS", "33"},
    {306, "CHOIR", "35"},
    {307, "MOOG_BASS", "27"},
    {308, "MUTED_BASS", "25"},
    {309, "SLAP_BASS", "24"},
    {310, "PICKED_BASS", "22"},
    {311, "Q_BASS", "28"},
    {312, "SUB_BASS", "29"},
    {400, "DRUMS", "00"},
    {401, "__CLICK__", "00"},
    {402, "CLICK_2n4", "00"},
    {500, "STRINGS", "32"},
    {501, "CHOIR", "34"},
    {502, "PAD_1", "58"},
    {503, "PAD_2", "59"},
    {504, "SYNTH_1", "5A"},
    {900, "CLICK_COWBELL", "38"},
    {901, "CLICK_RIM", "25"},
    {902, "CLICK_HI_HAT", "2A"},
    {903, "CLICK_CLAVE", "4B"},
    {904, "CLICK_ANALOG", "56"},
    {905, "CLICK_DIGITAL_1", "54"},
    {906, "CLICK_DIGITAL_2", "55"},
    {907, "CLICK_DRUMSTICKS", "57"},
};

const InstrumentInfo* findInstrument(int id) {
    for (const auto& info : kInstruments) {
        if (info.id == id)
            return &info;
    }
    return nullptr;
}

// A function-local static lives to the end of the program, so the base parts can return a
// reference to it.
const PatternTable& emptyTable() {
    static const PatternTable table;
    return table;
}

const QString kEmbellishSuffix = QStringLiteral("EMBELLISH_HARMONIES");

}  // namespace

Instrument::Instrument(QString className, SettingsStore& store)
    : m_className(std::move(className)), m_store(store) {}

int Instrument::currentInstrument() const {
    const QVariant stored = m_store.value(m_className);
    if (!stored.isValid())
        return defaultInstrument();
    bool ok = false;
    // A stored value that is no number falls back to the default, just like a missing one.
    const int id = stored.toInt(&ok);
    return ok ? id : defaultInstrument();
}

// From 100, 101, 106 a current 101 steps to 106 and 106 wraps to 100. A current id outside the
// list, or an empty list, leaves the choice as it is and stores it again.
int Instrument::selectNextInstrumentFrom(const QList<int>& ids) {
    const int current = currentInstrument();
    int next = current;
    for (qsizetype i = 0; i < ids.size(); ++i) {
        // The test uses `current`, not `next`, so a step already made is not followed by another
        // one.
        if (ids[i] == current)
            next = (i + 1 < ids.size()) ? ids[i + 1] : ids.first();
    }
    saveInstrumentChoice(next);
    return next;
}

void Instrument::saveInstrumentChoice(int id) {
    // With the entry removed, the part follows defaultInstrument() rather than a frozen copy of
    // its value.
    if (id == defaultInstrument()) {
        m_store.remove(m_className);
    } else {
        m_store.setValue(m_className, id);
    }
    m_store.synchronize();
}

void Instrument::resetInstrument() {
    m_store.remove(m_className);
    m_store.synchronize();
}

QString Instrument::patchForInstrument(int id) {
    const InstrumentInfo* info = findInstrument(id);
    return QString::fromLatin1(info ? info->program : "00");
}

QString Instrument::nameForInstrument(int id) {
    const InstrumentInfo* info = findInstrument(id);
    return QString::fromLatin1(info ? info->key : "***");
}

// Volume is hex text for a controller event, whereas the limits are decimal note numbers. The
// voicing choice treats upper as exclusive and lower as inclusive, so 103 allows notes 55 to 81.
HarmonyRange harmonyRangeForInstrument(int id) {
    switch (id) {
        case 100:
            return {"69", 77, 50};
        case 101:
        case 102:
            return {"50", 77, 50};
        case 103:
            return {"60", 82, 55};
        case 104:
            return {"30", 75, 50};
        case 105:
        case 106:
            return {"40", 77, 50};
        case 200:
            return {"40", 75, 48};
        case 201:
            return {"59", 75, 48};
        case 202:
            return {"49", 75, 48};
        case 203:
            return {"40", 77, 48};
        case 204:
        case 205:
            return {"60", 80, 50};
        case 206:
            return {"40", 80, 50};
        case 500:
            return {"49", 77, 50};
        case 501:
            return {"50", 77, 50};
        case 502:
        case 504:
            return {"39", 77, 50};
        case 503:
            return {"40", 77, 50};
        default:
            return {"60", 77, 50};
    }
}

// The order is also the order of stepping: after the last id, 105 or 503 for a pop part, comes 100
// again.
QList<int> InstrumentHarmony::allInstruments() const {
    if (isPopPart())
        return {100, 101, 106, 103, 105, 102, 500, 501, 504, 502, 503};
    return {100, 101, 106, 103, 105};
}

QList<int> InstrumentHarmony::allStringInstruments() const {
    if (isPopPart())
        return {203, 202, 200, 201};
    return {202, 200, 201};
}

QString InstrumentHarmony::volume() const {
    return harmonyRangeForInstrument(currentInstrument()).volume;
}

// A part that does not override this has no rhythm for a chord, and the harmony pass then reports
// a chord spacing error and writes no pattern.
const PatternTable& InstrumentHarmony::rhythms() const {
    return emptyTable();
}

int InstrumentHarmony::voicingUpperLimit() const {
    return harmonyRangeForInstrument(currentInstrument()).upper;
}

int InstrumentHarmony::voicingLowerLimit() const {
    return harmonyRangeForInstrument(currentInstrument()).lower;
}

// The pointer is kept after the first call, so a later change of instrument or of the embellish
// switch does not reach this object. The limits above are read again on each call and do follow
// such a change.
const VoicingTable& InstrumentHarmony::voicings() const {
    if (m_voicings == nullptr) {
        const int id = currentInstrument();
        // 202 is left out and takes the piano tables, although its range is that of a guitar, 48
        // up to 74.
        const bool guitar = id == 200 || id == 201 || (id >= 203 && id <= 206);
        const bool embellished = embellishHarmonies();
        if (guitar) {
            m_voicings =
                embellished ? &Voicings::embellishedGuitarVoicings() : &Voicings::guitarVoicings();
        } else {
            m_voicings =
                embellished ? &Voicings::embellishedPianoVoicings() : &Voicings::pianoVoicings();
        }
    }
    return *m_voicings;
}

bool InstrumentHarmony::embellishHarmonies() const {
    const QVariant stored = store().value(className() + kEmbellishSuffix);
    if (!stored.isValid())
        return embellishHarmoniesDefault();
    // The comparison is exact, so a stored value other than "YES" turns embellishment off; the
    // part's default counts only when nothing is stored.
    return stored.toString() == QLatin1String("YES");
}

void InstrumentHarmony::saveUserChoiceEmbellishHarmonies(int choice) {
    // The suffix keeps this switch apart from the instrument choice, which is stored under the
    // bare class name.
    const QString key = className() + kEmbellishSuffix;
    if (choice == 0) {
        store().setValue(key, QStringLiteral("YES"));
    } else if (choice == 1) {
        store().setValue(key, QStringLiteral("NO"));
    } else {
        store().remove(key);
    }
    store().synchronize();
}

// As with the harmony list, the order sets the stepping order. Both lists contain their default,
// 301 for pop parts and 300 for the others, so stepping works from an unset choice.
QList<int> InstrumentBass::allInstruments() const {
    if (isPopPart())
        return {301, 302, 310, 309, 308, 300, 307, 311, 312, 304};
    return {300, 301, 302, 304};
}

namespace {
struct BassInfo {
    const char* volume;
    int lowerLimit;
};
// Indexed by id minus 300, so the thirteen rows must stay in id order without gaps: 305 reads row
// 5, volume "60" and lower limit 24.
constexpr BassInfo kBass[] = {
    {"7F", 28}, {"60", 26}, {"79", 26}, {"7F", 28}, {"60", 26}, {"60", 24}, {"60", 31},
    {"60", 28}, {"69", 26}, {"60", 26}, {"60", 28}, {"69", 26}, {"60", 26},
};
BassInfo bassInfo(int id) {
    // A stored id is used without being checked against the list, so this test keeps the index
    // inside the table. Ids outside it get the values of 300.
    if (id < 300 || id > 312)
        return {"7F", 28};
    return kBass[id - 300];
}
}  // namespace

QString InstrumentBass::volume() const {
    return QString::fromLatin1(bassInfo(currentInstrument()).volume);
}

int InstrumentBass::lowerLimit() const {
    return bassInfo(currentInstrument()).lowerLimit;
}

// The bass and drum tables below are empty like the harmony rhythms, so a lookup in a base part
// finds no pattern.
const PatternTable& InstrumentBass::groups() const {
    return emptyTable();
}
const PatternTable& InstrumentBass::lines() const {
    return emptyTable();
}
const PatternTable& InstrumentDrums::grooves() const {
    return emptyTable();
}

}  // namespace engine
