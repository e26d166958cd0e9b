/*
 * Manages the strip of chord diagrams on the host's view and the dark detail layer that a tap on a
 * diagram opens. The concrete controller supplies the diagram frames, the rows, the pages and the
 * layout, while this code owns the widgets, scrolling and fades. A tap builds one paged row per
 * diagram, layoutDetailLayer places them, and scrolling a row past the middle of a page reports
 * the turn to the controller. m_controls and m_rows are filled together and share the row index.
 * Closing brings the strip back before the layer is dropped.
 */
#include "ui/chords/strip_frame.h"

#include "ui/chords/chord_view_base.h"
#include "ui/chords/page_indicator.h"
#include "ui/chords/strip_bars.h"
#include "ui/platform/animator.h"

#include <QEasingCurve>
#include <QMouseEvent>
#include <QPainter>
#include <QScrollBar>
#include <QScroller>

#include <algorithm>
#include <cmath>
#include <functional>

namespace ui::chords {
namespace {

constexpr qint64 kFadeMs = 200;
constexpr double kDotsClearance = 4;  // points between the page dots and the controls

// The layer's content: black at alpha 0.7; a tap anywhere on it closes the layer.
class LayerContent final : public QWidget {
public:
    explicit LayerContent(std::function<void()> onTap) : m_onTap(std::move(onTap)) {}

protected:
    void paintEvent(QPaintEvent*) override {
        QPainter(this).fillRect(rect(), QColor(0, 0, 0, 178));
    }
    void mouseReleaseEvent(QMouseEvent* event) override {
        if (event->button() == Qt::LeftButton && m_onTap)
            m_onTap();
    }

private:
    std::function<void()> m_onTap;
};

// A scroll area with no frame, no scroll bars and a see-through viewport.
void makeBare(QScrollArea& area) {
    area.setFrameShape(QFrame::NoFrame);
    area.setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    area.setVerticalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    area.setStyleSheet(QStringLiteral("background: transparent"));
    area.viewport()->setAutoFillBackground(false);
}

// Scrolls `bar` the least so that [from, to) lies within `visible`.
void reveal(QScrollBar& bar, double from, double to, int visible) {
    int value = bar.value();
    if (static_cast<int>(to) > value + visible)
        value = static_cast<int>(to) - visible;
    // The start is handled after the end, so it wins when the span is taller than the view. With
    // 300 visible from 0, a span of 350 to 450 scrolls to 150, while 350 to 750 scrolls to 350.
    if (static_cast<int>(from) < value)
        value = static_cast<int>(from);
    // Clamping uses the bar's current range, so the range must be set before this is called.
    bar.setValue(std::clamp(value, bar.minimum(), bar.maximum()));
}

}  // namespace

// Works in content coordinates and changes only heights and vertical positions. Take a layer 600
// high, content 500 high and controls of 80: the limit is 516. Dots reaching down to 530 overlap
// by 14; with 10 of room above, the rows rise by 10 and the content height becomes 604, leaving 4
// to scroll.
void liftPageDotsClearOfControls(DetailLayout& layout, const StripScreen& screen) {
    if (!screen.controlsVisible || screen.controlsHeight <= 0 || layout.rows.isEmpty())
        return;
    const bool fits = layout.content.height() <= layout.layer.height();
    const double bottom = std::max(layout.content.height(), layout.layer.height());
    const double limit = bottom - screen.controlsHeight - kDotsClearance;
    // The overlap is the worst of all rows and the room is the smallest gap at the top, so one
    // shift serves every row and keeps their spacing.
    double overlap = 0;
    double room = bottom;
    for (const DetailRowLayout& row : layout.rows) {
        overlap =
            std::max(overlap, row.controlCentre.y() + PageIndicator::kDotDiameter / 2 - limit);
        room = std::min({room, double(row.paging.top()),
                         row.controlCentre.y() - PageIndicator::kDotDiameter / 2});
    }
    if (overlap <= 0)
        return;
    // A layer that fits moves its rows up into the room above them...
    const int by = fits ? static_cast<int>(std::ceil(std::min(overlap, std::max(room, 0.0)))) : 0;
    for (DetailRowLayout& row : layout.rows) {
        row.paging.translate(0, -by);
        row.controlCentre.ry() -= by;
    }
    // ...and what that room cannot give, the layer scrolls: its content grows by it.
    const int more = static_cast<int>(std::ceil(overlap - by));
    if (more > 0)
        layout.content.setHeight(static_cast<int>(bottom) + more);
}

StripFrame::StripFrame(StripHost& host, events::AppEvents& events, platform::Animator& animator)
    : m_host(host), m_events(events), m_animator(animator) {}

// The views and the layer are also children of other widgets; the guarded pointers read null if a
// parent has already deleted them, and deleting null does nothing.
StripFrame::~StripFrame() {
    for (const QPointer<ChordViewBase>& view : m_views)
        delete view.data();
    if (m_layer)
        delete m_layer.data();
}

// The host supplies the measurements, but the top or bottom placement is this frame's own setting
// and replaces the host's value.
StripScreen StripFrame::currentScreen() const {
    StripScreen screen = m_host.screen();
    screen.atBottom = m_drawAtBottom;
    return screen;
}

void StripFrame::clearAllData() {
    m_wholeSongBars.clear();
}

QRect StripFrame::frameForChordSize(double size, double screenWidth, int index, int count) const {
    StripScreen screen = currentScreen();
    screen.width = screenWidth;
    return stripDiagramFrame(screen, size, index, count);
}

qint64 StripFrame::adjustBarNumberToOutroDuringStaticSelection(qint64 bar) const {
    return barOnTheWholeSongsOutro(bar, m_wholeSongBars.size(), m_host);
}

std::optional<qint64> StripFrame::announcedBar(const events::BarChange& change) const {
    return shownBarIndex(change.bar, m_wholeSongBars.size(), change.held, m_host);
}

void StripFrame::setDrawAtBottom(bool atBottom) {
    if (atBottom == m_drawAtBottom)
        return;
    m_drawAtBottom = atBottom;
    refreshChordViews();
}

// Leaves out views that were destroyed elsewhere. Positions in this list number the strip frames
// and the detail rows.
QList<ChordViewBase*> StripFrame::stripViews() const {
    QList<ChordViewBase*> views;
    for (const QPointer<ChordViewBase>& view : m_views)
        if (view)
            views.append(view.data());
    return views;
}

// A view added while the strip is hidden starts transparent like the others. It gets no geometry
// here, because the size depends on the final count; layoutStrip sets it.
void StripFrame::adoptStripView(ChordViewBase* view) {
    view->setOpacity(m_chordsAreHidden ? 0 : 1);
    view->show();
    connect(view, &ChordViewBase::chordSelected, this,
            [this, view] { chordSelectedFromChordView(*view); });
    m_views.append(view);
    Q_EMIT coverChanged();
}

QRect StripFrame::coveredRect() const {
    QRect covered;
    if (m_chordsAreHidden)
        return covered;
    // Visibility is asked relative to the parent, so diagrams count even while the parent itself
    // is not on screen.
    for (const ChordViewBase* view : stripViews())
        if (view->isVisibleTo(view->parentWidget()))
            covered |= view->geometry();
    return covered;
}

// Each diagram's size and place depend on the count, so adding or removing one means placing them
// all again.
void StripFrame::layoutStrip(const StripScreen& screen) {
    const QList<ChordViewBase*> views = stripViews();
    const int n = static_cast<int>(views.size());
    const double size = stripDiagramSize(screen, n);
    for (int i = 0; i < n; ++i)
        views[i]->setGeometry(stripDiagramFrame(screen, size, i, n));
    Q_EMIT coverChanged();
}

void StripFrame::refreshChordViews() {
    if (stripViews().isEmpty())
        return;
    layoutStrip(currentScreen());
    if (m_layer)
        layoutDetailLayer();
}

// Deletes the diagrams at once rather than later, so it must not run inside a signal or event of
// one of them. The layer goes without detailLayerClosed being called.
void StripFrame::removeChordViews() {
    for (const QPointer<ChordViewBase>& view : m_views)
        delete view.data();
    m_views.clear();
    dropDetailLayer();
    m_isShowingDetails = false;
    m_chordsAreHidden = false;
    Q_EMIT coverChanged();
}

void StripFrame::close() {
    removeChordViews();
    m_isShowingDetails = false;
}

void StripFrame::fadeStrip(double opacity) {
    for (ChordViewBase* view : stripViews())
        m_animator.animateProperty(*view, "opacity", opacity, kFadeMs, {}, QEasingCurve::InOutQuad);
}

// The flag changes at once though the fade takes 200 ms, so coveredRect is already empty while the
// diagrams fade. They stay shown as widgets, only transparent.
void StripFrame::hideChords() {
    fadeStrip(0);
    m_chordsAreHidden = true;
    Q_EMIT coverChanged();
}

void StripFrame::showChords() {
    m_isShowingDetails = false;
    // Laid out before the fade, so the diagrams reappear where the current screen puts them.
    refreshChordViews();
    fadeStrip(1);
    m_chordsAreHidden = false;
    Q_EMIT coverChanged();
}

QList<PageIndicator*> StripFrame::detailPageControlsArray() const {
    QList<PageIndicator*> out;
    for (const auto& control : m_controls)
        if (control)
            out.append(control.data());
    return out;
}

QList<QScrollArea*> StripFrame::detailScrollViewsArray() const {
    QList<QScrollArea*> out;
    for (const auto& row : m_rows)
        if (row)
            out.append(row.data());
    return out;
}

QList<ChordViewBase*> StripFrame::detailPages(int row) const {
    QScrollArea* paging = m_rows.value(row);
    if (!paging || !paging->widget())
        return {};
    // Direct children only, which leaves out anything nested inside a page. They come in creation
    // order, which is the page order.
    return paging->widget()->findChildren<ChordViewBase*>(QString(), Qt::FindDirectChildrenOnly);
}

// Opens the detail layer for the tapped diagram, replacing one that is open. Playback is toggled
// only when no layer exists yet, and removeChordDetailsAndTogglePlayback toggles it back on
// closing, so the requests stay paired.
void StripFrame::chordSelectedFromChordView(ChordViewBase& view) {
    if (m_playerIsActive && !m_layer)
        Q_EMIT playbackToggleRequested();
    m_isShowingDetails = true;
    m_indexOfSelectedView = static_cast<int>(m_views.indexOf(QPointer<ChordViewBase>(&view)));
    // Empties m_controls and m_rows, so the appends below start again at row 0.
    dropDetailLayer();

    auto* layer = new QScrollArea(m_host.view());
    makeBare(*layer);
    auto* content = new LayerContent([this] {
        // Closing deletes the content whose tap this is: leave its handler first.
        QMetaObject::invokeMethod(
            this, [this] { removeChordDetailsAndTogglePlayback(); }, Qt::QueuedConnection);
    });
    layer->setWidget(content);
    m_layer = layer;

    const QList<ChordViewBase*> views = stripViews();
    for (int j = 0; j < views.size(); ++j) {
        // detailRow must come before makeDetailPage for the same row, since the controller may
        // prepare there what its pages read, as the piano's does with its voicings.
        const RowPages pages = detailRow(j);
        auto* control = new PageIndicator(content);
        control->setNumberOfPages(std::max(pages.count, 1));
        // Set before the scroll bar is connected. When the layout then scrolls to this page,
        // scrollViewDidScroll finds it already current, and opening the layer does not count as a
        // choice.
        control->setCurrentPage(pages.current);
        m_controls.append(control);

        auto* paging = new QScrollArea(content);
        makeBare(*paging);
        auto* strip = new QWidget;
        paging->setWidget(strip);
        for (int q = 0; q < pages.count; ++q) {
            ChordViewBase* page = makeDetailPage(j, q, strip);
            page->setSelected(true);
            // A tap on a page closes the layer like a tap beside it: the row and the
            // page it shows stay as they are.
            connect(page, &ChordViewBase::chordSelected, this,
                    &StripFrame::removeChordDetailsAndTogglePlayback, Qt::QueuedConnection);
        }
        // Lets the row be dragged with the left mouse button, as it has no scroll bars.
        QScroller::grabGesture(paging->viewport(), QScroller::LeftMouseButtonGesture);
        connect(paging->horizontalScrollBar(), &QScrollBar::valueChanged, this,
                [this, j] { scrollViewDidScroll(j); });
        m_rows.append(paging);
    }
    // Laid out and made transparent before it is shown, so the layer never appears unplaced or at
    // full strength ahead of its fade.
    layoutDetailLayer();
    platform::Animator::setOpacity(*layer, 0);
    layer->show();
    layer->raise();
    m_animator.fade(*layer, 1, kFadeMs);
    hideChords();
}

// Places everything in the open layer, and runs again whenever the strip is laid out anew through
// refreshChordViews. The order matters: sizes first, then scroll ranges, then scroll values,
// because a scroll bar cuts a value to the range it has at that moment.
void StripFrame::layoutDetailLayer() {
    if (!m_layer)
        return;
    QList<QRect> strip;
    for (ChordViewBase* view : stripViews())
        strip.append(view->geometry());
    QList<int> pages;
    // A missing indicator still counts as one page, which keeps this list in step with the rows.
    for (const auto& control : m_controls)
        pages.append(control ? control->numberOfPages() : 1);
    const StripScreen screen = currentScreen();
    DetailLayout layout = detailLayout(screen, strip, pages);
    liftPageDotsClearOfControls(layout, screen);

    m_layer->setGeometry(layout.layer);
    m_layer->widget()->resize(layout.content);
    // The ranges are set here, not left to the resize events, which a view not yet shown
    // receives only later.
    m_layer->verticalScrollBar()->setRange(
        0, std::max(layout.content.height() - layout.layer.height(), 0));
    m_layer->horizontalScrollBar()->setRange(
        0, std::max(layout.content.width() - layout.layer.width(), 0));
    // Content that fits needs no vertical scrolling, and without a tapped diagram there is no row
    // to bring into sight.
    if (layout.content.height() > layout.layer.height() && m_indexOfSelectedView >= 0) {
        // The tapped diagram's row comes into sight above the controls, with its dots.
        const double covered =
            screen.controlsVisible && screen.controlsHeight > 0 ? screen.controlsHeight : 0;
        // The controls hide the bottom of the layer, so a layer 600 high under controls of 80
        // offers 520. Without a row rectangle, the position is worked out from the row pitch and
        // the full layer height instead.
        const int visible = static_cast<int>(layout.layer.height() - covered);
        const DetailRowLayout* row = m_indexOfSelectedView < layout.rows.size()
                                         ? &layout.rows[m_indexOfSelectedView]
                                         : nullptr;
        if (row != nullptr)
            reveal(*m_layer->verticalScrollBar(), row->paging.top(),
                   std::max(double(row->paging.bottom()), row->controlCentre.y() +
                                                              PageIndicator::kDotDiameter / 2 +
                                                              (covered > 0 ? kDotsClearance : 0)),
                   visible);
        else
            reveal(*m_layer->verticalScrollBar(), layout.rowPitch * m_indexOfSelectedView,
                   layout.rowPitch * (m_indexOfSelectedView + 1), layout.layer.height());
    }
    for (int j = 0; j < m_rows.size() && j < layout.rows.size(); ++j) {
        PageIndicator* control = m_controls.value(j);
        QScrollArea* paging = m_rows.value(j);
        if (!control || !paging)
            continue;
        const DetailRowLayout& row = layout.rows[j];
        control->centreOn(row.controlCentre);
        paging->setGeometry(row.paging);
        paging->widget()->resize(row.content);
        paging->horizontalScrollBar()->setRange(
            0, std::max(row.content.width() - row.paging.width(), 0));
        const QList<ChordViewBase*> pageViews = detailPages(j);
        for (int q = 0; q < pageViews.size() && q < row.pages.size(); ++q)
            pageViews[q]->setGeometry(row.pages[q]);
        // Snap points at 0 and every page width after it make a flick come to rest on the start of
        // a page.
        if (auto* scroller = QScroller::scroller(paging->viewport()))
            scroller->setSnapPositionsX(0, row.pageWidth);
        // Returns to the same page after its width changes: page 2 sits at 600 with pages 300 wide
        // and at 800 with pages 400 wide.
        paging->horizontalScrollBar()->setValue(
            static_cast<int>(row.pageWidth * control->currentPage()));
        // The paging area was created after the indicator and would otherwise be stacked above the
        // dots.
        control->raise();
    }
}

// Runs on each change of the row's scroll value, whether from a drag, a key or a new layout, and
// passes on only real page changes.
void StripFrame::scrollViewDidScroll(int tag) {
    const QList<ChordViewBase*> views = stripViews();
    if (tag < 0 || tag >= m_controls.size() || tag >= views.size())
        return;
    PageIndicator* control = m_controls[tag];
    QScrollArea* paging = m_rows.value(tag);
    if (!control || !paging)
        return;
    const double width = detailPageWidth(tag);
    if (width <= 0)
        return;
    const double offset = paging->horizontalScrollBar()->value();
    // The page changes at the halfway point: with a width of 300, offset 149 still gives page 0
    // and offset 150 gives page 1. The clamp keeps the result within the row's pages.
    const int page = std::clamp(static_cast<int>(std::floor((offset - width / 2) / width)) + 1, 0,
                                std::max(control->numberOfPages() - 1, 0));
    if (page == control->currentPage())
        return;
    // Stored before the controller is told, so a further scroll event on this page stops at the
    // test above.
    control->setCurrentPage(page);
    detailPageTurned(tag, page);
}

// Works the width out afresh from the same inputs as layoutDetailLayer, so both agree on where the
// pages start. Lifting the dots does not alter widths and is left out.
double StripFrame::detailPageWidth(int row) const {
    QList<QRect> strip;
    for (ChordViewBase* view : stripViews())
        strip.append(view->geometry());
    QList<int> pages;
    for (const auto& c : m_controls)
        pages.append(c ? c->numberOfPages() : 1);
    return detailLayout(currentScreen(), strip, pages).rows.value(row).pageWidth;
}

// Returns false only when no layer is open, so the caller can use the key for something else.
// Turning does not wrap: a step beyond the first or last page stays there.
bool StripFrame::turnDetailPage(int direction) {
    if (!m_isShowingDetails || !m_layer) {
        return false;
    }
    // With no selected diagram the index is -1, and the first row turns.
    const int row = std::max(m_indexOfSelectedView, 0);
    PageIndicator* control = m_controls.value(row);
    QScrollArea* paging = m_rows.value(row);
    const int pages = control ? control->numberOfPages() : 0;
    if (pages > 1 && paging) {
        const int page = std::clamp(control->currentPage() + direction, 0, pages - 1);
        // To the page's start; the scroll's own handler turns the page.
        paging->horizontalScrollBar()->setValue(
            static_cast<int>(std::lround(detailPageWidth(row) * page)));
    }
    return true;  // the layer keeps the key even where it cannot turn
}

// Also works without a layer: the lists are cleared and detailLayerDropped is still called. That
// hook therefore runs when a layer is replaced too, unlike detailLayerClosed.
void StripFrame::dropDetailLayer() {
    if (m_layer) {
        // Out of the song screen at once; deleted once any event it is handling ends.
        m_layer->hide();
        m_layer->setParent(nullptr);
        m_layer->deleteLater();
    }
    m_layer = nullptr;
    m_controls.clear();
    m_rows.clear();
    detailLayerDropped();
}

// The controller hears of the closing last, once the strip is back and the layer's rows are gone.
void StripFrame::removeChordDetails() {
    showChords();
    dropDetailLayer();
    m_isShowingDetails = false;
    detailLayerClosed();
}

void StripFrame::removeChordDetailsAndTogglePlayback() {
    // Taps arrive queued, so a second one may come after the layer has closed; stopping here keeps
    // it from toggling playback again.
    if (!m_layer)
        return;
    removeChordDetails();
    if (m_playerIsActive)
        Q_EMIT playbackToggleRequested();
}

}  // namespace ui::chords
