/*
 * Turns one chord into MIDI bytes on the bass track. The chord's quality is mapped to a group, a
 * table key is built from prefix, cell count, group and bar letter, and one of the lines found
 * under it is picked by a random draw. That line is then transposed: its "Rxx" notes move by the
 * root's distance from C plus whole octaves, and its other bytes pass unchanged. The object
 * remembers the group of each quality and the shift of the last root between calls. The draws come
 * from the run the passes share, so one draw more or less here changes the later choices.
 */
#include "engine/bass_lines.h"

#include "engine/midi_text.h"
#include "foundation/localization.h"
#include "model/keys.h"

#include <algorithm>

namespace engine {

namespace {

// Reads two characters without looking at the length, so the caller must check it first, as
// appendTransposed does with size() == 2.
bool isHexByte(QStringView token) {
    auto hex = [](QChar c) {
        return (c >= u'0' && c <= u'9') || (c >= u'a' && c <= u'f') || (c >= u'A' && c <= u'F');
    };
    return hex(token[0]) && hex(token[1]);
}

}  // namespace

QString BassLines::genericBassQuality(const QString& quality, const PatternTable& groups) {
    // Several groups never list one quality in the tables we ship; the first group
    // in name order wins should that change.
    QStringList names = groups.keys();
    // Sorting makes the winner independent of the order in which the table hands out its keys.
    std::sort(names.begin(), names.end());
    for (const QString& name : names) {
        if (groups.value(name).contains(quality))
            return name;
    }
    return quality;
}

// The root alone is enough as the cache's key, because the run's request, and with it the song's
// key, is const.
int BassLines::shiftFor(const QString& root) const {
    if (root == m_cachedRoot)
        return m_cachedShift;
    const QString& key = m_run.song.keySignature;
    int value = model::integerValueOfNoteName(root, key);
    // In a minor key the value goes down three semitones within the octave: 7 becomes 4, and 2
    // becomes 11.
    if (model::isMinorKey(key))
        value = value < 3 ? value + 9 : value - 3;
    m_cachedRoot = root;
    // The upper half wraps below C, so 11 becomes -1 while 6 stays 6.
    m_cachedShift = value > 6 ? value - 12 : value;
    return m_cachedShift;
}

bool BassLines::appendTransposed(QByteArray& track, QStringView line, const QString& root) const {
    if (line.isEmpty() || root.isEmpty())
        return false;
    // The lowest "Rxx" note decides the octave: the line moves up by octaves until
    // every note lies at or above the instrument's lowest note.
    int lowest = 128;
    for (const QStringView token : line.tokenize(u' ', Qt::SkipEmptyParts)) {
        if (token.startsWith(u'R'))
            lowest = std::min(lowest, convertHexToInt(token.mid(1)));
    }
    int shift = shiftFor(root);
    int attempts = 0;
    // At most ten octaves are added. With a lowest note of 24, a shift of -1 and a limit of 28, 23
    // is too low, so the shift becomes 11 and the note 35. A line without "R" tokens leaves lowest
    // at 128 and skips this.
    while (lowest < 128 && lowest + shift < m_run.bassLowerLimit && ++attempts < 11)
        shift += 12;
    if (lowest < 128 && lowest + shift < m_run.bassLowerLimit)
        return false;
    for (const QStringView token : line.tokenize(u' ', Qt::SkipEmptyParts)) {
        if (token.startsWith(u'R')) {
            // Just the low end was fitted to the register, so the clamp keeps high notes within a
            // MIDI data byte. "R24" with a shift of 5 is 36 + 5 = 41.
            const int note = std::clamp(convertHexToInt(token.mid(1)) + shift, 0, 127);
            track.append(static_cast<char>(note));
        } else if (token.size() == 2 && isHexByte(token)) {
            track.append(static_cast<char>(convertHexToInt(token)));
        } else {
            appendDataBytes(track, token);
        }
    }
    return true;
}

// keyTried keeps the first, exact key even when a "root" fallback is used, so that the error
// message names what the chord asked for. Needs a style with a bass.
QStringList BassLines::linesFor(const QString& prefix, const QString& code, const QString& group,
                                const QString& suffix, QString& keyTried) const {
    const PatternTable& lines = m_style.bass()->lines();
    keyTried = prefix + code + group + suffix;
    QStringList found = lines.value(keyTried);
    if (found.isEmpty())
        found = lines.value(prefix + code + QStringLiteral("root"));
    // A two-bar table keeps its "root" lines in pairs too: the bar's own letter,
    // so an unlisted quality still plays the A or B line of its bar.
    if (found.isEmpty() && !suffix.isEmpty())
        found = lines.value(prefix + code + QStringLiteral("root") + suffix);
    return found;
}

foundation::Status BassLines::append(QByteArray& track, const model::Chord& chord,
                                     const QString& genericQuality, const HarmonyState& state) {
    InstrumentBass* bass = m_style.bass();
    if (bass == nullptr)
        return foundation::Status::success();
    auto cached = m_groupOfQuality.constFind(genericQuality);
    if (cached == m_groupOfQuality.constEnd()) {
        cached = m_groupOfQuality.insert(genericQuality,
                                         genericBassQuality(genericQuality, bass->groups()));
    }
    QString group = *cached;
    QString root = chord.root;
    if (!chord.inversion.isEmpty()) {
        // The bass plays the inversion's note, so the line comes from the "root" group and is
        // transposed to that note.
        group = QStringLiteral("root");
        root = chord.inversion;
    }
    const int code = chord.cells;
    // Code 0 gets neither group, prefix nor letter: its key is plain "0".
    if (code == 0)
        group.clear();
    const QString& styleName = m_run.style;
    const bool head = m_run.headChorus();
    QString prefix;
    if (bass->hasPreStyle() && code >= 1)
        prefix = playsPreStyle(m_run.preStyleSections, head, state.bSection) ? "p" : "";
    const QString codeText = QString::number(code);
    QString suffix;
    // With prefix "p", code 4, group "root" and parity true, the key becomes "p4rootA".
    if (bass->isTwoBarGroove() && codeText != u"0" && codeText != u"1" &&
        !codeText.startsWith(QLatin1String("15")) && group != u"n") {
        suffix = state.parity ? "A" : "B";
    }
    QString key;
    const QStringList lines = linesFor(prefix, codeText, group, suffix, key);
    if (lines.isEmpty()) {
        return foundation::makeError(
            QStringLiteral("PLAYER_MISSING_BASS_LINE_ERROR"),
            foundation::trFormat("PLAYER_MISSING_BASS_LINE_ERROR", styleName, key));
    }
    qsizetype index = 0;
    if (m_run.drawsBassLines) {
        const bool firstBar = m_run.currentBarIsFirst;
        // The first line is kept for the opening bar and the others share the draw: of four lines,
        // 1 + draw % 3 gives 1 to 3. A single line is taken without a draw.
        if (!firstBar && lines.size() > 1)
            index = 1 + m_run.draw() % (lines.size() - 1);
    } else {
        index = m_run.draw() % lines.size();
    }
    if (!appendTransposed(track, lines[index], root)) {
        return foundation::makeError(
            QStringLiteral("PLAYER_MISSING_BASS_LINE_ERROR"),
            foundation::trFormat("PLAYER_MISSING_BASS_LINE_ERROR", styleName, key));
    }
    return foundation::Status::success();
}

}  // namespace engine
