/*
 * Writes out a chart's jumps and repeats by appending copies of earlier bars to the end of the bar
 * list. For a jump, the text selects an origin and a target, replay() turns these and the recorded
 * positions into at most two stretches, and the stretches are appended if the result fits the
 * limit. A repeat needs a single stretch, copied once or several times. Both paths check the size
 * before they touch the list.
 */
#include "model/unfolding.h"

#include <algorithm>

namespace model {
namespace {

enum class Origin { Top, Segno };
enum class Target { First, Second, Third, Coda, Fine };

struct Jump {
    Origin origin;
    Target target;
};

// The bars [a, b) clamped to the list (a fine set in a bar that was never filed would
// point past it).
struct Stretch {
    qsizetype begin = 0;
    qsizetype end = 0;
    qsizetype size() const { return end - begin; }
};

Stretch stretch(const QList<Measure>& bars, qsizetype a, qsizetype b) {
    a = std::clamp<qsizetype>(a, 0, bars.size());
    b = std::clamp<qsizetype>(b, 0, bars.size());
    // A reversed or empty range becomes {0, 0}, so size() is never negative in the limit checks.
    return b > a ? Stretch{a, b} : Stretch{};
}

// Appends copies of the stretches in order; the list is grown first, so the bars
// copied from never move while they are read.
void appendCopies(QList<Measure>& bars, std::initializer_list<Stretch> stretches,
                  qsizetype times = 1) {
    qsizetype total = 0;
    for (const Stretch& s : stretches) {
        total += s.size();
    }
    bars.reserve(bars.size() + total * times);
    for (qsizetype t = 0; t < times; ++t) {
        for (const Stretch& s : stretches) {
            for (qsizetype k = s.begin; k < s.end; ++k) {
                bars.append(bars.at(k));
            }
        }
    }
}

// The range is half-open, and value >= 1 keeps an unset 0 out even when low is an unset ending.
bool within(qsizetype low, qsizetype value, qsizetype high) {
    return value >= 1 && low <= value && value < high;
}

// The stop shift (applied before fine takes its default) and the copied stretches.
std::pair<Stretch, Stretch> replay(const QList<Measure>& bars, Jump jump, JumpPositions& p) {
    const qsizetype count = bars.size();
    const qsizetype start = jump.origin == Origin::Top ? 0 : p.segno;
    // Distance from a bar to its copy: with 12 bars and the segno at 4 it is 8, so bar 6 is copied
    // to 14.
    const qsizetype offset = count - start;
    switch (jump.target) {
        case Target::First:
        case Target::Fine:
            // While fine is still 0 this test fails, so an unset fine leaves the stop where it
            // was.
            if (within(1, p.stop, p.fine)) {
                p.stop += offset;
            }
            if (p.fine == 0) {
                p.fine = count;
            }
            return {stretch(bars, start, p.fine), {}};
        case Target::Second: {
            if (within(p.secondEnding, p.stop, p.fine)) {
                // The second stretch lands right behind the first, which closes the gap between
                // the endings. With 12 bars from the top, endings at 6 and 8 and a stop at 9: 9 +
                // 12 + 6 - 8 = 19, since bars 0 to 5 fill 12 to 17 and bar 8 goes to 18.
                p.stop += offset + p.firstEnding - p.secondEnding;
            } else if (within(1, p.stop, p.firstEnding)) {
                p.stop += offset;
            }
            // An unset fine, or one before the second ending, would leave the second stretch
            // empty, so it runs to the list's end.
            if (p.fine < p.secondEnding) {
                p.fine = count;
            }
            return {stretch(bars, start, p.firstEnding), stretch(bars, p.secondEnding, p.fine)};
        }
        case Target::Third:
            // From the top the stop test uses the second ending, from the segno the
            // first, as the two rows of the jump table say.
            if (within(1, p.stop, jump.origin == Origin::Top ? p.secondEnding : p.firstEnding)) {
                p.stop += offset;
            }
            return {stretch(bars, start, p.firstEnding), {}};
        case Target::Coda:
            if (within(1, p.stop, p.coda)) {
                p.stop += offset;
            }
            // The coda position is one past its bar, so that bar is copied too: 8 from the top
            // copies 0 to 7. An unset coda copies nothing.
            return {stretch(bars, start, p.coda), {}};
    }
    return {};
}

}  // namespace

const QStringList& jumpInstructions() {
    static const QStringList kJumps = {
        QStringLiteral("D.C. al 1st"),  QStringLiteral("D.C. al 2nd"),
        QStringLiteral("D.C. al 3rd"),  QStringLiteral("D.C. al Coda"),
        QStringLiteral("D.C. al Fine"), QStringLiteral("D.S. al 1st"),
        QStringLiteral("D.S. al 2nd"),  QStringLiteral("D.S. al 3rd"),
        QStringLiteral("D.S. al Coda"), QStringLiteral("D.S. al Fine"),
    };
    return kJumps;
}

UnfoldOutcome unfoldSongMeasures(QList<Measure>& bars, const QString& jump,
                                 JumpPositions& positions, qsizetype maxBars) {
    static const Target kTargets[] = {Target::First, Target::Second, Target::Third, Target::Coda,
                                      Target::Fine};
    const qsizetype index = jumpInstructions().indexOf(jump);
    if (index < 0) {
        return {};
    }
    // Relies on five D.C. texts followed by five D.S. texts, both in the order of kTargets: index
    // 8 is Segno, and 8 % 5 = 3 gives Coda.
    const Jump kind{index < 5 ? Origin::Top : Origin::Segno, kTargets[index % 5]};
    // replay() changes the positions before the size is known; working on a copy leaves the
    // caller's untouched when the jump is refused.
    JumpPositions shifted = positions;
    const auto [first, second] = replay(bars, kind, shifted);
    if (bars.size() + first.size() + second.size() > maxBars) {
        return {QString(), true};
    }
    positions = shifted;
    appendCopies(bars, {first, second});
    return {kind.target == Target::Coda ? QStringLiteral("DoneToCoda") : QStringLiteral("Done"),
            false};
}

bool unfoldRepeat(QList<Measure>& bars, qsizetype repeatStart, qsizetype firstEnding,
                  int& repeatCount, qsizetype maxBars) {
    if (firstEnding != 0 && repeatStart < firstEnding) {
        const Stretch copies = stretch(bars, repeatStart, firstEnding);
        if (bars.size() + copies.size() > maxBars) {
            return false;
        }
        appendCopies(bars, {copies});
        return true;
    }
    const Stretch copies = stretch(bars, repeatStart, bars.size());
    // The bars already stand in the list once, so a count of 3 adds two copies; counts of 1 or
    // less add none.
    const qsizetype times = std::max(repeatCount - 1, 0);
    // Reset ahead of the limit check, so a refused repeat also leaves 2 behind.
    repeatCount = 2;
    if (bars.size() + copies.size() * times > maxBars) {
        return false;
    }
    appendCopies(bars, {copies}, times);
    return true;
}

}  // namespace model
