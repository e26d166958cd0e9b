// What the editor's keys put in the cursor cell: the keyboard's symbol codes, the chord
// field and its picker, the staff-text field and its raise.
#include "foundation/localization.h"
#include "model/catalogues.h"
#include "model/chart_lexer.h"
#include "model/chord_spelling.h"
#include "model/text_helpers.h"
#include "ui/editor/song_editor.h"

#include <optional>
#include <utility>

#include <QScopedValueRollback>
#include <QStringList>
#include <algorithm>

namespace ui::editor {
namespace {

using chart::EditorCell;
using chart::EditorCellPosition;
using chart::fieldText;
using Field = std::optional<QString>;

// Turns typed text, picker rows, symbol codes and the raise buttons into changes of the cursor
// cell. Chord text is cleaned, split into root, quality and bass, and written by setChordToRoot,
// which also sets separators in the neighbouring cell and closes bars past the chart's end. Staff
// text and its raise share one path: a raise step feeds the field's text through
// staffTextFieldDidChange again, which writes the raise as a prefix. Edits work on copies of
// cells, so a change counts once storeCell has run, and the undo step has to be asked for before
// that. The button repeat runs on delayed calls that compare a generation number to learn whether
// they still apply.
constexpr int kMaxRaise = 74;
constexpr int kRaiseStep = 3;
constexpr int kRaiseHoldMs = 400;
constexpr int kRaiseRepeatMs = 60;

QString cleanedChordText(QString text) {
    // A star must not survive here, because spelledQuality puts stars around a free quality and
    // typeChord recognises one by its leading star.
    for (const QChar c : {u'*', u'=', u'?', u'@'}) {
        text.remove(c);
    }
    text.replace(QStringLiteral("♭"), QStringLiteral("b"));
    text.replace(QStringLiteral("♯"), QStringLiteral("#"));
    text.replace(QStringLiteral("∆"), QStringLiteral("^"));
    text.replace(QStringLiteral("–"), QStringLiteral("-"));
    text.replace(QStringLiteral("−"), QStringLiteral("-"));  // the minus sign
    // This has to come before typeChord looks for a slash: "C6/9" becomes "C69", where it would
    // otherwise be split into "C6" and a bass "9".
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
    // Spaces are dropped for the library lookup alone; a free quality keeps them as typed.
    const QString compact = QString(typed).remove(u' ');
    // "maj7" or "M7" for "^7", "m7b5" for "h7", "dim" for "o", as the chart reads them.
    if (!compact.isEmpty()) {
        if (const std::optional<QString> spelled = model::chartQualityOf(compact)) {
            return *spelled;
        }
    }
    // A bare root has no quality, so it must not reach the last line, which would give it an empty
    // pair of stars.
    if (typed.isEmpty()) {
        return typed;
    }
    if (useMForMinor && typed.contains(u'm')) {
        // Every "m" is swapped, so "m7" is tried as "-7"; the result counts only when it is a
        // library spelling, which keeps other words with an "m" in them as free text.
        const QString minor = QString(typed).replace(u'm', u'-');
        if (ChartLexer::isQualitySpelling(minor)) {
            return minor;
        }
    }
    return u'*' + typed + u'*';
}

const QString kSmall = QStringLiteral("s");
const QString kNormal = QStringLiteral("l");

// The next value of a field that cycles through `values` and back to none.
QString cycled(const Field& field, const QStringList& values) {
    const qsizetype at = values.indexOf(fieldText(field));
    // Testing the optional itself lets an empty field start the cycle whatever text fieldText
    // gives for it.
    if (!field || at < 0) {
        return values.first();
    }
    // For endings the presses run "N1", "N2", "N3", "N0", then null for no ending, then "N1"
    // again.
    return at + 1 < values.size() ? values.at(at + 1) : QString();
}

// A null text removes the field.
void setOrRemove(Field& field, const QString& value) {
    // The test is for null, not for empty: an empty but non-null text would be stored as a value.
    if (value.isNull()) {
        field.reset();
    } else {
        field = value;
    }
}

// The same value again removes it.
void toggle(Field& field, const QString& value) {
    setOrRemove(field, fieldText(field) == value ? QString() : value);
}

QString withoutAll(QString mark, const QStringList& codes) {
    for (const QString& code : codes) {
        mark.remove(code);
    }
    return mark;
}

// A mark the cell holds goes (its commas stay); else `exclusive` go and the code is
// added with a separator on each side.
void toggleMark(EditorCell& cell, const QString& code, const QStringList& exclusive) {
    const QString mark = fieldText(cell.rehearsalMark);
    if (mark.contains(code)) {
        cell.rehearsalMark = QString(mark).remove(code);
    } else {
        // Adding "S" to ",Q," removes "Q" and leaves ",,,S,". The commas around the code keep it
        // apart from whatever else the mark holds.
        cell.rehearsalMark = withoutAll(mark, exclusive) + u',' + code + u',';
    }
}

int indexIn(const QString& code, const QStringList& codes) {
    return static_cast<int>(codes.indexOf(code));
}

}  // namespace

bool SongEditor::startsWithRoot(const QString& text) {
    // front() needs a character, so the empty text is ruled out first. One character decides; the
    // rest of the text may still turn out unreadable.
    return !text.isEmpty() &&
           model::ChartLexer::kindOf(text.front()) == model::ChartTokenKind::Chord;
}

QStringList SongEditor::staffTextPresets() {
    // The first entry is a translated heading that pickerDidSelectRow skips; the others are
    // written into the chart as they stand, so they are not translated.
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

void SongEditor::chordFieldDidChange(const QString& text) {
    const EditorUndoStack::Event event(m_undo);
    m_fields.chordText = text;
    // The flag covers a single change notice: it is cleared here, and the text is kept for display
    // without touching the cell.
    if (m_justUpdatingTextField) {
        m_justUpdatingTextField = false;
        return;
    }
    // The rollback restores m_typing on leaving the method, so the edits made below count as
    // typing and later ones do not.
    const QScopedValueRollback typing(m_typing, true);
    m_fields.chordTextRed = false;
    m_fields.chordTextNote.clear();
    m_fields.qualityListEnabled = false;
    const QString cleaned = cleanedChordText(text);
    // Text made up only of stripped characters, such as "*", clears the chord just as an emptied
    // field does.
    if (cleaned.isEmpty()) {
        setChordToRoot({}, {}, {});
    } else if (cleaned == u'/' && !m_alternateChords) {
        setChordToRoot(QStringLiteral("p"), {}, {});
        // The cursor moves after the cell is written, so the next slash typed lands in the
        // following cell.
        cursorRight();
    } else if ((cleaned == u'%' || cleaned == u'x' || cleaned == u'n') && !m_alternateChords) {
        // These are the same values applyCode gives for the codes "%", "x" and "n".
        const QString symbol = cleaned == u'%'   ? QStringLiteral("x")
                               : cleaned == u'x' ? QStringLiteral("r")
                                                 : QStringLiteral("n");
        setChordToRoot(symbol, {}, {});
    } else if (startsWithRoot(cleaned)) {
        typeChord(cleaned);
    } else {
        setChordToRoot({}, {}, {});
        // The cell's chord has been cleared by now; the typed text stays in the field, marked red.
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
    // For "C-7/Bb" the root ends at 1 and the slash is at 3, so the quality is the two characters
    // "-7". Without a slash, the length -1 takes everything to the end.
    const QString typed = text.mid(rootEnd, slash < 0 ? -1 : slash - rootEnd);
    const QString quality = spelledQuality(typed, useMForMinor());
    if (quality.startsWith(u'*')) {
        // Kept as written: the user is told it plays as no quality of the chart's.
        m_fields.chordTextNote =
            foundation::trFormat("editor.free_quality", QString(typed).trimmed());
    }
    if (slash < 0) {
        setChordToRoot(root, quality, {});
        return;
    }
    const qsizetype at = slash + 1;
    // While "C/" is being typed there is no letter yet, and the null character stands in for it so
    // that at() is not called past the end.
    const QChar letter = at < text.size() ? text.at(at).toUpper() : QChar();
    using model::ChartLexer;
    const qsizetype length =
        at + 1 < text.size() && ChartLexer::takesAccidental(ChartLexer::Rules::Accidentals::Spelled,
                                                            letter, text.at(at + 1))
            ? 2
            : 1;
    // The bass must use up the text. In "C/Gx" the letter is at 2 with length 1, so 3 is less than
    // the size 4: root and quality are still stored, the bass is dropped and the field turns red.
    if (!ChartLexer::isNoteLetter(letter) || at + length < text.size()) {
        setChordToRoot(root, quality, {});
        m_fields.chordTextRed = true;
        return;
    }
    // The letter is written in upper case and the accidental as typed: "/bb" becomes "/Bb". With
    // length 1 the mid() call adds nothing.
    setChordToRoot(root, quality, u'/' + QString(letter) + text.mid(at + 1, length - 1));
}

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
    // An empty text removes the field.
    const auto setOrClear = [](Field& field, const QString& value) {
        // Unlike setOrRemove, this clears on any empty text, so callers may pass {} for a part the
        // chord lacks.
        if (value.isEmpty()) {
            field.reset();
        } else {
            field = value;
        }
    };
    if (!m_alternateChords) {
        if (!root.isEmpty()) {
            cell.main = root;
            applyCellRule(cell);
            // A mark in the next cell that has no comma of its own would follow straight on this
            // chord and could be read as part of its quality.
            if (next.rehearsalMark && !next.rehearsalMark->startsWith(u',')) {
                cell.comma = QStringLiteral(",");
            }
            // The same rule looking back: the new root must not run on from a chord in the cell
            // before. A blank cell there needs no separator.
            if (fieldText(previous.main) != u' ') {
                previous.comma = QStringLiteral(",");
            }
        } else {
            // A cell without a chord holds a space as its main text; the field is not removed.
            cell.main = QStringLiteral(" ");
        }
        setOrClear(cell.quality, quality);
        setOrClear(cell.inversion, inversion);
    } else {
        if (!root.isEmpty()) {
            cell.altRoot = root;
        } else {
            cell.altRoot.reset();
            applyCellRule(cell);
        }
        setOrClear(cell.altQuality, quality);
        setOrClear(cell.altInversion, inversion);
    }
    // At (1, 1) the previous cell is the cursor cell: its new version is the one kept.
    storeCell(before, previous);
    storeCell(here, cell);
    storeCell(after, next);
    // This runs after the cells are stored because it is given only a position and has to find the
    // new chord in the grid.
    if (!m_alternateChords && !root.isEmpty()) {
        closeBarsPastTheEnd(here);
    }
    m_screen.redraw();
}

void SongEditor::addQualityToCurrentChord(const QString& quality) {
    const EditorUndoStack::Event event(m_undo);
    EditorCell cell = cellAt(cursor());
    const QString main = fieldText(cell.main);
    // The main field also holds signs that are not chords ("p", "r", "x", "n") and the space of a
    // blank cell; none of these can carry a quality.
    const bool holdsChord =
        main != u' ' && main != u'p' && main != u'r' && main != u'x' && main != u'n';
    if (m_alternateChords && cell.altRoot) {
        cell.altQuality = quality;
    } else if (!m_alternateChords && holdsChord) {
        cell.quality = quality;
    } else {
        return;
    }
    storeCell(cursor(), cell);
    finishEdit();
}

void SongEditor::pickerDidSelectRow(int row) {
    const EditorUndoStack::Event event(m_undo);
    saveSongToUndo();
    if (m_mainEntryMode) {
        const QStringList& qualities = model::chordQualitiesArray();
        // Row 0 is a real quality here, whereas in the preset list below it is the heading and is
        // passed over.
        if (row >= 0 && row < qualities.size()) {
            addQualityToCurrentChord(qualities.at(row));
        }
        return;
    }
    const QStringList presets = staffTextPresets();
    if (row >= 1 && row < presets.size()) {
        m_fields.staffText = presets.at(row);
        // A preset takes the same path as typed text, so the current raise is put in front of it
        // too.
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
        // The star is the lead-in of the raise prefix written below, so typed text may not contain
        // one.
        for (const QChar c : {u'*', u'=', u'>'}) {
            cleaned.remove(c);
        }
        cleaned = model::stringByRemovingEmoji(cleaned);
        // Text that needed cleaning is only handed back to the field: "Fi*ne" shows as "Fine", and
        // this call returns before the undo step and the cell.
        if (cleaned != text) {
            m_fields.staffText = cleaned;
            m_fields.raiseButtonsEnabled = false;
            m_screen.fieldsChanged();
            return;
        }
    } else {
        // Emptying the text also drops the raise, so the next text starts unraised.
        m_raise = 0;
        m_fields.raiseButtonsEnabled = false;
    }
    saveSongToUndo();
    EditorCell cell = cellAt(cursor());
    if (text.isEmpty()) {
        cell.text.reset();
    } else {
        // The raise is padded to two digits so that it can be told from text that starts with a
        // digit: raise 6 with "3x" gives "*063x". A raise of 0 writes no prefix.
        const QString raise =
            m_raise >= 1 ? QStringLiteral("*%1").arg(m_raise, 2, 10, QChar(u'0')) : QString();
        cell.text = raise + text;
    }
    storeCell(cursor(), cell);
    m_screen.redraw();
    m_screen.fieldsChanged();
}

void SongEditor::upTextButtonPressed() {
    // The flag has to be set before the first step, since moveText refuses to move while its
    // button is up.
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
    // Releasing cancels no delayed call. A pending hold check finds the flag down, and a running
    // repeat stops at its next moveText.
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
        // Raising the generation tells the raiseTick that made this call not to schedule another
        // one.
        ++m_raiseGeneration;
        return;
    }
    // Steps of 3 do not land on the upper limit: 72 goes to 74, not 75. Coming down from there
    // gives 71, 68 and so on to 2, and then 0.
    m_raise = std::clamp(m_raise + step, 0, kMaxRaise);
    staffTextFieldDidChange(m_fields.staffText);
}

void SongEditor::startRaiseRepeat(int step) {
    // Two quick presses can leave two hold checks pending, and both may start a repeat; the new
    // number makes the earlier one end at its next tick. The first repeated step comes 60 ms after
    // the 400 ms hold.
    const int generation = ++m_raiseGeneration;
    later(kRaiseRepeatMs, [this, generation, step] { raiseTick(generation, step); });
}

void SongEditor::raiseTick(int generation, int step) {
    if (generation != m_raiseGeneration) {
        return;  // replaced or stopped
    }
    moveText(step);
    // moveText may have found the button up and changed the generation, so it is compared again
    // before the next tick is scheduled.
    if (generation == m_raiseGeneration) {
        later(kRaiseRepeatMs, [this, generation, step] { raiseTick(generation, step); });
    }
}

void SongEditor::symbolButtonPressedWithCode(const QString& code) {
    const EditorUndoStack::Event event(m_undo);
    saveSongToUndo();
    EditorCell cell = cellAt(cursor());
    if (!applyCode(code, cell)) {
        return;
    }
    storeCell(cursor(), cell);
    // A second press of the same symbol has blanked the cell by now, and a blank must not extend
    // the chart. "%" and "x" are passed as whole-bar signs; "n" is not.
    if (QStringList{"n", "%", "x"}.contains(code) && fieldText(cell.main) != u' ') {
        closeBarsPastTheEnd(cursor(), code != u'n');
    }
    finishEdit();
}

// False when nothing is to be stored or redrawn.
bool SongEditor::applyCode(const QString& code, EditorCell& cell) {
    static const QStringList kMarks = {"*A", "*B", "*C", "*D", "*i", "*v"};
    static const QStringList kSymbols = {"Q", "S", "f"};
    static const QStringList kOpenCodes = {"open", "open_dbl", "open_rpt"};
    static const QStringList kOpenings = {"|", "[", "{"};
    static const QStringList kCloseCodes = {"close", "close_dbl", "close_rpt", "final"};
    static const QStringList kClosings = {"|", "]", "}", "Z"};
    static const QStringList kMainCodes = {"n", "%", "x"};
    static const QStringList kMainValues = {"n", "x", "r"};
    // Setting a value runs the separator rules, while taking it away leaves the separators alone.
    // The same holds for the "N1" ending and the main symbols; a small size runs just the rule for
    // the previous cell.
    if (code.startsWith(u'T')) {
        if (fieldText(cell.timeSignature) == code) {
            cell.timeSignature.reset();
        } else {
            cell.timeSignature = code;
            applyCellRule(cell);
            applyPreviousCellRule();
        }
    } else if (code == kSmall) {
        const QString size = cycled(cell.size, {kSmall, kNormal});
        setOrRemove(cell.size, size);
        if (size == kSmall) {
            applyPreviousCellRule();
        }
    } else if (code == QStringLiteral("ending")) {
        const QString ending = cycled(cell.ending, {"N1", "N2", "N3", "N0"});
        setOrRemove(cell.ending, ending);
        if (ending == QStringLiteral("N1")) {
            applyCellRule(cell);
            applyPreviousCellRule();
        }
    } else if (code.startsWith(u'*')) {
        // Each group excludes its own members only, so "*A" replaces "*B" but leaves "Q" and "U"
        // in place.
        toggleMark(cell, code, kMarks);
    } else if (kSymbols.contains(code)) {
        toggleMark(cell, code, kSymbols);
    } else if (code == QStringLiteral("U")) {
        toggleMark(cell, code, {});
    } else if (code == QStringLiteral("spaceY")) {
        applySpaceY(cell);
    } else if (const int open = indexIn(code, kOpenCodes); open >= 0) {
        toggle(cell.openingBarline, kOpenings.at(open));
    } else if (const int close = indexIn(code, kCloseCodes); close >= 0) {
        toggle(cell.closingBarline, kClosings.at(close));
    } else if (const int symbol = indexIn(code, kMainCodes); symbol >= 0) {
        if (m_alternateChords) {
            return false;
        }
        const QString& value = kMainValues.at(symbol);
        if (fieldText(cell.main) == value) {
            cell.main = QStringLiteral(" ");
        } else {
            cell.main = value;
            // A symbol stands without quality or bass, so what is left of a former chord has to go
            // with it.
            cell.quality.reset();
            cell.inversion.reset();
            applyCellRule(cell);
            applyPreviousCellRule();
        }
    }
    return true;
}

void SongEditor::applySpaceY(EditorCell& cell) {
    const QString space = cycled(cell.spaceY, {"Y", "YY", "YYY"});
    setOrRemove(cell.spaceY, space);
    const int index = cursor().column + chart::EditorGeometry::kCellsPerRow * (cursor().row - 1);
    // Clearing first keeps the count equal to the cell's value: going from "Y" to "YY" leaves two
    // entries, not three.
    m_spaceYArray.removeAll(index);
    for (qsizetype n = 0; n < space.size(); ++n) {
        m_spaceYArray.append(index);
    }
    // The array is updated before this notice, so a screen that reads spaceYArray() in reply gets
    // the new spacing.
    m_screen.placeCursor();
}

}  // namespace ui::editor
