// The chord field, the picker, the staff-text field and its raise.
#include "foundation/localization.h"
#include "model/catalogues.h"
#include "model/chart_lexer.h"
#include "model/text_helpers.h"
#include "ui/editor/editor_cell_keys.h"
#include "ui/editor/song_editor.h"

#include <algorithm>

namespace ui::editor {
namespace {

using chart::EditorCell;
using chart::EditorCellPosition;

// The raise is stored as two digits, so this limit has to stay below 100.
constexpr int kMaxRaise = 74;
constexpr int kRaiseStep = 3;
constexpr int kRaiseHoldMs = 400;
constexpr int kRaiseRepeatMs = 60;

QString cleanedChordText(QString text) {
    // The "*" has to go because spelledQuality puts a free quality between two of them.
    for (const QChar c : {u'*', u'=', u'?', u'@'}) {
        text.remove(c);
    }
    text.replace(QStringLiteral("♭"), QStringLiteral("b"));
    text.replace(QStringLiteral("♯"), QStringLiteral("#"));
    text.replace(QStringLiteral("∆"), QStringLiteral("^"));
    text.replace(QStringLiteral("–"), QStringLiteral("-"));
    // Done before typeChord looks for a slash: "C6/9" becomes "C69", so the 9 is not read as a
    // bass.
    text.replace(QStringLiteral("6/9"), QStringLiteral("69"));
    return model::stringByRemovingEmoji(text);
}

// The chord field reads roots as the drawn chart does: "#" or "b" after any root
// letter but "B#", "E#" and "Fb" (so "W#" keeps its sign).
constexpr model::ChartLexer::Rules kTypedChordRules{
    .rootAccidentals = model::ChartLexer::Rules::Accidentals::SpelledAndInvisible};

// A typed quality as the chart spells it: a library spelling, else a free quality.
QString spelledQuality(QString typed, bool useMForMinor) {
    using model::ChartLexer;
    typed.replace(QStringLiteral("ø"), QStringLiteral("h"));
    // Spaces are dropped for this lookup alone; a free quality keeps them as typed.
    const QString compact = QString(typed).remove(u' ');
    if (ChartLexer::isQualitySpelling(compact)) {
        return compact;
    }
    // Without this an empty quality that is no library spelling would be stored as "**" instead of
    // being removed from the cell.
    if (typed.isEmpty()) {
        return typed;
    }
    // With the setting on, "m7" is tried as "-7". Each "m" is replaced, so "maj7" turns into
    // "-aj7"; the result therefore counts only if the library knows it, and otherwise the typed
    // text goes on as a free quality.
    if (useMForMinor && typed.contains(u'm')) {
        const QString minor = QString(typed).replace(u'm', u'-');
        if (ChartLexer::isQualitySpelling(minor)) {
            return minor;
        }
    }
    return u'*' + typed + u'*';
}

}  // namespace

// Judges the first character alone, by the lexer's own classes. The empty test comes first because
// front() needs a character.
bool SongEditor::startsWithRoot(const QString& text) {
    return !text.isEmpty() &&
           model::ChartLexer::kindOf(text.front()) == model::ChartTokenKind::Chord;
}

// Row 0 is the prompt and no staff text; pickerDidSelectRow skips it, so new presets belong after
// it.
QStringList SongEditor::staffTextPresets() {
    return {foundation::Localization::shared().text(QStringLiteral("SELECT_ONE")),
            QStringLiteral("D.C. al Coda"),
            QStringLiteral("D.C. al Fine"),
            QStringLiteral("D.C. al 1st"),
            QStringLiteral("D.C. al 2nd"),
            QStringLiteral("D.C. al 3rd"),
            QStringLiteral("D.S. al Coda"),
            QStringLiteral("D.S. al Fine"),
            QStringLiteral("D.S. al 1st"),
            QStringLiteral("D.S. al 2nd"),
            QStringLiteral("D.S. al 3rd"),
            QStringLiteral("Fine"),
            QStringLiteral("3x"),
            QStringLiteral("4x"),
            QStringLiteral("5x"),
            QStringLiteral("6x"),
            QStringLiteral("7x"),
            QStringLiteral("8x")};
}

// Reads the whole text afresh on each change and rewrites the cursor cell's chord from it, so a
// half typed chord is simply replaced by the next, longer reading.
void SongEditor::chordFieldDidChange(const QString& text) {
    const EditorUndoStack::Event event(m_undo);
    m_fields.chordText = text;
    // The flag says that the program, not the user, filled the field. It holds for one call, which
    // leaves the cell as it is.
    if (m_justUpdatingTextField) {
        m_justUpdatingTextField = false;
        return;
    }
    m_fields.chordTextRed = false;
    m_fields.qualityListEnabled = false;
    const QString cleaned = cleanedChordText(text);
    if (cleaned.isEmpty()) {
        setChordToRoot({}, {}, {});
    } else if (cleaned == u'/' && !m_alternateChords) {
        // A lone slash stores "p" and moves on to the next cell. With alternate chords on, this
        // and the symbols below are not recognised, and such a text has to begin with a root
        // instead.
        setChordToRoot(QStringLiteral("p"), {}, {});
        cursorRight();
    } else if ((cleaned == u'%' || cleaned == u'x' || cleaned == u'n') && !m_alternateChords) {
        // Typed and stored letters differ: "%" is stored as "x" and "x" as "r", while "n" stays
        // "n".
        const QString symbol = cleaned == u'%'   ? QStringLiteral("x")
                               : cleaned == u'x' ? QStringLiteral("r")
                                                 : QStringLiteral("n");
        setChordToRoot(symbol, {}, {});
    } else if (startsWithRoot(cleaned)) {
        typeChord(cleaned);
    } else {
        // A text that cannot be read empties the chord in the cell, while the field keeps what was
        // typed, in red.
        setChordToRoot({}, {}, {});
        m_fields.chordTextRed = true;
    }
    m_screen.fieldsChanged();
}

// A text that begins with a root: as much of the chord as can be read goes into the cell.
// The root is the chart lexer's; the quality runs to the first "/" (a free quality may
// hold any character); the bass is a note letter in either case and its accidental.
void SongEditor::typeChord(const QString& text) {
    m_fields.qualityListEnabled = true;
    saveSongToUndo();
    model::ChartLexer lexer(text, kTypedChordRules);
    const model::ChartToken chord = lexer.next();
    const QString root = lexer.text(chord.root).toString();
    const qsizetype rootEnd = chord.root.end();
    const qsizetype slash = text.indexOf(u'/', rootEnd);
    // For "C-7/Bb" the root ends at 1 and the slash is at 3, so two characters, "-7", are the
    // quality. Without a slash the length -1 takes the rest of the text.
    const QString quality =
        spelledQuality(text.mid(rootEnd, slash < 0 ? -1 : slash - rootEnd), useMForMinor());
    if (slash < 0) {
        setChordToRoot(root, quality, {});
        return;
    }
    const qsizetype at = slash + 1;
    const QChar letter = at < text.size() ? text.at(at).toUpper() : QChar();
    using model::ChartLexer;
    // In "C-7/Bb" the bass starts at 4; "b" may follow "B", so its length is 2 and it reaches the
    // end of the text exactly.
    const qsizetype length =
        at + 1 < text.size() && ChartLexer::takesAccidental(ChartLexer::Rules::Accidentals::Spelled,
                                                            letter, text.at(at + 1))
            ? 2
            : 1;
    // "C/" has no bass letter yet and "C/Eb7" has a "7" left over: in both the chord is stored
    // without a bass and the field turns red.
    if (!ChartLexer::isNoteLetter(letter) || at + length < text.size()) {
        setChordToRoot(root, quality, {});
        m_fields.chordTextRed = true;
        return;
    }
    setChordToRoot(root, quality, u'/' + QString(letter) + text.mid(at + 1, length - 1));
}

// Writes one chord into the cursor cell, as main or alternate chord by m_alternateChords. An empty
// root clears that chord. The neighbours are read as well, because commas depend on them.
void SongEditor::setChordToRoot(const QString& root, const QString& quality,
                                const QString& inversion) {
    const EditorUndoStack::Event event(m_undo);
    saveSongToUndo();
    const EditorCellPosition here = cursor();
    const EditorCellPosition before = previousCell(here);
    const EditorCellPosition after = nextCell(here);
    EditorCell previous = cellAt(before);
    EditorCell cell = cellAt(here);
    const EditorCell next = cellAt(after);
    const auto setOrRemove = [&cell](const QString& key, const QString& value) {
        if (value.isEmpty()) {
            cell.remove(key);
        } else {
            cell.insert(key, value);
        }
    };
    if (!m_alternateChords) {
        if (!root.isEmpty()) {
            cell.insert(kCellMain, root);
            applyCellRule(cell);
            // A rehearsal mark in the next cell calls for a comma in this one, unless the mark
            // brings its own at the front.
            if (next.contains(kCellRehearsalMark) &&
                !next.value(kCellRehearsalMark).toString().startsWith(u',')) {
                cell.insert(kCellComma, QStringLiteral(","));
            }
            if (previous.value(kCellMain).toString() != u' ') {
                previous.insert(kCellComma, QStringLiteral(","));
            }
        } else {
            // An empty main chord is a space, not a missing key; the tests for a held chord
            // compare with that space.
            cell.insert(kCellMain, QStringLiteral(" "));
        }
        // Empty values remove their keys, so shortening "C-7/E" to "C" leaves no old quality or
        // bass behind.
        setOrRemove(kCellQuality, quality);
        setOrRemove(kCellInversion, inversion);
    } else {
        if (!root.isEmpty()) {
            cell.insert(kCellAltRoot, root);
        } else {
            // The alternate root is removed instead of blanked, since its presence alone tells
            // that the cell has an alternate chord.
            cell.remove(kCellAltRoot);
            applyCellRule(cell);
        }
        setOrRemove(kCellAltQuality, quality);
        setOrRemove(kCellAltInversion, inversion);
    }
    // At (1, 1) the previous cell is the cursor cell: its new version is the one kept.
    storeCell(before, previous);
    storeCell(here, cell);
    storeCell(after, next);
    m_screen.redraw();
}

// Replaces the quality of the chord at the cursor and keeps root and bass. A cell with a space or
// one of the symbols p, r, x and n has no root to qualify and is left alone.
void SongEditor::addQualityToCurrentChord(const QString& quality) {
    const EditorUndoStack::Event event(m_undo);
    EditorCell cell = cellAt(cursor());
    const QString main = cell.value(kCellMain).toString();
    const bool holdsChord =
        main != u' ' && main != u'p' && main != u'r' && main != u'x' && main != u'n';
    if (m_alternateChords && cell.contains(kCellAltRoot)) {
        cell.insert(kCellAltQuality, quality);
    } else if (!m_alternateChords && holdsChord) {
        cell.insert(kCellQuality, quality);
    } else {
        return;
    }
    storeCell(cursor(), cell);
    finishEdit();
}

void SongEditor::pickerDidSelectRow(int row) {
    const EditorUndoStack::Event event(m_undo);
    saveSongToUndo();
    // The entry mode decides which list the row counts in; a row outside that list changes
    // nothing.
    if (m_mainEntryMode) {
        const QStringList& qualities = model::chordQualitiesArray();
        if (row >= 0 && row < qualities.size()) {
            addQualityToCurrentChord(qualities.at(row));
        }
        return;
    }
    const QStringList presets = staffTextPresets();
    if (row >= 1 && row < presets.size()) {
        m_fields.staffText = presets.at(row);
        // A preset takes the path of typed text, so it is stored with the current raise.
        staffTextFieldDidChange(m_fields.staffText);
    }
}

void SongEditor::staffTextFieldDidChange(const QString& text) {
    const EditorUndoStack::Event event(m_undo);
    m_fields.staffText = text;
    if (m_justUpdatingTextField) {
        m_justUpdatingTextField = false;
        return;
    }
    m_fields.raiseButtonsEnabled = true;
    if (!text.isEmpty()) {
        QString cleaned = text;
        for (const QChar c : {u'*', u'=', u'>'}) {
            cleaned.remove(c);
        }
        cleaned = model::stringByRemovingEmoji(cleaned);
        // When a character had to be removed, the field alone is corrected and the cell is not
        // written in this call. Typing "*" after "Fine" puts "Fine" back in the field, and the
        // cell already holds it.
        if (cleaned != text) {
            m_fields.staffText = cleaned;
            m_fields.raiseButtonsEnabled = false;
            m_screen.fieldsChanged();
            return;
        }
    } else {
        // Clearing the text also drops its raise, so the next text starts unraised.
        m_raise = 0;
        m_fields.raiseButtonsEnabled = false;
    }
    saveSongToUndo();
    EditorCell cell = cellAt(cursor());
    if (text.isEmpty()) {
        cell.remove(kCellText);
    } else {
        // The raise goes in front of the text: 3 gives "*03Fine", 0 gives "Fine". Typed text
        // cannot bring in a "*" of its own, as that is removed above.
        const QString raise =
            m_raise >= 1 ? QStringLiteral("*%1").arg(m_raise, 2, 10, QChar(u'0')) : QString();
        cell.insert(kCellText, raise + text);
    }
    storeCell(cursor(), cell);
    m_screen.redraw();
    m_screen.fieldsChanged();
}

// One step at once, then repeats if the button is still down after the hold time; a short press
// moves a single step.
void SongEditor::upTextButtonPressed() {
    m_upHeld = true;
    moveTextUp();
    later(kRaiseHoldMs, [this] {
        if (m_upHeld) {
            startRaiseRepeat(kRaiseStep);
        }
    });
}

void SongEditor::downTextButtonPressed() {
    m_downHeld = true;
    moveTextDown();
    later(kRaiseHoldMs, [this] {
        if (m_downHeld) {
            startRaiseRepeat(-kRaiseStep);
        }
    });
}

void SongEditor::raiseButtonsReleased() {
    m_upHeld = false;
    m_downHeld = false;
}

void SongEditor::moveTextUp() {
    moveText(kRaiseStep);
}

void SongEditor::moveTextDown() {
    moveText(-kRaiseStep);
}

// While its button is held the raise moves and the text is stored again; once the
// button is up the repeat stops.
void SongEditor::moveText(int step) {
    if (!(step > 0 ? m_upHeld : m_downHeld)) {
        // A new generation number ends the running repeat, since raiseTick compares its own with
        // it.
        ++m_raiseGeneration;
        return;
    }
    // From 72 a step up gives 74, not 75, and the next step down then gives 71.
    m_raise = std::clamp(m_raise + step, 0, kMaxRaise);
    staffTextFieldDidChange(m_fields.staffText);
}

// Two quick presses can leave two hold timers pending. Each start takes a new number, so the
// earlier repeat stops at its next tick and one remains.
void SongEditor::startRaiseRepeat(int step) {
    const int generation = ++m_raiseGeneration;
    later(kRaiseRepeatMs, [this, generation, step] { raiseTick(generation, step); });
}

void SongEditor::raiseTick(int generation, int step) {
    if (generation != m_raiseGeneration) {
        return;  // replaced or stopped
    }
    moveText(step);
    // Tested again because moveText changes the number when the button has been released.
    if (generation == m_raiseGeneration) {
        later(kRaiseRepeatMs, [this, generation, step] { raiseTick(generation, step); });
    }
}

}  // namespace ui::editor
