/*
 * Turns one chord into track bytes: a text key selects a list of rhythm patterns, one pattern is
 * picked, its placeholders are filled with the notes of a voicing, and the result is appended to
 * the track. The table lookups come first because an unknown quality may swap the pattern list
 * before a pattern is picked. HarmonyState carries the last top note and the opening and
 * transition flags between calls, while the run's memory holds the last chord and bar. Together
 * they decide whether the next voicing is drawn or is the one closest to the last, so chords must
 * be passed in playing order.
 */
#include "engine/harmony_pass.h"

#include "engine/midi_event_reader.h"
#include "engine/midi_text.h"
#include "foundation/localization.h"
#include "model/bar_check.h"
#include "model/keys.h"

namespace engine {

namespace {

// Only a pickup that, with the chosen entry, lasts the 720 ticks of three eighths
// belongs in front of it; any other would push the harmony off the bar lines.
bool pickupFillsThreeEighths(const QString& pickup, const QString& entry) {
    // Both texts are parsed as events because their length lies in the deltas, not in the number
    // of bytes. A lead of 240 ticks and a body of 480 pass; if either cannot be read the answer is
    // false and no pickup is added.
    const auto lead = readMidiEvents(dataBytesFromString(pickup));
    const auto body = readMidiEvents(dataBytesFromString(entry));
    return lead.ok() && body.ok() && lead->lengthTicks + body->lengthTicks == 720;
}

}  // namespace

// The cache is keyed by the root alone, so the song's key signature must stay the same while this
// object is in use. A change of key under an unchanged root would still give the old value.
int HarmonyPass::rootValueOf(const QString& root) const {
    if (root == m_cachedRoot)
        return m_cachedRootValue;
    const QString& key = m_run.song.keySignature;
    int value = model::integerValueOfNoteName(root, key);
    // In a minor key the value moves down three semitones and wraps within the octave: 0 becomes
    // 9, 2 becomes 11 and 7 becomes 4.
    if (model::isMinorKey(key))
        value = value < 3 ? value + 9 : value - 3;
    m_cachedRoot = root;
    m_cachedRootValue = value;
    return value;
}

int HarmonyPass::transposePianoNote(int voicingNote, const QString& root) const {
    return voicingNote + rootValueOf(root);
}

// The result points into `voicings`, so that vector must outlive its use and stay unmodified. Null
// means that the list is empty or that no voicing fits the range on this root.
const Voicing* HarmonyPass::chooseVoicing(const QVector<Voicing>& voicings, const QString& root,
                                          bool nearest, int previousTop) {
    const InstrumentHarmony& part = *m_style.harmony();
    const int upper = part.voicingUpperLimit();
    const int lower = part.voicingLowerLimit();
    const int rootValue = rootValueOf(root);
    // The upper limit is exclusive and the lower one inclusive: with limits 77 and 50 a top of 76
    // and a bottom of 50 pass, a top of 77 does not. The note count is tested first so that an
    // empty voicing is never asked for its top or bottom.
    auto fits = [&](const Voicing& v) {
        return v.noteCount > 0 && v.top() + rootValue < upper && v.bottom() + rootValue >= lower;
    };
    if (voicings.isEmpty())
        return nullptr;
    if (!nearest) {
        // One draw sets the starting point and the loop then walks once round the list. With five
        // voicings and a start of 3 the order is 3, 4, 0, 1, 2, so a fitting voicing is found
        // wherever the draw lands.
        const qsizetype start = m_run.draw() % voicings.size();
        for (qsizetype i = 0; i < voicings.size(); ++i) {
            const Voicing& v = voicings[(start + i) % voicings.size()];
            if (fits(v))
                return &v;
        }
        return nullptr;
    }
    const Voicing* best = nullptr;
    // Larger than the distance between two MIDI notes can be, so the first voicing that fits
    // replaces it.
    int bestDistance = 1000;
    for (const Voicing& v : voicings) {
        if (!fits(v))
            continue;
        const int distance = std::abs(v.top() + rootValue - previousTop);
        // The strict comparison keeps the earlier voicing on a tie, which makes table order
        // matter.
        if (distance < bestDistance) {
            bestDistance = distance;
            best = &v;
        }
    }
    return best;
}

QString HarmonyPass::fill(const QString& pattern, const Voicing& voicing, const QString& root,
                          QChar letter) const {
    // "m1".."m5" (either case) become the voicing's notes as two hex digits, in place:
    // a placeholder is as long as the byte it stands for.
    static constexpr char kHex[] = "0123456789ABCDEF";
    const int rootValue = rootValueOf(root);
    const QChar upper = letter.toUpper();
    QString out = pattern;
    QChar* text = nullptr;
    // Matching reads `pattern` while the digits go into `out`. Stopping one short of the end keeps
    // the look at the following digit inside the text.
    for (qsizetype i = 0; i + 1 < pattern.size(); ++i) {
        const QChar c = pattern[i];
        if ((c != letter && c != upper) || pattern[i + 1] < u'1' || pattern[i + 1] > u'5')
            continue;
        // Asking for the data pointer detaches the string, so this waits for the first placeholder
        // and a pattern without one is returned uncopied.
        if (text == nullptr)
            text = out.data();
        // A number beyond the voicing's size falls back to its last note: "m5" with three notes
        // gives index 2. A note of 60 on a root value of 5 is 65, hex 41, and is written as "41".
        const int index = std::min(pattern[i + 1].unicode() - '0', voicing.noteCount) - 1;
        const int note =
            std::clamp(voicing.notes[static_cast<size_t>(std::max(index, 0))] + rootValue, 0, 127);
        text[i] = QLatin1Char(kHex[note >> 4]);
        text[i + 1] = QLatin1Char(kHex[note & 0xF]);
        ++i;
    }
    return out;
}

QString HarmonyPass::rhythmKey(QByteArray& track, const model::Chord& chord,
                               HarmonyState& state) const {
    const InstrumentHarmony& part = *m_style.harmony();
    const int code = chord.cells;
    const bool head = m_run.headChorus();
    // The two sets of a Latin-swing style stand on grids 80 ticks apart: the
    // filler moves the track onto the plain set's grid, a "tran" entry (80 ticks
    // short) moves it back.
    QString prefix, tran;
    if (part.hasPreStyle() && code >= 1) {
        // The two-set styles are the ones whose pre-style plays in the head's A sections.
        const bool latinSwing = m_run.preStyleSections == PreStyleSections::HeadChorusASections;
        // The transition flag stays set until one of these branches uses it, so the shift between
        // grids is made once.
        if (latinSwing && state.transition) {
            if (state.bSection && head) {
                // A note-on with velocity 0 and its note-off 50 hex, or 80, ticks later: silence
                // that only moves the track forward.
                appendDataBytes(track, u"00 90 24 00 50 80 24 00");
                state.transition = false;
            } else if (!state.bSection && head) {
                tran = QStringLiteral("tran");
                state.transition = false;
            } else if (m_run.chorusCounter == 2) {
                appendDataBytes(track, u"00 90 24 00 50 80 24 00");
                state.transition = false;
            }
        }
        prefix = playsPreStyle(m_run.preStyleSections, head, state.bSection) ? "p" : "";
    }
    QString variant = part.isTwoBarGroove() ? (state.parity ? "A" : "B") : "";
    QString noChord;
    if (chord.quality == u"n" && code >= 1) {
        noChord = QStringLiteral("n");
        variant.clear();
    }
    if (code > 150)
        variant.clear();
    // The order of the parts must match the table's keys. Code 4 in a two-bar groove without
    // pre-style gives "4A" or "4B" by parity, and "4n" for a no-chord.
    return prefix + QString::number(code) + variant + noChord + tran;
}

const QVector<Voicing>* HarmonyPass::voicingsFor(const PerformanceBar& performanceBar,
                                                 const model::Chord& chord,
                                                 const QString& genericQuality, HarmonyState& state,
                                                 QStringList& patterns, bool chordFont) const {
    const InstrumentHarmony& part = *m_style.harmony();
    const VoicingTable& table = part.voicings();
    auto voicingsIt = table.constFind(genericQuality);
    // An empty list counts as a missing quality, so it takes the fallback too.
    if (voicingsIt != table.constEnd() && !voicingsIt->isEmpty())
        return &*voicingsIt;
    if (!state.qualityErrorShown) {
        QString quality = chord.quality;
        quality.remove(QLatin1Char('*'));
        // Chart bars are told from 1; a bar without a source is given the number of the song's
        // measures instead.
        const int chartBar = performanceBar.source >= 0
                                 ? performanceBar.source + 1
                                 : static_cast<int>(m_run.songMeasures.size());
        m_run.report(foundation::makeError(QStringLiteral("PLAYER_QUALITY_ERROR"),
                                           foundation::trFormat("PLAYER_QUALITY_ERROR", chord.root,
                                                                quality, chartBar)),
                     chordFont);
        state.qualityErrorShown = true;
    }
    voicingsIt = table.constFind(QStringLiteral("n"));
    // No-chord rhythms are missing from some tables; the chord's own rhythm serves.
    const QStringList fallback = part.rhythms().value(QString::number(chord.cells) + "n");
    // The fallback key has neither prefix nor variant. The caller's patterns are replaced only
    // when that entry exists, so the list stays non-empty for the pick.
    if (!fallback.isEmpty())
        patterns = fallback;
    return voicingsIt == table.constEnd() ? nullptr : &*voicingsIt;
}

bool HarmonyPass::voice(QString& pattern, const QVector<Voicing>& voicings,
                        const PerformanceBar& performanceBar, const model::Chord& chord,
                        HarmonyState& state) {
    const QString chordName = chord.root + chord.quality;
    // A chord that repeats in another bar gets a drawn voicing for variety; otherwise the one
    // closest to the previous top is taken.
    const bool sameChordNewBar = chordName == m_run.memory.previousChord &&
                                 performanceBar.identity != m_run.memory.previousMeasure;
    const Voicing* voicing =
        chooseVoicing(voicings, chord.root, !sameChordNewBar, state.previousTop);
    if (voicing == nullptr)
        return false;
    m_run.memory.previousChord = chordName;
    m_run.memory.previousMeasure = performanceBar.identity;
    pattern = fill(pattern, *voicing, chord.root, QLatin1Char('m'));
    state.previousBottom = transposePianoNote(voicing->bottom(), chord.root);
    state.previousTop = transposePianoNote(voicing->top(), chord.root);
    // The first voicing's top is stored before this search, so the second is measured from it. The
    // hex digits already written contain no 'q', so the second fill leaves them alone.
    if (pattern.contains(QLatin1Char('q'), Qt::CaseInsensitive)) {
        const Voicing* second = chooseVoicing(voicings, chord.root, false, state.previousTop);
        if (second == nullptr)
            return false;
        pattern = fill(pattern, *second, chord.root, QLatin1Char('q'));
        state.previousBottom = transposePianoNote(second->bottom(), chord.root);
        state.previousTop = transposePianoNote(second->top(), chord.root);
    }
    return true;
}

bool HarmonyPass::append(QByteArray& track, const PerformanceBar& performanceBar,
                         const model::Chord& chord, const QString& genericQuality,
                         HarmonyState& state, int barNumber, bool chordFont) {
    if (chordFont)
        return true;
    const InstrumentHarmony& part = *m_style.harmony();
    const QString& meter = performanceBar.bar.timeSignature;
    // In x/8 bars a lone second half-beat chord may need the pickup in front of
    // it to fill its three eighths; where it is placed is kept, whether is known
    // once the entry is chosen.
    const bool pickupMayLead =
        meter.endsWith(QLatin1Char('8')) && meter != u"68" && chord.cells == 152;
    // Taken before rhythmKey, which may append a filler, so that a pickup lands in front of the
    // filler as well.
    const qsizetype pickupAt = track.size();
    QStringList patterns = part.rhythms().value(rhythmKey(track, chord, state));
    if (patterns.isEmpty()) {
        m_run.report(model::chordSpacingError(performanceBar.bar, barNumber), chordFont);
        return false;
    }
    const QVector<Voicing>* voicings =
        voicingsFor(performanceBar, chord, genericQuality, state, patterns, chordFont);
    if (voicings == nullptr)
        return false;
    QString pattern;
    // The first chord takes the first pattern of its list and uses no draw for it.
    if (state.opening) {
        pattern = patterns.first();
        state.opening = false;
    } else {
        pattern = patterns[m_run.draw() % patterns.size()];
    }
    if (!voice(pattern, *voicings, performanceBar, chord, state))
        return false;
    // This has to follow voice(), because placeholders are not hex digits and the entry's length
    // can only be read once they are filled.
    if (pickupMayLead && pickupFillsThreeEighths(part.pickupBeat(), pattern))
        track.insert(pickupAt, dataBytesFromString(part.pickupBeat()));
    appendDataBytes(track, pattern);
    return true;
}

}  // namespace engine
