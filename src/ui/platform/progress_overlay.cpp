/*
 * Draws a status box over a host widget and, with the Clear mask, takes the input meant for what
 * it covers. The show methods go through present(), which sets mode, text and mask, starts the
 * spin or the timed dismissal and asks for a repaint; dismiss() takes the box down. block() holds
 * the keyboard focus meanwhile and hands it back at the end. boxRect() serves both the painting
 * and the cancel button, so the two stay aligned. m_mode is the state they share, and the delayed
 * calls check it before they act.
 */
#include "ui/platform/progress_overlay.h"

#include <QApplication>
#include <QKeyEvent>
#include <QPainter>
#include <QPainterPath>

#include <algorithm>
#include <cmath>

#include "ui/kit/style_kit.h"
#include "ui/kit/widget_colors.h"
#include "ui/platform/accessible_roles.h"

namespace ui::platform {
namespace {

constexpr int kBoxSidePx = 110;
constexpr int kTextBoxWidthPx = 220;
constexpr int kRingRadiusPx = 18;
constexpr int kCancelHeightPx = 28;

// The input a blocking overlay takes for itself: what reaches it over the covered window
// (the clicks it lies under, the keys while it has the focus) goes no further.
bool isInputEvent(QEvent::Type type) {
    switch (type) {
        case QEvent::MouseButtonPress:
        case QEvent::MouseButtonRelease:
        case QEvent::MouseButtonDblClick:
        case QEvent::MouseMove:
        case QEvent::Wheel:
        case QEvent::KeyPress:
        case QEvent::KeyRelease:
        case QEvent::TouchBegin:
        case QEvent::TouchUpdate:
        case QEvent::TouchEnd:
        case QEvent::ContextMenu:
            return true;
        default:
            return false;
    }
}

}  // namespace

ProgressOverlay::ProgressOverlay(QWidget* host, Scheduler& scheduler)
    : QWidget(host), m_host(host), m_scheduler(scheduler) {
    installAccessibleRoles();
    // of() finds the overlay by this name, so the two strings must stay the same.
    setObjectName(QStringLiteral("progressOverlay"));
    setAttribute(Qt::WA_TranslucentBackground);
    setAttribute(Qt::WA_NoSystemBackground);
    setFocusPolicy(Qt::StrongFocus);
    hide();
    if (host != nullptr) {
        // The overlay is in no layout; it follows the host's size through eventFilter().
        host->installEventFilter(this);
        setGeometry(host->rect());
    }
}

ProgressOverlay::~ProgressOverlay() {
    // Drops the focus connection and returns the focus while this is still a whole
    // ProgressOverlay. The calls cancelled next capture this object and must not run after it.
    block(false);
    m_scheduler.cancel(m_spinCall);
    m_scheduler.cancel(m_dismissCall);
}

// The widget must not be null. The first call for a window creates its overlay and later calls
// find that one. Only direct children are searched, so an overlay hosted by an inner widget is not
// mistaken for the window's.
ProgressOverlay& ProgressOverlay::of(QWidget* widget) {
    QWidget* window = widget != nullptr ? widget->window() : nullptr;
    Q_ASSERT(window != nullptr);
    auto* overlay = window->findChild<ProgressOverlay*>(QStringLiteral("progressOverlay"),
                                                        Qt::FindDirectChildrenOnly);
    if (overlay == nullptr) {
        overlay = new ProgressOverlay(window);  // the window owns it
    }
    return *overlay;
}

qint64 ProgressOverlay::displayTimeMs(const QString& status, Mode mode) {
    // 10 characters give 1100 and are raised to 1500 ms, 40 give 2900 ms, and from 75 on it stays
    // at 5000 ms. An error's minimum is applied after this clamp.
    const qint64 byLength = std::clamp<qint64>(500 + 60 * status.size(), 1500, 5000);
    return mode == Mode::Error ? std::max(byLength, kErrorDisplayMs) : byLength;
}

void ProgressOverlay::showActivity(const QString& status, OverlayMask mask) {
    present(Mode::Activity, status, mask);
}

void ProgressOverlay::showProgress(double fraction, const QString& status, OverlayMask mask) {
    // std::clamp would let a NaN through to the arc's angle, so NaN and the infinities count as no
    // progress.
    m_progress = std::isfinite(fraction) ? std::clamp(fraction, 0.0, 1.0) : 0.0;
    present(Mode::Progress, status, mask);
}

void ProgressOverlay::showSuccess(const QString& status) {
    // A result that follows a running display keeps its mask, so a blocked window stays blocked
    // until the message goes. Shown from hidden, it blocks nothing. showError() and showStatus()
    // do the same.
    present(Mode::Success, status, m_mode == Mode::Hidden ? OverlayMask::None : m_mask);
}

void ProgressOverlay::showError(const QString& status) {
    present(Mode::Error, status, m_mode == Mode::Hidden ? OverlayMask::None : m_mask);
}

void ProgressOverlay::showStatus(const QString& status) {
    present(Mode::Status, status, m_mode == Mode::Hidden ? OverlayMask::None : m_mask);
}

void ProgressOverlay::present(Mode mode, const QString& status, OverlayMask mask) {
    const bool wasHidden = m_mode == Mode::Hidden || !isVisible();
    if (mode != Mode::Progress && m_cancel) {
        m_cancel->hide();
    }
    m_mode = mode;
    m_status = status;
    m_mask = mask;
    // Stops an earlier message's timer from closing this one. dismiss() keeps its delayed
    // dismissed() under the same id, so showing again within that delay drops the signal.
    m_scheduler.cancel(m_dismissCall);
    m_dismissCall = 0;
    setAccessibleName(status);
    // Without a mask, clicks pass through to the window below.
    setAttribute(Qt::WA_TransparentForMouseEvents, mask == OverlayMask::None);
    if (m_host != nullptr) {
        setGeometry(m_host->rect());
    }
    // Runs on each call, so going from Clear to another mask ends the blocking and gives the focus
    // back.
    block(mask == OverlayMask::Clear);
    // Whole at once: at any translucency what the box covers (a chart's bar lines and
    // chords) would show through its text.
    Animator::setOpacity(*this, 1.0);
    if (wasHidden) {
        show();
    }
    // Siblings created since the last display would otherwise lie above the overlay.
    raise();
    // The focus check keeps repeated calls, such as progress updates, from recording the overlay
    // itself as the widget to return to.
    if (mask == OverlayMask::Clear && !hasFocus()) {
        // Keys go to the overlay while it blocks; the focus goes back when it ends.
        m_focusBefore = QApplication::focusWidget();
        setFocus(Qt::OtherFocusReason);
    }
    if (mode == Mode::Activity) {
        scheduleSpin();
    }
    if (mode == Mode::Success || mode == Mode::Error || mode == Mode::Status) {
        m_dismissCall =
            m_scheduler.afterMs(displayTimeMs(status, mode), this, [this] { dismiss(); });
    }
    // Comes after mode and status are set, since boxRect() depends on both.
    placeCancelButton();
    update();
}

void ProgressOverlay::setCancelButton(const QString& title) {
    if (!m_cancel) {
        m_cancel = new QPushButton(this);
        m_cancel->setFlat(true);
        // A click on the button leaves the focus with the overlay, so Escape keeps working.
        m_cancel->setFocusPolicy(Qt::NoFocus);
        m_cancel->setCursor(Qt::PointingHandCursor);
        QPalette palette = m_cancel->palette();
        palette.setColor(QPalette::ButtonText, kit::toQColor(kit::StyleKit::mainTintColor()));
        m_cancel->setPalette(palette);
        connect(m_cancel, &QPushButton::clicked, this, &ProgressOverlay::cancelRequested);
    }
    m_cancel->setText(title);
    m_cancel->setAccessibleName(title);
    // This is where the button gets shown, and only while progress is up, so call it after
    // showProgress(). present() merely hides it for other modes.
    m_cancel->setVisible(m_mode == Mode::Progress);
    placeCancelButton();
    update();
}

// Under the box's text, inside the box.
void ProgressOverlay::placeCancelButton() {
    // isHidden() asks about the button alone; isVisible() would also be false while the overlay
    // itself is not showing.
    if (!m_cancel || m_cancel->isHidden()) {
        return;
    }
    const QRect box = boxRect();
    // Uses the 36 px (kCancelHeightPx + 8) that boxRect() adds at the bottom in Progress mode.
    m_cancel->setGeometry(box.left() + 12, box.bottom() - kCancelHeightPx - 4, box.width() - 24,
                          kCancelHeightPx);
    m_cancel->raise();
}

void ProgressOverlay::resizeEvent(QResizeEvent* event) {
    QWidget::resizeEvent(event);
    placeCancelButton();
}

void ProgressOverlay::keyPressEvent(QKeyEvent* event) {
    if (event->key() == Qt::Key_Escape && m_cancel && m_cancel->isVisible()) {
        Q_EMIT cancelRequested();
        event->accept();
        return;
    }
    QWidget::keyPressEvent(event);
}

void ProgressOverlay::scheduleSpin() {
    // Each frame schedules the next one, so a second chain would double the speed. Repeated
    // showActivity() calls therefore join the one that is running.
    if (m_scheduler.isPending(m_spinCall)) {
        return;
    }
    m_spinCall = m_scheduler.afterMs(kSpinFrameMs, this, [this] {
        if (m_mode == Mode::Activity) {
            // 12 steps of 30 degrees make a full turn.
            m_spinStep = (m_spinStep + 1) % 12;
            update();
            scheduleSpin();
        }
    });
}

void ProgressOverlay::dismiss() {
    if (m_mode == Mode::Hidden) {
        return;
    }
    m_mode = Mode::Hidden;
    if (m_cancel) {
        m_cancel->hide();
    }
    m_scheduler.cancel(m_dismissCall);
    m_scheduler.cancel(m_spinCall);
    m_dismissCall = 0;
    // Must come before hide(): block() returns the focus only while the overlay still has it.
    block(false);
    setAttribute(Qt::WA_TransparentForMouseEvents, true);
    // Gone at once, for the reason it comes at once; the announcement keeps its time.
    hide();
    // dismissed() goes out kFadeMs after the box has gone, and not if something was shown in
    // between.
    m_dismissCall = m_scheduler.afterMs(kFadeMs, this, [this] {
        if (m_mode == Mode::Hidden) {
            Q_EMIT dismissed();
        }
    });
}

void ProgressOverlay::block(bool on) {
    // Repeated calls with the same state do nothing, so there is never more than one focus
    // connection.
    if (on == m_blocking) {
        return;
    }
    m_blocking = on;
    if (on) {
        // A control of the covered window given the focus meanwhile (a timer, a
        // finished load) gives it back: the keys stay with the overlay.
        m_keepFocus =
            connect(qApp, &QApplication::focusChanged, this, [this](QWidget*, QWidget* now) {
                // Focus is taken back only from widgets of the host in the same window. A dialog
                // in its own window, the overlay's children and a loss of focus to another
                // application (null) are left alone.
                if (now != nullptr && now != this && !isAncestorOf(now) && m_host != nullptr &&
                    m_host->isAncestorOf(now) && isVisible()) {
                    setFocus(Qt::OtherFocusReason);
                }
            });
        return;
    }
    disconnect(m_keepFocus);
    // Back to the control that had the focus, not to the next one in the window's
    // chain, which is where Qt sends it when a focused widget hides.
    if (hasFocus() && m_focusBefore && m_focusBefore->isVisible()) {
        m_focusBefore->setFocus(Qt::OtherFocusReason);
    }
    m_focusBefore = nullptr;
}

void ProgressOverlay::keepClearOf(QWidget& panel) {
    // Panels deleted meanwhile read as null and leave the list here.
    m_keptClear.removeAll(nullptr);
    if (!m_keptClear.contains(&panel)) {
        m_keptClear.append(&panel);
        panel.installEventFilter(this);
    }
}

bool ProgressOverlay::eventFilter(QObject* watched, QEvent* event) {
    // The filter only watches: the event still goes on to the host or panel.
    if (watched == m_host && event->type() == QEvent::Resize) {
        setGeometry(m_host->rect());
    }
    if (m_mode != Mode::Hidden && watched != m_host &&
        (event->type() == QEvent::Show || event->type() == QEvent::Hide ||
         event->type() == QEvent::Move)) {
        update();  // a panel kept clear of came, went or moved: the box moves with it
    }
    return QWidget::eventFilter(watched, event);
}

bool ProgressOverlay::event(QEvent* event) {
    // The overlay lies over the whole window: while it blocks, a click or a key that
    // reaches it is taken here (its Cancel and Escape first), never handed on to the
    // covered window below.
    const bool handled = QWidget::event(event);
    // QWidget ignores mouse presses by default, and Qt hands an ignored one to the parent;
    // accepting it here ends that.
    if (m_blocking && isInputEvent(event->type())) {
        event->accept();
        return true;
    }
    return handled;
}

// Returning true reports Tab as handled, so the focus does not move while the overlay blocks.
bool ProgressOverlay::focusNextPrevChild(bool next) {
    return m_blocking || QWidget::focusNextPrevChild(next);
}

// With no text the box is 110 x 110. With text 16 px high it is 220 wide and 70 + 16 + 16 = 102
// high, or 138 with the cancel button; a plain status is 12 + 16 + 12 = 40 high.
QRect ProgressOverlay::boxRect() const {
    const QFontMetrics metrics(font());
    const int width = m_status.isEmpty() ? kBoxSidePx : kTextBoxWidthPx;
    // The text wraps at the box width less 12 px on each side, as paintEvent() draws it; a
    // different inset there would make the height wrong.
    const int textHeight = m_status.isEmpty()
                               ? 0
                               : metrics
                                     .boundingRect(QRect(0, 0, width - 24, 1000),
                                                   Qt::AlignCenter | Qt::TextWordWrap, m_status)
                                     .height();
    int height = kBoxSidePx;
    if (m_mode == Mode::Status) {
        height = 12 + textHeight + 12;  // the text alone
    } else if (!m_status.isEmpty()) {
        height = 70 + textHeight + 16;  // the mark or ring above the text
    }
    if (m_mode == Mode::Progress && m_cancel && !m_cancel->isHidden()) {
        height += kCancelHeightPx + 8;
    }
    QRect box((this->width() - width) / 2, (this->height() - height) / 2, width, height);
    // Only a plain status moves out of a panel's way; the other modes stay in the middle.
    if (m_mode != Mode::Status) {
        return box;
    }
    for (const QPointer<QWidget>& panel : m_keptClear) {
        // mapFrom() below needs the panel's window to be an ancestor of the overlay, so panels in
        // other windows are skipped.
        if (panel == nullptr || !panel->isVisible() || panel->window() != window()) {
            continue;
        }
        const QRect covered(mapFrom(panel->window(), panel->mapTo(panel->window(), QPoint())),
                            panel->size());
        if (!box.intersects(covered)) {
            continue;
        }
        constexpr int kGapPx = 12;
        // In an overlay 600 high, a panel ending at 329 and a box 40 high give 329 + 12 + 40 =
        // 381, which fits, so the box starts at 341. For a panel ending at 579 it goes above, and
        // the std::max keeps its top from leaving the overlay.
        if (covered.bottom() + kGapPx + height <= this->height()) {
            box.moveTop(covered.bottom() + kGapPx);
        } else {
            box.moveBottom(std::max(height, covered.top() - kGapPx));
        }
    }
    return box;
}

void ProgressOverlay::paintEvent(QPaintEvent* event) {
    Q_UNUSED(event);
    if (m_mode == Mode::Hidden && !isVisible()) {
        return;
    }
    using kit::StyleKit;
    QPainter painter(this);
    painter.setRenderHint(QPainter::Antialiasing);
    const QRect box = boxRect();
    // Opaque: at any translucency a chart's bar lines and chords show through the text.
    QColor glass = kit::toQColor(StyleKit::blueGlassColor());
    glass.setAlphaF(1.0);
    painter.setPen(Qt::NoPen);
    painter.setBrush(glass);
    painter.drawRoundedRect(box, 14, 14);

    const QColor tint = kit::toQColor(StyleKit::mainTintColor());
    // QRect::center() rounds down for an even width: from 0 to 219 it gives 109, and the + 1 makes
    // it the true middle, 110.
    const QPointF centre(box.center().x() + 1,
                         box.top() + (m_status.isEmpty() ? box.height() / 2.0 : 40.0));
    QPen pen(tint, 4, Qt::SolidLine, Qt::RoundCap, Qt::RoundJoin);
    const QRectF ring(centre.x() - kRingRadiusPx, centre.y() - kRingRadiusPx, 2 * kRingRadiusPx,
                      2 * kRingRadiusPx);
    switch (m_mode) {
        case Mode::Activity:
            painter.setPen(pen);
            // A 270-degree arc turned by the spin step.
            painter.drawArc(ring, -m_spinStep * 30 * 16, 270 * 16);
            break;
        case Mode::Progress: {
            QColor track = tint;
            track.setAlphaF(0.25);
            painter.setPen(QPen(track, 4));
            painter.drawEllipse(ring);
            painter.setPen(pen);
            // Qt counts arcs in sixteenths of a degree, counter-clockwise from three o'clock. 90 *
            // 16 starts at the top and the negative span runs clockwise: a progress of 0.25 gives
            // -1440, a quarter turn.
            painter.drawArc(ring, 90 * 16, -static_cast<int>(std::lround(m_progress * 360 * 16)));
            break;
        }
        case Mode::Success: {
            painter.setPen(pen);
            QPainterPath check;
            check.moveTo(centre + QPointF(-14, 0));
            check.lineTo(centre + QPointF(-4, 10));
            check.lineTo(centre + QPointF(15, -12));
            painter.drawPath(check);
            break;
        }
        case Mode::Error:
            painter.setPen(pen);
            painter.drawLine(centre + QPointF(-12, -12), centre + QPointF(12, 12));
            painter.drawLine(centre + QPointF(12, -12), centre + QPointF(-12, 12));
            break;
        case Mode::Status:
        case Mode::Hidden:
            break;
    }
    if (!m_status.isEmpty()) {
        painter.setPen(tint);
        // The same 12 and 70 px that boxRect() reserves above the text; change them together.
        const int top = m_mode == Mode::Status ? box.top() + 12 : box.top() + 70;
        painter.drawText(QRect(box.left() + 12, top, box.width() - 24, box.bottom() - top - 8),
                         Qt::AlignHCenter | Qt::AlignTop | Qt::TextWordWrap, m_status);
    }
}

}  // namespace ui::platform
