/*
 * Decodes the two text forms of chord diagrams: one character per string for frets, numbers joined
 * by "-" for keys.
 */
#include "chords/diagram_codes.h"

#include "model/platform_text.h"

#include <algorithm>
#include <limits>

namespace chords {

QList<FretString> fretStrings(const QString& code, int strings) {
    QList<FretString> out;
    out.reserve(std::max(strings, 0));
    for (int i = 0; i < strings; ++i) {
        const QChar c = i < code.size() ? code.at(i) : QChar(u'x');
        // "x13331" gives one unplayed string, then spaces 0, 2, 2, 2, 0.
        if (c == u'x')
            out.append({FretString::Kind::NotPlayed, 0});
        else if (c == u'0')
            out.append({FretString::Kind::Open, 0});
        else
            out.append({FretString::Kind::Stopped, c.unicode() - u'1'});
    }
    return out;
}

QList<int> keyPositions(const QString& code) {
    QList<int> out;
    // Splitting an empty text would yield one empty element, and so a key position the code never
    // named.
    if (code.isEmpty())
        return out;
    for (const QString& element : code.split(u'-')) {
        const qint64 value = model::integerValue(element);
        // Clamped before the cast, so an oversized number stops at the int limit.
        out.append(int(std::clamp<qint64>(value, std::numeric_limits<int>::min(),
                                          std::numeric_limits<int>::max())));
    }
    return out;
}

}  // namespace chords
