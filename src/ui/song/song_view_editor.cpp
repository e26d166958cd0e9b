// The chart view as the chart editor's surface: the blinking cursor, the cell selection
// made by a double click or a held press and a drag, and the edit menu.
#include "ui/song/song_view.h"

#include "foundation/localization.h"
#include "ui/platform/popup_placement.h"
#include "ui/platform/scheduler.h"

#include <QPushButton>

#include <QMenu>
#include <QMouseEvent>
#include <QPainter>
#include <QScrollArea>
#include <QScrollBar>

#include <algorithm>
#include <cmath>

namespace ui::song {

using chart::editorCellOfIndex;
using chart::EditorCellPosition;
using chart::EditorSurface;
namespace {

// Half of a blink: the cursor shows for 500 ms and is away for 500 ms, so a full cycle takes a
// second.
constexpr int kBlinkMs = 500;
constexpr double kMenuTopLimit = 10;
constexpr double kCursorScrollMargin = 10;  // points kept in view above and below
constexpr double kScrollEdgeBand = 20;      // points at the top and bottom that scroll
// Together with the step below, a drag held at an edge scrolls 2 points every 10 ms, about 200
// points a second.
constexpr int kScrollStepMs = 10;
constexpr int kScrollStepPoints = 2;

}  // namespace

// Has to run before presses, moves or painting reach the editor methods, since most of them use
// m_editor and m_editorHost without a check. The host is kept as a plain pointer and must outlive
// its use here.
void SongView::enterEditMode(SongViewEditorHost& editor, chart::EditorPasteboard& pasteboard) {
    m_editorHost = &editor;
    m_editor = std::make_unique<EditorSurface>(editor, pasteboard);
    m_canvas.setEditMode(true);
    if (!m_editingCursor) {
        m_editingCursor = new QWidget(this);  // owned by the view
        // The cursor lies over the cells, so it lets the mouse through and a press on its cell
        // goes straight to the view.
        m_editingCursor->setAttribute(Qt::WA_TransparentForMouseEvents);
        m_editingCursor->setStyleSheet(QStringLiteral("background: rgba(0, 0, 0, 77);"));
    }
    m_cursorShown = true;
    m_cursorIsVisible = true;
    // Entering again would otherwise leave two blink chains running, each flipping the same flag.
    m_scheduler.cancel(m_blinkCall);
    m_blinkCall = m_scheduler.afterMs(kBlinkMs, this, [this] { blinkCursor(); });
    if (QScrollArea* scroller = editor.songViewScroller()) {
        QObject::connect(scroller->verticalScrollBar(), &QScrollBar::valueChanged, this,
                         [this] { editableSongViewDidScroll(); });
    }
    updateCursorPosition();
}

// m_cursorShown says whether the cursor is wanted and m_cursorIsVisible is the phase of the blink;
// it shows only when both hold. The phase keeps flipping while the cursor is hidden for marking.
void SongView::blinkCursor() {
    m_cursorIsVisible = !m_cursorIsVisible;
    if (m_editingCursor) {
        m_editingCursor->setVisible(m_cursorShown && m_cursorIsVisible);
    }
    m_blinkCall = m_scheduler.afterMs(kBlinkMs, this, [this] { blinkCursor(); });
}

// A press during which the chart scrolls must not turn into a held press, which would start
// marking cells.
void SongView::editableSongViewDidScroll() {
    stopHoldTimer();
}

// The factor from the design grid to the view: a view twice the design width gives 2. The cursor's
// frame and the cell lookup both take it, so they agree on where a cell lies.
double SongView::editorScale() const {
    return width() / model::ChartLayoutGrid::kDesignWidth;
}

void SongView::updateCursorPosition() {
    if (!m_editor || !m_editingCursor) {
        return;
    }
    const gfx::Rect frame = m_editor->cursorFrame(editorScale());
    m_editingCursor->setGeometry(QRectF(frame.x, frame.y, frame.width, frame.height).toRect());
    m_editingCursor->setVisible(m_cursorShown && m_cursorIsVisible);
    QScrollArea* scroller = m_editorHost->songViewScroller();
    // A hidden cursor means cells are being marked; the view is then scrolled by autoScroll, not
    // by the cursor's place.
    if (!m_cursorShown || scroller == nullptr || scroller->widget() == nullptr) {
        return;
    }
    const QPointF centre =
        mapTo(scroller->widget(), QPointF(frame.x + frame.width / 2, frame.y + frame.height / 2));
    // The margins are counted from the centre, so half the frame is added to them: a frame 40 high
    // asks for 20 + 10 = 30 points on either side of its centre.
    scroller->ensureVisible(static_cast<int>(centre.x()), static_cast<int>(centre.y()),
                            static_cast<int>(std::ceil(frame.width / 2)),
                            static_cast<int>(std::ceil(frame.height / 2 + kCursorScrollMargin)));
}

void SongView::autoScroll(QPointF location) {
    QScrollArea* scroller = m_editorHost->songViewScroller();
    if (scroller == nullptr || scroller->widget() == nullptr) {
        return;
    }
    // The pointer's height within the visible part. At content y 950, with the bar at 400 and a
    // viewport 560 high, d is 550; that is past 540, so the chart scrolls down by 2 a step. A d
    // below 20 scrolls up.
    const double d =
        mapTo(scroller->widget(), location).y() - scroller->verticalScrollBar()->value();
    const int height = scroller->viewport()->height();
    m_autoScrollPoints = d > height - kScrollEdgeBand ? kScrollStepPoints
                         : d < kScrollEdgeBand        ? -kScrollStepPoints
                                                      : 0;
    if (m_autoScrollPoints == 0) {
        stopAutoScroll();
    } else if (m_autoScrollCall == 0) {
        // A step is started only when none is waiting; otherwise every mouse move would add a
        // chain and the scrolling would speed up. A chain already running picks up a changed
        // direction by itself.
        m_autoScrollCall = m_scheduler.afterMs(kScrollStepMs, this, [this] { scrollStep(); });
    }
}

void SongView::stopAutoScroll() {
    m_scheduler.cancel(m_autoScrollCall);
    m_autoScrollCall = 0;
}

// The id is cleared first because its call has just fired, so leaving early also leaves autoScroll
// free to start again. Each step books the next, which keeps the chart moving while the pointer
// rests in the edge band.
void SongView::scrollStep() {
    m_autoScrollCall = 0;
    QScrollArea* scroller = m_editorHost ? m_editorHost->songViewScroller() : nullptr;
    if (scroller == nullptr) {
        return;
    }
    QScrollBar* bar = scroller->verticalScrollBar();
    // The bar keeps the offset between its ends.
    bar->setValue(bar->value() + m_autoScrollPoints);
    m_autoScrollCall = m_scheduler.afterMs(kScrollStepMs, this, [this] { scrollStep(); });
}

// Takes effect at once, whatever the phase of the blink; the next blink then sets the visibility
// from both flags.
void SongView::setCursorShown(bool shown) {
    m_cursorShown = shown;
    if (m_editingCursor) {
        m_editingCursor->setVisible(shown);
    }
}

int SongView::cellUnder(QPointF point) const {
    return m_editor->cellAtPosition(point.x(), point.y(), editorScale());
}

// The picture kept by startMarking doubles as the sign that marking is under way; clearing it
// stops the selection from being drawn.
bool SongView::shouldDrawEditorSelection() const {
    return m_editor && !m_tempBitmap.isNull() && m_editor->hasSelection();
}

QList<int> SongView::editorSpaceYarray() const {
    return m_editorHost ? m_editorHost->spaceYArray() : QList<int>();
}

void SongView::paintEditor(QPainter& painter) {
    if (const std::optional<QString> chart = m_editorHost->chordProgressionFromGrid()) {
        model::Song s = song();
        s.chordProgression = *chart;
        setSong(s);
    }
    if (shouldDrawEditorSelection()) {
        painter.drawImage(rect(), m_tempBitmap);
        // A drag may run backwards, so the two ends are sorted for drawing: a start at cell 9 and
        // an end at cell 4 give 4 as first and 9 as last.
        const EditorCellPosition first =
            editorCellOfIndex(std::min(m_editor->startTouchCell(), m_editor->endTouchCell()));
        const EditorCellPosition last =
            editorCellOfIndex(std::max(m_editor->startTouchCell(), m_editor->endTouchCell()));
        m_canvas.setEditorSelection(first.column, first.row, last.column, last.row);
    }
}

// Reached by a double click or by the hold timer. Hiding the cursor is what tells editorMove and
// editorRelease that cells are being marked.
void SongView::startMarking(QPointF point) {
    const int cell = cellUnder(point);
    m_editor->setSelection(cell, cell);
    m_touchBegan = true;
    setCursorShown(false);
    stopHoldTimer();
    m_tempBitmap = rasterizedImage();
}

// With a selection present, a press only drops it and leaves the cursor on the pressed cell. It
// returns before m_touchBegan is set, so that press cannot begin a new marking.
void SongView::editorPress(QMouseEvent* event) {
    m_startTouchPosition = event->position();
    m_lastTouchPosition = m_startTouchPosition;
    m_touchMoved = false;
    if (m_editor->hasSelection()) {
        const int cell = cellUnder(event->position());
        m_editor->setSelection(cell, cell);
        removeEditorSelection();
        return;
    }
    if (event->type() == QEvent::MouseButtonDblClick) {
        startMarking(event->position());
        return;
    }
    m_touchBegan = true;
    startHoldTimer();
}

void SongView::editorHold() {
    m_touchIsHolding = true;
    // The last position is used because the pointer may have drifted by less than kMoveThreshold
    // without ending the hold.
    startMarking(m_lastTouchPosition);
}

void SongView::editorMove(QPointF location) {
    m_lastTouchPosition = location;
    // Measured from where the press began, not from the last move, so a slow drag still adds up to
    // a real one.
    if (std::hypot(location.x() - m_startTouchPosition.x(),
                   location.y() - m_startTouchPosition.y()) < kMoveThreshold) {
        return;
    }
    m_touchMoved = true;
    m_touchIsHolding = false;
    stopHoldTimer();
    // While the cursor still shows, no marking has begun, and the drag selects nothing.
    if (!m_touchBegan || m_cursorShown) {
        return;
    }
    autoScroll(location);
    const int cell = cellUnder(location);
    // The end follows over every cell but the start, so a selection keeps two cells.
    if (cell != m_editor->startTouchCell() && cell != m_editor->endTouchCell()) {
        m_editor->setSelection(m_editor->startTouchCell(), cell);
        update();
    }
}

void SongView::editorRelease(QPointF location) {
    stopHoldTimer();
    stopAutoScroll();
    // Read before moveCursorToPoint, which shows the cursor again and would make this false.
    const bool marking = m_touchBegan && !m_cursorShown;
    m_touchBegan = false;
    // A marked drag keeps its selection and gets the menu. Anything else becomes a cursor move,
    // and a marking without a usable drag still offers the menu when there is something to paste.
    if (marking && m_touchMoved && m_editor->hasSelection()) {
        m_editor->orderSelection();
        showEditMenu(QPointF(location.x(), std::max(location.y(), kMenuTopLimit)));
        return;
    }
    moveCursorToPoint(location);
    if (marking && m_editor->canPaste()) {
        showEditMenu(location);
    }
}

void SongView::moveCursorToPoint(QPointF point) {
    const int cell = cellUnder(point);
    m_editor->setSelection(cell, cell);
    m_touchBegan = false;
    m_touchIsHolding = false;
    setCursorShown(true);
    m_editor->setCursor(editorCellOfIndex(cell));
    m_tempBitmap = QImage();
    update();
    updateCursorPosition();
    // Comes last, so the host updates its fields with the cursor already on the new cell.
    m_editorHost->updateTextFieldsAndButtons();
}

void SongView::removeEditorSelection() {
    setCursorShown(true);
    // The cursor takes its cell from the selection's start, so this must come before the selection
    // is reset to 0.
    m_editor->setCursor(editorCellOfIndex(m_editor->startTouchCell()));
    m_editor->setSelection(0, 0);
    m_tempBitmap = QImage();
    updateCursorPosition();
    update();
}

void SongView::showEditMenu(QPointF at) {
    const bool selection = m_editor->hasSelection();
    const foundation::Localization& strings = foundation::Localization::shared();
    // The menu is built anew each time, because its entries are enabled from the selection and
    // pasteboard as they are at this moment.
    delete m_editMenu;
    m_editMenu = new QMenu(this);  // owned by the view
    const auto add = [this](const QString& title, bool enabled, bool (EditorSurface::*op)()) {
        QAction* action = m_editMenu->addAction(title);
        action->setEnabled(enabled);
        QObject::connect(action, &QAction::triggered, this, [this, op] {
            (m_editor.get()->*op)();
            // The picture was taken before the operation and would show the old chart, so it is
            // dropped before the repaint.
            m_tempBitmap = QImage();
            update();
            updateCursorPosition();
        });
    };
    add(QStringLiteral("Cut"), selection, &EditorSurface::cut);
    add(QStringLiteral("Copy"), selection, &EditorSurface::copy);
    add(QStringLiteral("Paste"), m_editor->canPaste(), &EditorSurface::paste);
    add(QStringLiteral("Delete"), selection, &EditorSurface::deleteCells);
    add(strings.text(QStringLiteral("INSERT_SPACE")), selection, &EditorSurface::insertSpace);
    ui::platform::popUpInside(*m_editMenu, this, mapToGlobal(at.toPoint()));
}

QMenu* SongView::editMenu() const {
    return m_editMenu;
}

}  // namespace ui::song
