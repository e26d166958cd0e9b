#pragma once

#include <QString>

#include <vector>

// The accidentals a key signature draws on the tray's staff, and where.
namespace ui::player::key_signature_staff {

enum class Accidental { Flat, Sharp };

struct PlacedAccidental {
    Accidental kind = Accidental::Flat;
    double x = 0;  // the image's top-left corner in the staff view, at the given scale
    double y = 0;
    bool operator==(const PlacedAccidental&) const = default;
};

// The written key that chooses the accidentals: the name itself when it has a row of
// its own, else its enharmonic spelling from the library's key table ("F#" as "Gb",
// "D#-" as "Eb-"); "123" and texts that name no key draw none (empty result).
QString rowKey(const QString& keyName);
// Flats (negative) or sharps (positive) of a key name, through rowKey().
int accidentalCount(const QString& keyName);
// The accidentals in drawing order with their places at `scale` (1: the 136 x 100 view).
std::vector<PlacedAccidental> placedAccidentals(const QString& keyName, double scale);

}  // namespace ui::player::key_signature_staff
