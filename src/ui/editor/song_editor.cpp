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
    const auto isFinal = [this](std::optional<EditorCellPosition> at) {
        return at && fieldText(cellAt(*at).closingBarline) == u'Z';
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
    const bool atTheFinalBar = isFinal(last);
    bool finalBefore = false;  // a "Z" before the last one: the coda so far ends at `last`
    for (const auto& [position, cell] : m_cellGrid) {
        if (position >= *last) {
            break;
        }
        finalBefore = finalBefore || fieldText(cell.closingBarline) == u'Z';
    }
    if (atTheFinalBar && finalBefore) {
        EditorCell end = cellAt(*last);
        end.closingBarline.reset();
        storeCell(*last, end);
        // A chord within the width of the bar before (the final bar, or the coda's bar
        // before, from its first chord) of the coda's last bar's first chord is another
        // chord of that bar; one further on begins a bar after it.
        const std::optional<EditorCellPosition> before =
            previous ? firstChord(earlier ? nextCell(*earlier) : EditorCellPosition{1, 1},
                                  nextCell(*previous))
                     : std::nullopt;
        const int width = before && before->row == previous->row
                              ? previous->column - before->column + 1
                              : kCellsPerBar;
        const std::optional<EditorCellPosition> barStart =
            firstChord(previous ? nextCell(*previous) : EditorCellPosition{1, 1}, here);
        const bool sameBar = !wholeBar && barStart && barStart->row == here.row &&
                             here.column - barStart->column < width;
        if (!sameBar) {
            EditorCell closing = cellAt(previousCell(here));
            closing.closingBarline = QStringLiteral("|");
            storeCell(previousCell(here), closing);
        }
    } else if (atTheFinalBar) {
        // The first bar past the final bar opens a section at its first chord.
        const EditorCellPosition start = firstChord(nextCell(*last), here).value_or(here);
        EditorCell opening = cellAt(start);
        const bool besideTheEnd = start == nextCell(*last) && start.row == last->row;
        if (!besideTheEnd && !opening.openingBarline) {
            opening.openingBarline = QStringLiteral("[");
            storeCell(start, opening);
        }
    }
    // A chart without a final bar line goes on with single ones.
    EditorCell cell = cellAt(here);
    cell.closingBarline = atTheFinalBar ? QStringLiteral("Z") : QStringLiteral("|");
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
