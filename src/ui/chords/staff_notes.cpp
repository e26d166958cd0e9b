#include "ui/chords/staff_notes.h"

#include "chords/chord_scale_tables.h"

#include <array>

namespace ui::chords {
namespace {

struct MajorScaleRow {
    const char* root;
    const char* degrees;
};

// Position and accidental of degrees 1..7 in the treble clef, with each root between
// the A below middle C and the G# above it.
constexpr std::array<MajorScaleRow, 18> kMajorScales{{
    {"C", "1=2=3=4=5=6=7"},
    {"C#", "#1=#2=#3=#4=#5=#6=#7"},
    {"Db", "b2=b3=4=b5=b6=b7=8"},
    {"D", "2=3=#4=5=6=7=#8"},
    {"D#", "#2=#3=##4=#5=#6=#7=##8"},
    {"Eb", "b3=4=5=b6=b7=8=9"},
    {"E", "3=#4=#5=6=7=#8=#9"},
    {"F", "4=5=6=b7=8=9=10"},
    {"F#", "#4=#5=#6=7=#8=#9=#10"},
    {"Gb", "b5=b6=b7=b8=b9=b10=11"},
    {"G", "5=6=7=8=9=10=#11"},
    {"G#", "#5=#6=#7=#8=#9=#10=##11"},
    {"Ab", "b-1=b0=1=b2=b3=4=5"},
    {"A", "-1=0=#1=2=3=#4=#5"},
    {"A#", "#-1=#0=##1=#2=#3=##4=##5"},
    {"Bb", "b0=1=2=b3=4=5=6"},
    {"B", "0=#1=#2=3=#4=#5=#6"},
    {"Cb", "b1=b2=b3=b4=b5=b6=b7"},
}};

// The roots the bass clef sets low (E2 to G#2); the others go from A2 to D#3.
bool sitsLowInTheBass(const QString& root) {
    static const QStringList low{"E", "F", "F#", "Gb", "G", "G#"};
    return low.contains(root);
}

int floorDiv(int a, int b) {
    return a >= 0 ? a / b : -((-a + b - 1) / b);
}

struct Placed {
    int position;
    int accidental;
};

// `entryIndex` picks the row entry that gives both the position and the accidental the
// major scale carries there.
Placed place(const QString& grade, const QStringList& row, int entryIndex, const QString& root,
             bool bassClef) {
    // A root without a row finds empty entries: position 0, no accidental of its own.
    const QString entry = row.value(entryIndex);
    int position = ::chords::indexOfGrade(entry);
    if (bassClef) {
        position += sitsLowInTheBass(root) ? -4 : 3;
    }
    return {position, ::chords::accidentalsForGrade(grade) + ::chords::accidentalsForGrade(entry)};
}

}  // namespace

QStringList majorScaleRow(const QString& root) {
    for (const MajorScaleRow& row : kMajorScales) {
        if (root == QLatin1String(row.root)) {
            return QString::fromLatin1(row.degrees).split(u'=');
        }
    }
    return {};
}

const QStringList& majorScaleRoots() {
    static const QStringList roots = [] {
        QStringList out;
        for (const MajorScaleRow& row : kMajorScales) {
            out << QString::fromLatin1(row.root);
        }
        return out;
    }();
    return roots;
}

std::vector<StaffNote> chordTonesOnStaff(const QString& chordStructure, const QString& root,
                                         bool bassClef) {
    std::vector<StaffNote> out;
    if (chordStructure.isNull()) {
        return out;
    }
    const QStringList row = majorScaleRow(root);
    const QStringList grades = chordStructure.split(u'-');
    for (int i = 0; i < grades.size(); ++i) {
        const int degree = ::chords::indexOfGrade(grades.at(i));
        if (degree < 1) {
            continue;
        }
        Placed p = place(grades.at(i), row, (degree - 1) % 7, root, bassClef);
        if (degree > 7) {
            p.position += 7;  // ninths, elevenths and thirteenths sound an octave up
        }
        out.push_back({grades.at(i), i, p.position, p.accidental});
    }
    return out;
}

std::vector<StaffNote> scaleNotesOnStaff(const QString& scaleStructure, const QString& root,
                                         bool bassClef) {
    std::vector<StaffNote> out;
    if (scaleStructure.isNull()) {
        return out;
    }
    const QStringList row = majorScaleRow(root);
    const QStringList grades = scaleStructure.split(u'-');
    for (int i = 0; i < grades.size(); ++i) {
        const int degree = ::chords::indexOfGrade(grades.at(i));
        if (degree < 1 || degree > 7) {
            continue;
        }
        const Placed p = place(grades.at(i), row, degree - 1, root, bassClef);
        out.push_back({grades.at(i), i, p.position, p.accidental});
    }
    return out;
}

bool needsLedgerLines(int position, bool bassClef) {
    return bassClef ? position < 0 || position > 10 : position < 2 || position > 12;
}

QString spelledNote(int position, int accidental, bool bassClef) {
    // The bass clef's positions read a fifth lower in letters, an octave and a fifth
    // lower in pitch: its position 1 is G2 where the treble's is C4.
    const int step = position - 1 + (bassClef ? 4 : 0);
    const int letter = ((step % 7) + 7) % 7;
    const int octave = (bassClef ? 2 : 4) + floorDiv(step, 7);
    QString name(QChar(u"CDEFGAB"[letter]));
    if (accidental > 0) {
        name += QString(accidental, u'#');
    } else if (accidental < 0) {
        name += QString(-accidental, u'b');
    }
    return name + QString::number(octave);
}

}  // namespace ui::chords
