/*
 * Turns chord widths into beat codes bar by bar and rejects bars whose chords do not fill their
 * meter. The cells are summed, the meter is rewritten, and then either a fixed table or a split by
 * share overwrites each chord's cells, adding a copy where a chord needs two codes. The codes are
 * summed again and must give the meter's whole beats. Because the same field holds a width before
 * the split and a code after it, a bar must pass through once only.
 */
#include "model/bar_check.h"

#include "foundation/localization.h"

namespace model {

namespace {

foundation::Error message(const char* key, const QString& text) {
    return foundation::makeError(QString::fromLatin1(key), text);
}

// Splits after the first character, so "78" gives "7/8". Both callers pass meters with a one-digit
// numerator; "12" does not reach this.
QString meterName(const QString& meter) {
    return meter.left(1) + QLatin1Char('/') + meter.mid(1);
}

Chord copyOf(const Chord& chord, int code) {
    Chord copy = chord;
    copy.cells = code;
    return copy;
}

// Meters whose split does not depend on the widths. False when the bar holds
// more chords than the meter allows.
bool fixedSplit(const QString& meter, model::ChordList& chords) {
    const qsizetype n = chords.size();
    // Writes codes to the chords from the front, so a list may not be longer than the bar; each
    // call below follows a test of n.
    auto codes = [&](std::initializer_list<int> list) {
        int i = 0;
        for (int c : list)
            chords[i++].cells = c;
    };
    if (meter == u"24") {
        if (n == 1)
            codes({2});
        else if (n == 2)
            codes({1, 1});
        else
            return false;
    } else if (meter == u"38") {
        if (n != 1)
            return false;
        codes({152});
    } else if (meter == u"58") {
        // A lone chord needs two entries: 152 and 1 make 15 + 10 tenths, the 2.5 beats of 5/8.
        if (n == 1) {
            codes({152});
            chords.append(copyOf(chords[0], 1));
        } else if (n == 2) {
            codes({152, 1});
        } else {
            return false;
        }
    } else if (meter == u"78") {
        if (n == 1) {
            codes({2});
            chords.append(copyOf(chords[0], 152));
        } else if (n == 2) {
            codes({2, 152});
        } else if (n == 3) {
            codes({1, 1, 152});
        } else {
            return false;
        }
    } else if (meter == u"98") {
        if (n == 1) {
            codes({152});
            chords.append(copyOf(chords[0], 152));
            chords.append(copyOf(chords[0], 152));
        } else if (n == 2) {
            // The chord of more cells sounds twice.
            if (chords[0].cells < chords[1].cells) {
                chords.append(chords[1]);
            } else {
                // Equal widths land here too: 8 and 8 cells give first, first, second, while 4 and
                // 12 give first, second, second.
                chords.insert(1, chords[0]);
            }
            // The codes are written only now because the comparison above needs the widths.
            for (Chord& c : chords)
                c.cells = 152;
        } else if (n == 3) {
            codes({152, 152, 152});
        } else if (n == 4) {
            codes({1, 1, 1, 152});
        } else {
            return false;
        }
    }
    return true;
}

// One chord of a proportional meter; returns the code and sets `copyCode` when a
// copy with that code follows it.
int proportionalCode(const QString& meter, model::ChordList& chords, int index, float share,
                     int& copyCode) {
    // The share is in tenths of a beat. Dropping its fraction lets a share of 37.5 match the case
    // 37 below.
    const int v = static_cast<int>(share);
    // Counts copies already inserted for earlier chords, as does index.
    const int n = static_cast<int>(chords.size());
    const int width = chords[index].cells;
    copyCode = 0;
    if (meter == u"44") {
        // Lifts shares just under two beats to 2 and short ones to 1. Widths 7 and 9 of 16 cells
        // give shares 17.5 and 22.5, so both chords get 2.
        if (share > 15.1f && share < 20.0f)
            share += 5.0f;
        else if (share < 10.0f)
            share = 10.0f;
        return static_cast<int>(share) / 10;
    }
    if (meter == u"34") {
        if (n == 2 && v == 15)
            return 15;
        // Three chords get a beat each whatever their widths.
        if (n == 3)
            return 1;
        if (n == 2 && share > 17.0f)
            return 2;
        if (n == 2 && share < 10.0f)
            return 1;
        return v / 10;
    }
    if (meter == u"54") {
        // Three quarters of a 5/4 bar. Widths 12 and 4 give 3 + 1 and then 1; widths 4 and 12 give
        // 15 and then 15 + 2. Both make five beats.
        if (v == 37) {
            copyCode = index == 0 ? 1 : 2;
            return index == 0 ? 3 : 15;
        }
        if (v == 25) {
            if (index == 0)
                return 3;
            if (index == 1 && n == 3) {
                copyCode = 1;
                return 15;
            }
            return 2;
        }
        if (v == 12) {
            if (index == 0)
                return 15;
            if (index == 1)
                return chords[0].cells == 15 ? 15 : 1;
            return 1;
        }
        if (v >= 50 && v <= 59) {
            copyCode = 2;
            return 3;
        }
        // No case fits, so the width stays as the code and the caller's sum decides whether the
        // bar passes.
        return width;
    }
    if (meter == u"64") {
        if (v == 45) {
            copyCode = index == 0 ? 15 : 3;
            return index == 0 ? 3 : 15;
        }
        if (v == 15)
            return 15;
        if (v >= 60 && v <= 69) {
            copyCode = 3;
            return 3;
        }
        return v / 10;
    }
    if (meter == u"74") {
        if (v == 52) {
            copyCode = index == 0 ? 15 : 3;
            return index == 0 ? 4 : 2;
        }
        // Half of a 7/4 bar: two equal chords get 4 and 3. Between two quarter-bar chords it
        // becomes 2 + 15, so widths 4, 8, 4 make 2 + 3.5 + 1.5 beats.
        if (v == 35) {
            if (index == 0)
                return 4;
            if (index == 1 && n == 3) {
                copyCode = 15;
                return 2;
            }
            return 3;
        }
        if (v == 17) {
            if (index == 0)
                return 2;
            if (index == 1)
                return chords[0].cells == 2 ? 2 : 15;
            return 15;
        }
        if (v >= 70 && v <= 79) {
            copyCode = 3;
            return 4;
        }
        return width;
    }
    return width;
}

void proportionalSplit(const QString& meter, model::ChordList& chords, int beats, int cellCount) {
    // With one cell per beat the widths are already the codes.
    if (cellCount == beats && (beats == 3 || beats == 4))
        return;
    for (int i = 0; i < chords.size(); ++i) {
        // Here cellCount must be the sum taken before the split, as earlier chords in the list
        // already hold codes. In 4/4, 12 of 16 cells give 30, three beats.
        const float share = static_cast<float>(beats) * static_cast<float>(chords[i].cells) /
                            static_cast<float>(cellCount) * 10.0f;
        int copyCode = 0;
        chords[i].cells = proportionalCode(meter, chords, i, share, copyCode);
        if (copyCode != 0) {
            chords.insert(i + 1, copyOf(chords[i], copyCode));
            ++i;  // the copy already has its code
        }
    }
}

}  // namespace

int beatCodeTenths(int code) {
    if (code == 15)
        return 15;
    // Must follow the test for 15; 152 loses its last digit and gives 15 tenths.
    if (code > 150)
        return code / 10;
    return code * 10;
}

foundation::Error chordSpacingError(const Measure& bar, int barNumber) {
    QString picture = QStringLiteral("|");
    for (const Chord& chord : bar.chords) {
        QString name = chord.root + chord.quality;
        name.replace(QLatin1String("Cn"), QLatin1String("N.C."));
        picture += name;
        if (!chord.inversion.isEmpty())
            picture += QLatin1Char('/') + chord.inversion;
        // The cells may already be codes, so 15 and 152 are both cut to one blank, while 1 to 7
        // give that many.
        int blanks = chord.cells;
        if (blanks > 109)
            blanks /= 100;
        else if (blanks > 10)
            blanks /= 10;
        picture += QString(std::max(blanks, 0), QLatin1Char(' '));
    }
    picture += QLatin1Char('|');
    return message("PLAYER_CHORD_SPACING_ERROR",
                   foundation::trFormat("PLAYER_CHORD_SPACING_ERROR", barNumber, picture));
}

foundation::Status checkBarsAndSetBeatCodes(QList<Measure>& bars, bool swing,
                                            const QString& styleDisplayName,
                                            const BeatsTable& beats) {
    for (int index = 0; index < bars.size(); ++index) {
        Measure& bar = bars[index];
        const int barNumber = index + 1;
        int cellCount = 0;
        for (const Chord& chord : bar.chords)
            cellCount += chord.cells;

        // A reference, so the rewritten meter stays in the bar.
        QString& meter = bar.timeSignature;
        if (meter == u"22")
            meter = QStringLiteral("44");
        if (meter == u"32")
            meter = QStringLiteral("64");
        if (swing) {
            if (meter == u"68")
                meter = QStringLiteral("24");
            if (meter == u"98")
                meter = QStringLiteral("34");
            if (meter == u"12")
                meter = QStringLiteral("44");
            if (meter == u"38" || meter == u"58" || meter == u"78") {
                return message("PLAYER_CANNOT_PLAY_X8_ERROR",
                               foundation::trFormat("PLAYER_CANNOT_PLAY_X8_ERROR", styleDisplayName,
                                                    meterName(meter)));
            }
        }
        // Also keeps the division by cellCount in the proportional split from meeting zero.
        if (cellCount == 0) {
            return message("PLAYER_NO_BEATS_ERROR",
                           foundation::trFormat("PLAYER_NO_BEATS_ERROR", barNumber));
        }
        const QString simplified = simplifiedTimeSignature(meter);
        if (simplified == u"24" || simplified.endsWith(QLatin1Char('8'))) {
            if (!fixedSplit(simplified, bar.chords)) {
                return message("PLAYER_TOO_MANY_CHORDS_X8_ERROR",
                               foundation::trFormat("PLAYER_TOO_MANY_CHORDS_X8_ERROR", barNumber,
                                                    meterName(simplified)));
            }
        } else {
            // Beats are looked up by the meter before simplification: a straight 12/8 is split
            // like 6/4 but takes its 6 beats from its own entry. The table must therefore be built
            // for the same swing setting.
            proportionalSplit(simplified, bar.chords, beats.wholeBeats(meter), cellCount);
        }
        int tenths = 0;
        for (const Chord& chord : bar.chords)
            tenths += beatCodeTenths(chord.cells);
        // Both sides drop a half beat: 7/8 gives 35 tenths, so 3, against 3.5 cut to 3.
        if (tenths / 10 != beats.wholeBeats(meter))
            return chordSpacingError(bar, barNumber);
    }
    return foundation::Status::success();
}

}  // namespace model
