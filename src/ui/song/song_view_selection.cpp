// The loop selection's handles and its play/loop button.
#include "ui/song/song_view.h"

#include "foundation/localization.h"
#include "foundation/notification_center.h"
#include "glyphs/glyph_kit.h"
#include "ui/platform/scheduler.h"

#include <QEvent>
#include <QMouseEvent>
#include <QPainter>
#include <QPainterPath>
#include <QPushButton>

namespace ui::song {
namespace {

constexpr int kHandleSize = 50;
constexpr int kHandleDot = 30;
constexpr int kButtonLimit = 60;  // the desktop counts as the tablet
constexpr int kRequestDelayMs = 300;

QColor tint() {
    const gfx::Color& c = glyphs::ZuzaDazazIzi::mainTintColor();
    return QColor::fromRgbF(float(c.red), float(c.green), float(c.blue), float(c.alpha));
}

// A dot in the tint colour, centred in the 50-point handle.
QIcon dotIcon() {
    // Drawn at twice the shown size and scaled down by the icon size. The inset of 8 leaves a disc
    // 44 pixels across, about 22 points on screen, with room for the white rim.
    QPixmap pixmap(kHandleDot * 2, kHandleDot * 2);
    pixmap.fill(Qt::transparent);
    QPainter p(&pixmap);
    p.setRenderHint(QPainter::Antialiasing);
    p.setPen(QPen(Qt::white, 4));
    p.setBrush(tint());
    p.drawEllipse(QRectF(8, 8, kHandleDot * 2 - 16, kHandleDot * 2 - 16));
    return QIcon(pixmap);
}

// Play: a triangle; loop: a ring with an arrow head, both in a tinted disc.
QIcon requestIcon(bool loop) {
    constexpr int side = 120;
    QPixmap pixmap(side, side);
    pixmap.fill(Qt::transparent);
    QPainter p(&pixmap);
    p.setRenderHint(QPainter::Antialiasing);
    p.setPen(Qt::NoPen);
    p.setBrush(tint());
    p.drawEllipse(QRectF(4, 4, side - 8, side - 8));
    p.setBrush(Qt::white);
    if (!loop) {
        QPainterPath triangle;
        triangle.moveTo(45, 32);
        triangle.lineTo(88, 60);
        triangle.lineTo(45, 88);
        triangle.closeSubpath();
        p.drawPath(triangle);
    } else {
        p.setPen(QPen(Qt::white, 10, Qt::SolidLine, Qt::RoundCap));
        p.setBrush(Qt::NoBrush);
        // Qt counts arcs in sixteenths of a degree, anticlockwise from three o'clock. The ring
        // starts at 60 degrees and runs 300, leaving a gap between 0 and 60; the arrow head below
        // sits at the 60 degree end.
        p.drawArc(QRectF(32, 32, 56, 56), 60 * 16, 300 * 16);
        p.setPen(Qt::NoPen);
        p.setBrush(Qt::white);
        QPainterPath head;
        head.moveTo(70, 22);
        head.lineTo(90, 38);
        head.lineTo(66, 46);
        head.closeSubpath();
        p.drawPath(head);
    }
    return QIcon(pixmap);
}

}  // namespace

// Tag 0 is the start of the loop and tag 1 its end; handleDragged tells the two apart by it. A
// pressed button receives the mouse moves itself, so the view listens through an event filter.
QPushButton* SongView::makeHandle(int tag) {
    auto* handle = new QPushButton(this);  // owned by the view
    handle->setFlat(true);
    handle->setStyleSheet(QStringLiteral("border: none; background: transparent;"));
    handle->setIcon(dotIcon());
    handle->setIconSize(QSize(kHandleDot, kHandleDot));
    handle->setProperty("tag", tag);
    handle->installEventFilter(this);
    QObject::connect(handle, &QPushButton::pressed, this,
                     [this, handle] { handlePressed(handle); });
    QObject::connect(handle, &QPushButton::released, this,
                     [this, handle] { handleReleased(handle); });
    handle->show();
    return handle;
}

// The first placing puts the start handle on the bar's top left corner and the button inside the
// bar; while the flag stays set, later calls move only the end handle. For a bar at (100, 200) of
// 80 by 50, the start handle's square begins at (75, 175) and the end handle's at (155, 225), each
// centred on its corner.
void SongView::addSelectionCircles(const gfx::Rect& bar) {
    const int x = static_cast<int>(bar.x);
    const int y = static_cast<int>(bar.y);
    if (!m_selectionButton0) {
        m_selectionButton0 = makeHandle(0);
    }
    if (!m_didPositionFirstSelectionButton) {
        m_selectionButton0->setGeometry(x - kHandleSize / 2, y - kHandleSize / 2, kHandleSize,
                                        kHandleSize);
    }
    if (!m_playLoopSelectionButton) {
        m_playLoopSelectionButton = new QPushButton(this);  // owned by the view
        m_playLoopSelectionButton->setFlat(true);
        m_playLoopSelectionButton->setStyleSheet(
            QStringLiteral("border: none; background: transparent;"));
        QObject::connect(m_playLoopSelectionButton, &QPushButton::clicked, this,
                         [this] { playLoopSelectionButtonPressed(); });
        m_playLoopSelectionButton->show();
    }
    // Worked out on every call, so the icon and its accessible name change as soon as a drag turns
    // one bar into a range or back.
    const bool loop = m_loopStartBar != m_loopEndBar;
    m_playLoopSelectionButton->setIcon(requestIcon(loop));
    m_playLoopSelectionButton->setAccessibleName(foundation::tr(
        loop ? QStringLiteral("song.selection.loop") : QStringLiteral("song.selection.play")));
    if (!m_didPositionFirstSelectionButton) {
        // For a bar of 80 by 50 the button is 60 wide and 40 high, with 10 free on each side and 5
        // above and below; its icon is then 40 square.
        const double width = bar.width < kButtonLimit ? std::trunc(bar.width) : kButtonLimit;
        const double height = 0.8 * bar.height;
        m_playLoopSelectionButton->setGeometry(static_cast<int>(bar.x + (bar.width - width) / 2),
                                               static_cast<int>(bar.y + 0.1 * bar.height),
                                               static_cast<int>(width), static_cast<int>(height));
        const int side = static_cast<int>(std::min(width, height));
        m_playLoopSelectionButton->setIconSize(QSize(side, side));
        // Set only here, after both the start handle and the button have been placed, since both
        // tests read it.
        m_didPositionFirstSelectionButton = true;
    }
    if (!m_selectionButton1) {
        m_selectionButton1 = makeHandle(1);
    }
    m_selectionButton1->setGeometry(static_cast<int>(bar.x + bar.width) - kHandleSize / 2,
                                    static_cast<int>(bar.y + bar.height) - kHandleSize / 2,
                                    kHandleSize, kHandleSize);
    // The button can overlap the handles in a small bar; raising them keeps them within reach of
    // the mouse.
    m_selectionButton0->raise();
    m_selectionButton1->raise();
}

// A move is passed on after it is handled, so the button keeps its own press and release
// behaviour. The position is mapped from the handle to the view, where bars are looked up.
bool SongView::eventFilter(QObject* watched, QEvent* event) {
    auto* handle = qobject_cast<QPushButton*>(watched);
    if (handle && (handle == m_selectionButton0 || handle == m_selectionButton1) &&
        event->type() == QEvent::MouseMove) {
        const auto* move = static_cast<QMouseEvent*>(event);
        handleDragged(handle, handle->mapTo(this, move->position()));
    }
    return QWidget::eventFilter(watched, event);
}

void SongView::handlePressed(QPushButton* /*handle*/) {
    if (m_host) {
        Q_EMIT pagingTakenAway();
    }
    // While this is set, dismissSelectionButtons leaves the buttons alone, so a handle is not
    // deleted in the middle of its drag.
    m_selectionButtonDown = true;
}

void SongView::handleReleased(QPushButton* /*handle*/) {
    m_selectionButtonDown = false;
    if (m_host) {
        Q_EMIT pagingGivenBack();
    }
}

void SongView::handleDragged(QPushButton* handle, QPointF point) {
    // A call that arrives while another is being handled is dropped; every way out below has to
    // clear the flag, or the handles would stop responding.
    if (m_evaluatingPoint) {
        return;
    }
    m_evaluatingPoint = true;
    const bool start = handle->property("tag").toInt() == 0;
    const Bar bar = barAt(point, m_loopStartBar);
    // Number 0 means no bar at the point. The ends may meet but not cross: with a loop from 3 to
    // 6, the start handle can go to 6, which leaves a single bar, but a move to 7 is ignored.
    if (bar.number == 0 || (start && bar.number > m_loopEndBar) ||
        (!start && bar.number < m_loopStartBar)) {
        m_evaluatingPoint = false;
        return;
    }
    QString marked = bar.markedChart;
    if (start) {
        m_loopStartBar = bar.number;
        // The lookup above was made against the start bar, which suits a moving end; for a moving
        // start the marked chart is asked for again against the end bar.
        marked = barAt(point, m_loopEndBar).markedChart;
    } else {
        m_loopEndBar = bar.number;
    }
    announceMarkedChart(marked);
    announceClearDiagrams();
    m_evaluatingPoint = false;
}

// The handles go first and the request follows 300 ms later. The bars are copied into the request
// now, so a change of the loop during the delay does not alter it; the view and its host are
// checked again when the delay is over.
void SongView::playLoopSelectionButtonPressed() {
    announceClearDiagrams();
    m_titleForGeneratedBarArray.clear();
    dismissSelectionButtons();
    m_isLooping = false;
    QPointer<SongView> self(this);
    if (m_loopStartBar == m_loopEndBar) {
        const PlayRequest bar = PlayRequest::fromBar(m_loopStartBar);
        m_scheduler.afterMs(kRequestDelayMs, this, [self, bar] {
            if (self && self->m_host) {
                Q_EMIT self->playRequested(bar);
            }
        });
        return;
    }
    // Looping is switched on only for a range; equal ends have already left as a single bar with
    // it off.
    m_isLooping = true;
    if (m_loopEndBar < m_loopStartBar) {
        std::swap(m_loopStartBar, m_loopEndBar);
    }
    const PlayRequest loop = PlayRequest::loop(m_loopStartBar, m_loopEndBar);
    m_scheduler.afterMs(kRequestDelayMs, this, [self, loop] {
        if (self && self->m_host) {
            Q_EMIT self->playRequested(loop);
            self->m_titleForGeneratedBarArray.clear();
        }
    });
}

void SongView::dismissSelectionButtons() {
    if (!m_selectionButtonDown) {
        if (selectionMode()) {
            m_justDismissedSelectionButton = true;
        }
        // This may run from the play button's own click, so the buttons are hidden now and deleted
        // later from the event loop; deleting one inside its own signal would pull it from under
        // Qt.
        for (QPointer<QPushButton>* button :
             {&m_selectionButton0, &m_selectionButton1, &m_playLoopSelectionButton}) {
            if (*button) {
                (*button)->hide();
                (*button)->deleteLater();
            }
            *button = nullptr;
        }
    }
    // In selection mode the marked chart is replaced by the song's plain one, which takes the
    // marks away. Without a host or a chart there is nothing to put back.
    const QString chart = m_host ? m_host->songChart() : QString();
    if (selectionMode() && !chart.isEmpty()) {
        announceMarkedChart(chart);
        announceClearDiagrams();
    }
    // Last, because the steps above still ask whether selection mode is on.
    m_canvas.setSelectionMode(false);
}

}  // namespace ui::song
