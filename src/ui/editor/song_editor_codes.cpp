// The chart editor keyboard's symbol codes applied to the cursor cell.
#include "ui/editor/editor_cell_keys.h"
#include "ui/editor/song_editor.h"

#include <QStringList>

namespace ui::editor {
namespace {

using chart::EditorCell;

// Applies one symbol code of the editor keyboard to the cursor cell. The entry method asks for an
// undo step, takes a copy of the cell, lets applyCode change that copy and then stores it, so the
// grid still holds the old cell while applyCode runs. The helpers treat the cell as a keyed store
// where a missing key means an empty field, and a null string is their signal to take the key out.
// applySpaceY also keeps m_spaceYArray in step with the cell.
const QString kSmall = QStringLiteral("s");
const QString kNormal = QStringLiteral("l");

// The next value of a field that cycles through `values` and back to none.
QString cycled(const EditorCell& cell, const QString& key, const QStringList& values) {
    const qsizetype at = values.indexOf(cell.value(key).toString());
    // A missing key and a value outside the list both start the cycle again at its first entry.
    if (!cell.contains(key) || at < 0) {
        return values.first();
    }
    // With "s" and "l", successive presses give "s", "l" and then a null string, which setOrRemove
    // turns into no field.
    return at + 1 < values.size() ? values.at(at + 1) : QString();
}

void setOrRemove(EditorCell& cell, const QString& key, const QString& value) {
    if (value.isNull()) {
        cell.remove(key);
    } else {
        cell.insert(key, value);
    }
}

// The same value again removes it.
void toggle(EditorCell& cell, const QString& key, const QString& value) {
    setOrRemove(cell, key, cell.value(key).toString() == value ? QString() : value);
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
    const QString mark = cell.value(kCellRehearsalMark).toString();
    if (mark.contains(code)) {
        cell.insert(kCellRehearsalMark, QString(mark).remove(code));
    } else {
        // Pressing "*B" on ",*A," strips "*A" and gives ",,,*B,". Codes outside `exclusive` stay,
        // so "*A" and "Q" can share a cell.
        cell.insert(kCellRehearsalMark, withoutAll(mark, exclusive) + u',' + code + u',');
    }
}

int indexIn(const QString& code, const QStringList& codes) {
    return static_cast<int>(codes.indexOf(code));
}

}  // namespace

void SongEditor::symbolButtonPressedWithCode(const QString& code) {
    const EditorUndoStack::Event event(m_undo);
    saveSongToUndo();
    EditorCell cell = cellAt(cursor());
    if (!applyCode(code, cell)) {
        return;
    }
    storeCell(cursor(), cell);
    finishEdit();
}

// False when nothing is to be stored or redrawn.
bool SongEditor::applyCode(const QString& code, EditorCell& cell) {
    // Code and value lists are paired by position: "close_rpt" is at index 2 and so gives "}",
    // while "%" gives "x" and "x" gives "r". Reordering one list alone would change what is
    // written.
    static const QStringList kMarks = {"*A", "*B", "*C", "*D", "*i", "*v"};
    static const QStringList kSymbols = {"Q", "S", "f"};
    static const QStringList kOpenCodes = {"open", "open_dbl", "open_rpt"};
    static const QStringList kOpenings = {"|", "[", "{"};
    static const QStringList kCloseCodes = {"close", "close_dbl", "close_rpt", "final"};
    static const QStringList kClosings = {"|", "]", "}", "Z"};
    static const QStringList kMainCodes = {"n", "%", "x"};
    static const QStringList kMainValues = {"n", "x", "r"};
    if (code.startsWith(u'T')) {
        if (cell.value(kCellTimeSignature).toString() == code) {
            cell.remove(kCellTimeSignature);
        } else {
            cell.insert(kCellTimeSignature, code);
            applyCellRule(cell);
            applyPreviousCellRule();
        }
    } else if (code == kSmall) {
        const QString size = cycled(cell, kCellSize, {kSmall, kNormal});
        setOrRemove(cell, kCellSize, size);
        if (size == kSmall) {
            applyPreviousCellRule();
        }
    } else if (code == QStringLiteral("ending")) {
        const QString ending = cycled(cell, kCellEnding, {"N1", "N2", "N3", "N0"});
        setOrRemove(cell, kCellEnding, ending);
        if (ending == QStringLiteral("N1")) {
            applyCellRule(cell);
            applyPreviousCellRule();
        }
    } else if (code.startsWith(u'*')) {
        toggleMark(cell, code, kMarks);
    } else if (kSymbols.contains(code)) {
        toggleMark(cell, code, kSymbols);
    } else if (code == QStringLiteral("U")) {
        toggleMark(cell, code, {});
    } else if (code == QStringLiteral("spaceY")) {
        applySpaceY(cell);
    } else if (const int open = indexIn(code, kOpenCodes); open >= 0) {
        toggle(cell, kCellOpeningBarline, kOpenings.at(open));
    } else if (const int close = indexIn(code, kCloseCodes); close >= 0) {
        toggle(cell, kCellClosingBarline, kClosings.at(close));
    } else if (const int symbol = indexIn(code, kMainCodes); symbol >= 0) {
        // These symbols take the main chord's place, so they are refused while alternate chords
        // are being entered, before the cell changes.
        if (m_alternateChords) {
            return false;
        }
        const QString& value = kMainValues.at(symbol);
        if (cell.value(kCellMain).toString() == value) {
            cell.insert(kCellMain, QStringLiteral(" "));
        } else {
            cell.insert(kCellMain, value);
            cell.remove(kCellQuality);
            cell.remove(kCellInversion);
            applyCellRule(cell);
            applyPreviousCellRule();
        }
    }
    // A code that matches no branch ends here too, and the cell is stored as it was.
    return true;
}

void SongEditor::applySpaceY(EditorCell& cell) {
    const QString space = cycled(cell, kCellSpaceY, {"Y", "YY", "YYY"});
    setOrRemove(cell, kCellSpaceY, space);
    // Rows count from 1, so row 1, column 5 gives 5 and row 2, column 1 gives kCellsPerRow + 1.
    const int index = cursor().column + chart::EditorGeometry::kCellsPerRow * (cursor().row - 1);
    m_spaceYArray.removeAll(index);
    // The index is listed once per "Y": "YY" lists it twice, and the null string that ends the
    // cycle leaves it out. The old entries go first, or the counts would add up from press to
    // press.
    for (qsizetype n = 0; n < space.size(); ++n) {
        m_spaceYArray.append(index);
    }
    m_screen.placeCursor();
}

}  // namespace ui::editor
