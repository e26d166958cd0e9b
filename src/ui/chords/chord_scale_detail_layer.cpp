// The chord-scale strip's detail layer: a dark layer over the song screen with one row
// of pages per strip card, each page a card with one of the scales offered for the chord.
#include "ui/chords/chord_scale_strip_layout.h"
#include "ui/chords/chord_scale_view.h"
#include "ui/chords/chord_scale_view_controller.h"
#include "ui/chords/page_indicator.h"

#include <QMouseEvent>
#include <QPainter>
#include <QScrollBar>
#include <QScroller>

#include <algorithm>
#include <cmath>
#include <functional>

namespace ui::chords {
namespace {

const QString kStoreType = QStringLiteral("ZVB_CHORD_DIAGRAMS_PERSISTENCE_CHORD_SCALES");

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

// The layer's numbers for the song screen's current size.
struct DetailGeometry {
    double width = 0;  // W': the view's width cut to even
    double height = 0;
    double card = 0;   // D
    double third = 0;  // c = D / 3
    double pitch = 0;  // r = 1.2 c
    double top = 0;    // T
    double contentHeight = 0;
    bool scrolls = false;
};

DetailGeometry detailGeometry(const StripScreen& screen, int rows) {
    DetailGeometry g;
    g.width = evenFloor(screen.width);
    g.height = screen.height;
    g.card = (screen.phone ? 0.9 : 0.78) * g.width;
    g.third = g.card / 3;
    g.pitch = 1.2 * g.third;
    const double all = g.pitch * rows;
    g.scrolls = all > g.height;
    g.top = g.scrolls ? 0 : (g.height - all) / 2;
    g.contentHeight = g.scrolls ? all : g.height;
    return g;
}

QRect pageFrame(const DetailGeometry& g, int page) {
    return {static_cast<int>(std::floor((g.width - g.card) / 2 + g.width * page)), 3,
            evenFloor(g.card), evenFloor(g.card / 3)};
}

}  // namespace

QList<ChordScaleView*> ChordScaleViewController::detailChordsArray() const {
    QList<ChordScaleView*> out;
    for (const auto& v : m_detailChords)
        if (v)
            out.append(v.data());
    return out;
}

QList<PageIndicator*> ChordScaleViewController::detailPageControlsArray() const {
    QList<PageIndicator*> out;
    for (const auto& v : m_detailPageControls)
        if (v)
            out.append(v.data());
    return out;
}

QList<QScrollArea*> ChordScaleViewController::detailScrollViewsArray() const {
    QList<QScrollArea*> out;
    for (const auto& v : m_detailScrollViews)
        if (v)
            out.append(v.data());
    return out;
}

void ChordScaleViewController::chordSelectedFromChordView(ChordScaleView& view) {
    if (m_playerIsActive && !m_scrollView)
        m_host.togglePlayback();
    m_isShowingDetails = true;
    m_indexOfSelectedView = static_cast<int>(m_chordViews.indexOf(QPointer<ChordScaleView>(&view)));
    dropDetailLayer();
    auto* layer = new QScrollArea(m_host.view());
    makeBare(*layer);
    auto* content = new LayerContent([this] {
        // Closing deletes the content whose tap this is: leave its handler first.
        QMetaObject::invokeMethod(
            this, [this] { removeChordDetailsAndTogglePlayback(); }, Qt::QueuedConnection);
    });
    layer->setWidget(content);
    m_scrollView = layer;
    const QList<ChordScaleView*> cards = chordViewsArray();
    for (int j = 0; j < cards.size(); ++j)
        buildDetailRow(j, *cards[j], content);
    layoutDetailLayer();
    layer->show();
    layer->raise();
    setCardsVisible(false);
    m_chordsAreHidden = true;
}

void ChordScaleViewController::buildDetailRow(int row, const ChordScaleView& card,
                                              QWidget* content) {
    QStringList scales = detailChoisesForChordView(card);
    if (scales.isEmpty())
        scales.append(QString());
    const int pages = static_cast<int>(scales.size());
    const std::optional<int> stored = storedChoice(card.chord());
    const int current = stored && *stored >= 0 && *stored < pages ? *stored : 0;

    auto* control = new PageIndicator(content);
    control->setNumberOfPages(pages);
    control->setCurrentPage(current);
    m_detailPageControls.append(control);

    auto* paging = new QScrollArea(content);
    makeBare(*paging);
    auto* strip = new QWidget;
    paging->setWidget(strip);
    for (int k = 0; k < pages; ++k) {
        auto* page = new ChordScaleView({}, ChordViewBase::Shadow::Cast, strip);
        page->setChordPosition(row);
        page->setDiagramNumber(k);
        page->setSelected(true);
        page->setChord(card.chord());
        page->setScaleName(scales[k]);
        page->setScaleStructure(m_tables.scaleStructure(scales[k]));
        page->setChordStructure(card.chordStructure());
        page->setBassClef(m_isBassClef);
        // A tap on a page closes the layer like a tap beside it.
        connect(page, &ChordViewBase::chordSelected, this,
                &ChordScaleViewController::removeChordDetailsAndTogglePlayback,
                Qt::QueuedConnection);
        m_detailChords.append(page);
    }
    QScroller::grabGesture(paging->viewport(), QScroller::LeftMouseButtonGesture);
    QObject::connect(paging->horizontalScrollBar(), &QScrollBar::valueChanged, this,
                     [this, row] { scrollViewDidScroll(row); });
    m_detailScrollViews.append(paging);
}

void ChordScaleViewController::layoutDetailLayer() {
    if (!m_scrollView)
        return;
    const int rows = static_cast<int>(m_detailScrollViews.size());
    const DetailGeometry g = detailGeometry(currentScreen(), rows);
    m_scrollView->setGeometry(0, 0, static_cast<int>(g.width), static_cast<int>(g.height));
    m_scrollView->widget()->resize(static_cast<int>(g.width), static_cast<int>(g.contentHeight));
    // The ranges are set here, not left to the resize events, which a view not yet
    // shown receives only later.
    const int rowsBelow = static_cast<int>(g.contentHeight - g.height);
    m_scrollView->verticalScrollBar()->setRange(0, std::max(rowsBelow, 0));
    if (g.scrolls) {
        // Scrolled so that the tapped card's row ends at the bottom edge, or no further.
        const int bottom = static_cast<int>(g.pitch * (std::max(m_indexOfSelectedView, 0) + 1));
        m_scrollView->verticalScrollBar()->setValue(
            std::max(bottom - static_cast<int>(g.height), 0));
    }
    for (int j = 0; j < rows; ++j) {
        PageIndicator* control = m_detailPageControls.value(j);
        QScrollArea* paging = m_detailScrollViews.value(j);
        if (!control || !paging)
            continue;
        control->centreOn({g.width / 2, g.top + g.pitch * (j + 1) - 0.08 * g.third});
        paging->setGeometry(0, static_cast<int>(std::floor(g.top + g.pitch * j)),
                            static_cast<int>(g.width), evenFloor(1.3 * g.third));
        const int pagesWidth = static_cast<int>(g.width * control->numberOfPages());
        paging->widget()->resize(pagesWidth, static_cast<int>(g.pitch));
        paging->horizontalScrollBar()->setRange(0, pagesWidth - static_cast<int>(g.width));
        int k = 0;
        for (auto* page :
             paging->widget()->findChildren<ChordScaleView*>(QString(), Qt::FindDirectChildrenOnly))
            page->setGeometry(pageFrame(g, k++));
        if (auto* scroller = QScroller::scroller(paging->viewport()))
            scroller->setSnapPositionsX(0, g.width);
        paging->horizontalScrollBar()->setValue(static_cast<int>(g.width * control->currentPage()));
        control->raise();
    }
}

void ChordScaleViewController::scrollViewDidScroll(int tag) {
    const QList<ChordScaleView*> cards = chordViewsArray();
    if (tag < 0 || tag >= m_detailPageControls.size() || tag >= cards.size())
        return;
    PageIndicator* control = m_detailPageControls[tag];
    QScrollArea* paging = m_detailScrollViews.value(tag);
    if (!control || !paging)
        return;
    const double width = currentScreen().width;
    if (width <= 0)
        return;
    const double offset = paging->horizontalScrollBar()->value();
    const int page = std::clamp(static_cast<int>(std::floor((offset - width / 2) / width)) + 1, 0,
                                std::max(control->numberOfPages() - 1, 0));
    if (page == control->currentPage())
        return;
    control->setCurrentPage(page);
    ChordScaleView& card = *cards[tag];
    const QStringList scales = detailChoisesForChordView(card);
    if (page >= scales.size())
        return;
    card.setScaleName(scales[page]);
    card.setScaleStructure(m_tables.scaleStructure(scales[page]));
    card.setDiagramNumber(page);
    m_host.storeChoice(kStoreType, page, card.chord().descriptionNoInversion(), m_host.songTitle());
}

void ChordScaleViewController::dropDetailLayer() {
    if (m_scrollView) {
        // Out of the song screen at once; deleted once any event it is handling ends.
        m_scrollView->hide();
        m_scrollView->setParent(nullptr);
        m_scrollView->deleteLater();
    }
    m_scrollView = nullptr;
    m_detailChords.clear();
    m_detailPageControls.clear();
    m_detailScrollViews.clear();
}

void ChordScaleViewController::removeChordDetails() {
    showChords();
    dropDetailLayer();
    m_isShowingDetails = false;
}

void ChordScaleViewController::removeChordDetailsAndTogglePlayback() {
    if (!m_scrollView)
        return;
    removeChordDetails();
    if (m_playerIsActive)
        m_host.togglePlayback();
}

}  // namespace ui::chords
