#include "ui/player/key_signature_staff.h"

#include <array>
#include <optional>

#include "model/keys.h"

namespace ui::player::key_signature_staff {
namespace {

struct Row {
    const char* major;
    const char* minor;
    int count;  // flats negative, sharps positive
};

constexpr std::array<Row, 12> kRows{{
    {"C", "A-", 0},
    {"F", "D-", -1},
    {"Bb", "G-", -2},
    {"Eb", "C-", -3},
    {"Ab", "F-", -4},
    {"Db", "Bb-", -5},
    {"Gb", "Eb-", -6},
    {"G", "E-", 1},
    {"D", "B-", 2},
    {"A", "F#-", 3},
    {"E", "C#-", 4},
    {"B", "G#-", 5},
}};

// B E A D G C flats, F C G D A sharps: x, y and, for the flats, the image's drop c.
struct Place {
    double x, y, c;
};
constexpr std::array<Place, 6> kFlats{{
    {40, 25, 8.3},
    {53, 4.5, 9},
    {66, 30.5, 8.5},
    {79, 12, 8.6},
    {92, 38, 8.6},
    {105, 17.5, 8.9},
}};
constexpr std::array<Place, 5> kSharps{{
    {40, -0.5, 0},
    {55, 19, 0},
    {70, -6, 0},
    {85, 12.5, 0},
    {100, 32, 0},
}};

const Row* findRow(const QString& name) {
    for (const Row& row : kRows) {
        if (name == QLatin1String(row.major) || name == QLatin1String(row.minor)) {
            return &row;
        }
    }
    return nullptr;
}

// The key value of a tonic the note table knows ("C#" 1, "Cb" 11), a minor key taking
// its relative major's; none for a text that names no note.
std::optional<int> enharmonicValue(const QString& keyName) {
    const bool minor = model::isMinorKey(keyName);
    const QString tonic = minor ? keyName.chopped(1) : keyName;
    const int pitch = model::pitchValueOfNoteName(tonic);
    if (pitch == 0 && tonic != QLatin1String("C") && tonic != QLatin1String("B#")) {
        return std::nullopt;
    }
    return minor ? (pitch + 3) % 12 : pitch;
}

}  // namespace

QString rowKey(const QString& keyName) {
    if (findRow(keyName) != nullptr) {
        return keyName;
    }
    const std::optional<int> value = enharmonicValue(keyName);
    if (!value) {
        return {};
    }
    const QString spelled = model::nameOfKeySignatureValue(*value, model::isMinorKey(keyName));
    return findRow(spelled) != nullptr ? spelled : QString();
}

int accidentalCount(const QString& keyName) {
    const Row* row = findRow(rowKey(keyName));
    return row != nullptr ? row->count : 0;
}

std::vector<PlacedAccidental> placedAccidentals(const QString& keyName, double scale) {
    const int count = accidentalCount(keyName);
    std::vector<PlacedAccidental> placed;
    for (int i = 0; i < -count; ++i) {
        const Place& p = kFlats[static_cast<std::size_t>(i)];
        placed.push_back({Accidental::Flat, p.x * scale, p.y * scale + p.c - 9 * scale});
    }
    for (int i = 0; i < count; ++i) {
        const Place& p = kSharps[static_cast<std::size_t>(i)];
        placed.push_back({Accidental::Sharp, p.x * scale, p.y * scale + 2 - 2 * scale});
    }
    return placed;
}

}  // namespace ui::player::key_signature_staff
