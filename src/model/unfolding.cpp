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

// Copies of the bars [a, b), clamped to the list (a fine set in a bar that was never
// filed would point past it).
QList<Measure> stretch(const QList<Measure>& bars, qsizetype a, qsizetype b) {
    a = std::clamp<qsizetype>(a, 0, bars.size());
    b = std::clamp<qsizetype>(b, 0, bars.size());
    return b > a ? bars.mid(a, b - a) : QList<Measure>();
}

bool within(qsizetype low, qsizetype value, qsizetype high) {
    return value >= 1 && low <= value && value < high;
}

// The stop shift (applied before fine takes its default) and the copied stretches.
QList<Measure> replay(const QList<Measure>& bars, Jump jump, JumpPositions& p) {
    const qsizetype count = bars.size();
    const qsizetype start = jump.origin == Origin::Top ? 0 : p.segno;
    const qsizetype offset = count - start;
    switch (jump.target) {
        case Target::First:
        case Target::Fine:
            if (within(1, p.stop, p.fine)) {
                p.stop += offset;
            }
            if (p.fine == 0) {
                p.fine = count;
            }
            return stretch(bars, start, p.fine);
        case Target::Second: {
            if (within(p.secondEnding, p.stop, p.fine)) {
                p.stop += offset + p.firstEnding - p.secondEnding;
            } else if (within(1, p.stop, p.firstEnding)) {
                p.stop += offset;
            }
            if (p.fine < p.secondEnding) {
                p.fine = count;
            }
            return stretch(bars, start, p.firstEnding) + stretch(bars, p.secondEnding, p.fine);
        }
        case Target::Third:
            // From the top the stop test uses the second ending, from the segno the
            // first, as the two rows of the jump table say.
            if (within(1, p.stop, jump.origin == Origin::Top ? p.secondEnding : p.firstEnding)) {
                p.stop += offset;
            }
            return stretch(bars, start, p.firstEnding);
        case Target::Coda:
            if (within(1, p.stop, p.coda)) {
                p.stop += offset;
            }
            return stretch(bars, start, p.coda);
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
    const Jump kind{index < 5 ? Origin::Top : Origin::Segno, kTargets[index % 5]};
    JumpPositions shifted = positions;
    const QList<Measure> copies = replay(bars, kind, shifted);
    if (bars.size() + copies.size() > maxBars) {
        return {QString(), true};
    }
    positions = shifted;
    bars.append(copies);
    return {kind.target == Target::Coda ? QStringLiteral("DoneToCoda") : QStringLiteral("Done"),
            false};
}

bool unfoldRepeat(QList<Measure>& bars, qsizetype repeatStart, qsizetype firstEnding,
                  int& repeatCount, qsizetype maxBars) {
    if (firstEnding != 0 && repeatStart < firstEnding) {
        const QList<Measure> copies = stretch(bars, repeatStart, firstEnding);
        if (bars.size() + copies.size() > maxBars) {
            return false;
        }
        bars.append(copies);
        return true;
    }
    const QList<Measure> copies = stretch(bars, repeatStart, bars.size());
    const qsizetype times = std::max(repeatCount - 1, 0);
    repeatCount = 2;
    if (bars.size() + copies.size() * times > maxBars) {
        return false;
    }
    for (qsizetype t = 0; t < times; ++t) {
        bars.append(copies);
    }
    return true;
}

}  // namespace model
