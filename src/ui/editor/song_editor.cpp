#include "ui/editor/song_editor.h"

#include "foundation/defaults.h"
#include "ui/editor/editor_helper.h"

#include <algorithm>

namespace ui::editor {
namespace {

using chart::EditorCell;
using chart::EditorCellPosition;
using chart::fieldText;
constexpr int kGridColumns = chart::EditorGeometry::kCellsPerRow;
constexpr int kLastEditorCell = kGridColumns * chart::EditorGeometry::kWrittenRows;
constexpr int kCellsPerBar = kGridColumns / 4;  // a row holds four bars, as a rule
// Staff-text fields and the chord field settle this long after a refresh.
constexpr int kFieldSettleMs = 100;

int linearIndex(EditorCellPosition cell) {
    return cell.column + kGridColumns * (cell.row - 1);
}

}  // namespace

// The editor's own surface only moves the cursor; its edit menu has nothing to paste.
class SongEditor::NoPasteboard final : public chart::EditorPasteboard {
public:
    std::optional<QByteArray> editorData() const override { return std::nullopt; }
    void setEditorData(const QByteArray& /*data*/) override {}
};

SongEditor::SongEditor(const model::Song& song, foundation::Defaults& defaults,
                       SongEditorScreen& screen, foundation::Clock& clock)
    : m_song(song),
      m_defaults(defaults),
      m_screen(screen),
      m_clock(clock),
      m_noPasteboard(std::make_unique<NoPasteboard>()),
      m_ownSurface(std::make_unique<chart::EditorSurface>(*this, *m_noPasteboard)),
      m_surface(m_ownSurface.get()) {
    createCellGridFromChordProgression(m_song.chordProgression);
}

SongEditor::~SongEditor() = default;

model::Song SongEditor::song() const {
    model::Song song = m_song;
    song.chordProgression = *chordProgressionFromGrid();
    return song;
}

void SongEditor::setSong(const model::Song& song) {
    m_song.title = song.title;
    m_song.composer = song.composer;
    m_song.style = song.style;
    m_song.keySignature = song.keySignature;
    createCellGridFromChordProgression(song.chordProgression);
    m_screen.infoChanged();
}

void SongEditor::setInfo(const model::Song& song, bool chartChanged) {
    m_song.title = song.title;
    m_song.composer = song.composer;
    m_song.style = song.style;
    m_song.keySignature = song.keySignature;
    if (chartChanged) {
        createCellGridFromChordProgression(song.chordProgression);
    }
    m_screen.infoChanged();
}

void SongEditor::useSurface(chart::EditorSurface* surface) {
    const EditorCellPosition cursor = m_surface->cursor();
    m_surface = surface != nullptr ? surface : m_ownSurface.get();
    m_surface->setCursor(cursor);
}

void SongEditor::createCellGridFromChordProgression(const QString& text) {
    EditorGridParts parts = EditorHelper::createEditorCellGridForChordProgression(text);
    m_cellGrid = std::move(parts.cellGrid);
    m_spaceYArray = std::move(parts.spaceYArray);
    m_sources = std::move(parts.sources);
    m_song.chordProgression = text;
}

std::optional<QString> SongEditor::chordProgressionFromGrid() const {
    return EditorHelper::chordProgressionFromEditorCellGrid(m_cellGrid, &m_sources);
}

void SongEditor::writeBackAndRebuild() {
    createCellGridFromChordProgression(*chordProgressionFromGrid());
}

void SongEditor::somethingHasChangedAfterLastSave() {
    m_fields.saveEnabled = true;
    m_screen.fieldsChanged();
}

void SongEditor::didSave() {
    m_fields.saveEnabled = false;
    m_screen.fieldsChanged();
}

void SongEditor::later(int delayMs, std::function<void()> work) {
    std::erase_if(m_later, [](const foundation::ScheduledCall& call) { return !call.isPending(); });
    m_later.push_back(m_clock.schedule(delayMs, std::move(work)));
}

void SongEditor::showNotice(const QString& key) {
    m_screen.showNotice(key);
}

bool SongEditor::useMForMinor() const {
    return m_defaults.boolForKey(kUseMForMinorKey);
}

EditorCellPosition SongEditor::previousCell(EditorCellPosition cell) const {
    if (cell.column > 1) {
        return {cell.column - 1, cell.row};
    }
    return cell.row > 1 ? EditorCellPosition{kGridColumns, cell.row - 1} : cell;
}

EditorCellPosition SongEditor::nextCell(EditorCellPosition cell) const {
    return cell.column < kGridColumns ? EditorCellPosition{cell.column + 1, cell.row}
                                      : EditorCellPosition{1, cell.row + 1};
}

EditorCell SongEditor::cellAt(EditorCellPosition cell) const {
    return chart::cellAt(m_cellGrid, cell);
}

void SongEditor::storeCell(EditorCellPosition position, const EditorCell& cell) {
    m_cellGrid.insert_or_assign(position, cell);
}

void SongEditor::applyPreviousCellRule() {
    const EditorCellPosition position = previousCell(cursor());
    EditorCell previous = cellAt(position);
    if (fieldText(previous.main) != u' ') {
        previous.comma = QStringLiteral(",");
        storeCell(position, previous);
    }
}

void SongEditor::closeBarsPastTheEnd(EditorCellPosition here, bool wholeBar) {
    // A single bar line inside a row is the opening line of the cell after it.
    const auto opensWithALine = [this](EditorCellPosition at) {
        return fieldText(cellAt(at).openingBarline) == u'|';
    };
    for (auto it = m_cellGrid.lower_bound(here); it != m_cellGrid.end(); ++it) {
        if (it->second.closingBarline || (it->first != here && opensWithALine(it->first))) {
            return;  // inside the chart, or at a cell that closes a bar already
        }
    }
    std::optional<EditorCellPosition> last;      // the last cell a bar line closes
    std::optional<EditorCellPosition> previous;  // the one before it
    std::optional<EditorCellPosition> earlier;   // and the one before that
    const auto closes = [&](EditorCellPosition at) {
        if (last == at) {
            return;
        }
        earlier = previous;
        previous = last;
        last = at;
    };
    for (const auto& [position, cell] : m_cellGrid) {
        if (position > here) {
            break;
        }
        if (opensWithALine(position) && position != EditorCellPosition{1, 1}) {
            closes(previousCell(position));
        }
        if (cell.closingBarline) {
            closes(position);
        }
    }
    if (!last) {
        return;  // a chart not closed yet is being written
    }
    // The closing line at a cell: its own, else "|" (the next cell's opening line).
    const auto lineAt = [this](EditorCellPosition at) {
        const QString line = fieldText(cellAt(at).closingBarline);
        return line.isEmpty() ? QStringLiteral("|") : line.right(1);
    };
    // The first chord at or after `from` and before `to`.
    const auto firstChord = [this](EditorCellPosition from,
                                   EditorCellPosition to) -> std::optional<EditorCellPosition> {
        for (auto it = m_cellGrid.lower_bound(from); it != m_cellGrid.end() && it->first < to;
             ++it) {
            const QString main = fieldText(it->second.main);
            if (!main.isEmpty() && main != u' ') {
                return it->first;
            }
        }
        return std::nullopt;
    };
    // The width of the bar closed at `end` after the line at `before`, from its first
    // chord; a row's quarter when it has none on the row of its end.
    const auto widthOf = [&](std::optional<EditorCellPosition> before,
                             std::optional<EditorCellPosition> end) {
        if (!end) {
            return kCellsPerBar;
        }
        const std::optional<EditorCellPosition> first =
            firstChord(before ? nextCell(*before) : EditorCellPosition{1, 1}, nextCell(*end));
        return first && first->row == end->row ? end->column - first->column + 1 : kCellsPerBar;
    };
    const QString lastLine = lineAt(*last);
    bool finalBefore = false;  // a "Z" before the last one: the coda so far ends at `last`
    for (const auto& [position, cell] : m_cellGrid) {
        if (position >= *last) {
            break;
        }
        finalBefore = finalBefore || fieldText(cell.closingBarline).endsWith(u'Z');
    }
    // Bars typed past a section's or a repeat's end follow its line with no opening line
    // of their own, which tells them from a section the chart ends with.
    const auto followsAClosingLine = [&] {
        for (auto at = *last; at != EditorCellPosition{1, 1};) {
            const EditorCellPosition before = previousCell(at);
            const EditorCell cell = cellAt(at);
            if (cell.openingBarline && fieldText(cell.openingBarline) != u'|') {
                return false;  // "[" or "{": a section of the chart's own
            }
            const QString line = fieldText(cellAt(before).closingBarline);
            if (line.endsWith(u']') || line.endsWith(u'}')) {
                return true;
            }
            at = before;
        }
        return false;
    };
    // Where the typed chord begins a bar after the one being written, which ends before
    // it: close that bar.
    const auto closeTheBarBefore = [&] {
        EditorCell closing = cellAt(previousCell(here));
        if (!closing.closingBarline) {
            closing.closingBarline = QStringLiteral("|");
            storeCell(previousCell(here), closing);
        }
    };
    const std::optional<EditorCellPosition> openBar = firstChord(nextCell(*last), here);
    QString end;  // the line that closes the chart after the typed chord
    if (lastLine == u'Z' || lastLine == u']' || lastLine == u'}') {
        end = QStringLiteral("Z");
        const bool typedPast = lastLine == u'Z' && (finalBefore || followsAClosingLine());
        if (typedPast) {
            // The coda so far ends at `last`: its "Z" moves on to the typed chord. A chord
            // within the width of the bar before (the final bar, or the coda's bar before,
            // from its first chord) of the coda's last bar's first chord is another chord
            // of that bar; one further on begins a bar after it.
            EditorCell closed = cellAt(*last);
            closed.closingBarline.reset();
            storeCell(*last, closed);
            const std::optional<EditorCellPosition> barStart =
                firstChord(previous ? nextCell(*previous) : EditorCellPosition{1, 1}, here);
            const int width = previous ? widthOf(earlier, previous) : kCellsPerBar;
            const bool sameBar = !wholeBar && barStart && barStart->row == here.row &&
                                 here.column - barStart->column < width;
            if (!sameBar) {
                closeTheBarBefore();
            }
        } else if (lastLine == u'Z') {
            // The first bar past the final bar opens a section at its first chord.
            const EditorCellPosition start = openBar.value_or(here);
            EditorCell opening = cellAt(start);
            const bool besideTheEnd = start == nextCell(*last) && start.row == last->row;
            if (!besideTheEnd && !opening.openingBarline) {
                opening.openingBarline = QStringLiteral("[");
                storeCell(start, opening);
            }
        } else if (openBar && openBar != here) {
            // Chords written after "]" or "}" and left open: their bar ends before the
            // typed chord unless it stands within the width of the bar before.
            const bool sameBar = !wholeBar && openBar->row == here.row &&
                                 here.column - openBar->column < widthOf(previous, last);
            if (!sameBar) {
                closeTheBarBefore();
            }
        }
    } else {
        // A chart without a final bar line: its last bar, open after its last line or
        // closed by a single one, is as wide as typed; the chart ends with a single line.
        end = QStringLiteral("|");
        const bool open = openBar && openBar != here;
        const std::optional<EditorCellPosition> barStart =
            open ? openBar
                 : firstChord(previous ? nextCell(*previous) : EditorCellPosition{1, 1}, here);
        const int width = open ? widthOf(previous, last) : widthOf(earlier, previous);
        const bool sameBar = !wholeBar && barStart && barStart->row == here.row &&
                             here.column - barStart->column < width;
        if (!open) {
            // The line after the last bar moves on: to the typed chord, or to the cell
            // before it when the chord begins a bar of its own.
            EditorCell closed = cellAt(*last);
            closed.closingBarline.reset();
            storeCell(*last, closed);
        }
        if (!sameBar) {
            closeTheBarBefore();
        }
    }
    EditorCell cell = cellAt(here);
    cell.closingBarline = end;
    storeCell(here, cell);
}

void SongEditor::applyCellRule(EditorCell& cell) const {
    if (fieldText(cellAt(nextCell(cursor())).main) != u' ') {
        cell.comma = QStringLiteral(",");
    }
}

void SongEditor::finishEdit() {
    m_screen.redraw();
    updateTextFieldsAndButtons();
}

void SongEditor::saveSongToUndo() {
    if (!m_typing || !m_typedStepTaken) {
        m_undo.registerStep({song(), cursor()});
    }
    m_typedStepTaken = m_typing;
    m_fields.saveEnabled = true;
    m_fields.undoEnabled = true;
    m_screen.fieldsChanged();
}

bool SongEditor::undo() {
    const EditorUndoStack::Event event(m_undo);
    return goBackOrForthTo(m_undo.undo({song(), cursor()}));
}

bool SongEditor::redo() {
    const EditorUndoStack::Event event(m_undo);
    return goBackOrForthTo(m_undo.redo({song(), cursor()}));
}

bool SongEditor::goBackOrForthTo(const std::optional<UndoStep>& step) {
    if (!step) {
        return false;
    }
    resetSongTo(*step);
    somethingHasChangedAfterLastSave();
    return true;
}

void SongEditor::resetSongTo(const UndoStep& step) {
    m_typedStepTaken = false;
    setCursor(step.cursor);
    if (step.song.title != m_song.title) {
        m_titleHasChangedFrom = m_song.title;
    }
    setSong(step.song);
    m_fields.undoEnabled = m_undo.canUndo();
    m_screen.redraw();
    later(kFieldSettleMs, [this] { updateTextFieldsAndButtons(); });
}

bool SongEditor::hasRoomForOneCell() const {
    const int from = linearIndex(cursor());
    int last = 0;
    for (int index = from; index <= kLastEditorCell; ++index) {
        const EditorCellPosition cell{(index - 1) % kGridColumns + 1,
                                      (index - 1) / kGridColumns + 1};
        if (chart::cellAt(m_cellGrid, cell).isOccupied()) {
            last = index;
        }
    }
    // Cells past line 13 (a long imported chart) stay where they are as text; only the
    // editor's own lines must keep their last cell.
    return last < kLastEditorCell;
}

void SongEditor::insertBeat() {
    const EditorUndoStack::Event event(m_undo);
    if (!hasRoomForOneCell()) {
        m_screen.showNotice(chart::kEditorNoRoomNotice);
        return;
    }
    saveSongToUndo();
    EditorCell cell = cellAt(cursor());
    cell.spaceY = u' ' + fieldText(cell.spaceY);
    storeCell(cursor(), cell);
    writeBackAndRebuild();
    finishEdit();
}

void SongEditor::deleteBeat() {
    const EditorUndoStack::Event event(m_undo);
    saveSongToUndo();
    const EditorCellPosition here = cursor();
    m_cellGrid.erase(here);
    if (here != EditorCellPosition{1, 1}) {
        const EditorCellPosition before = previousCell(here);
        EditorCell previous = cellAt(before);
        const EditorCell next = cellAt(nextCell(here));
        const bool previousHasValue = fieldText(previous.main) != u' ';
        const bool nextHasValue = fieldText(next.main) != u' ';
        if (previousHasValue && (nextHasValue || next.rehearsalMark)) {
            previous.comma = QStringLiteral(",");
            storeCell(before, previous);
        }
    }
    writeBackAndRebuild();
    finishEdit();
}

void SongEditor::cursorRight() {
    m_surface->cursorRight();
    updateTextFieldsAndButtons();
}

void SongEditor::cursorLeft() {
    m_surface->cursorLeft();
    updateTextFieldsAndButtons();
}

// The clear button is a step of its own, before and after the typing around it.
void SongEditor::clearMainTextField() {
    m_typedStepTaken = false;
    m_fields.chordText.clear();
    chordFieldDidChange(m_fields.chordText);
    m_typedStepTaken = false;
}

void SongEditor::clearStaffTextField() {
    m_fields.staffText.clear();
    staffTextFieldDidChange(m_fields.staffText);
}

void SongEditor::updateTextFieldsAndButtons() {
    m_fields.chordTextRed = false;
    m_fields.undoEnabled = m_undo.canUndo();
    const EditorCell cell = cellAt(cursor());
    const QString text = fieldText(cell.text);
    if (text.startsWith(u'*') && text.size() > 3) {
        m_raise = std::clamp(text.mid(1, 2).toInt(), 0, 74);
        m_fields.staffText = text.mid(3);
    } else {
        m_raise = 0;
        m_fields.staffText = text;
    }
    m_fields.raiseButtonsEnabled = !m_fields.staffText.isEmpty();
    m_justUpdatingTextField = true;
    m_typedStepTaken = false;  // what is typed next is a new step
    m_fields.chordText = chordTextOf(cell);
    later(kFieldSettleMs, [this] { m_justUpdatingTextField = false; });
    if (m_mainEntryMode) {
        m_fields.qualityListEnabled = startsWithRoot(m_fields.chordText);
    }
    m_screen.fieldsChanged();
}

QString SongEditor::chordTextOf(const EditorCell& cell) const {
    const bool alternate = m_alternateChords;
    QString quality = fieldText(alternate ? cell.altQuality : cell.quality);
    if (quality.size() >= 2 && quality.startsWith(u'*') && quality.endsWith(u'*')) {
        quality = quality.mid(1, quality.size() - 2);
    } else {
        quality.replace(u'h', QStringLiteral("ø"));
        if (!alternate && useMForMinor()) {
            quality.replace(u'-', u'm');
        }
    }
    QString text = fieldText(alternate ? cell.altRoot : cell.main) + quality +
                   fieldText(alternate ? cell.altInversion : cell.inversion);
    if (text == u' ') {
        text.clear();
    } else if (text == u'p') {
        text = QStringLiteral("/");
    } else if (text == u'x') {
        text = QStringLiteral("%");
    } else if (text == u'r') {
        text = QStringLiteral("x");
    }
    text.replace(u'b', QStringLiteral("♭"));
    text.replace(u'#', QStringLiteral("♯"));
    text.replace(u'^', QStringLiteral("∆"));
    text.replace(u'-', QStringLiteral("–"));
    return text;
}

}  // namespace ui::editor
