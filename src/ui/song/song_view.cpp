/*
 * Paints the song's chart and turns presses, holds and drags on it into signals and announcements
 * that the screen and the player side act on. A short tap asks for the controls to be toggled; a
 * hold picks the bar under the press, and dragging then grows it to a range. The selected range
 * lives in m_loopStartBar and m_loopEndBar, and it reaches the screen as a chart text with
 * markers. During the next paint the canvas calls back with the bars it draws, and the two handles
 * and the play button are created and placed from there. Pressing that button ends the selection
 * and, after a short delay, requests playback from one bar or of a loop.
 */
#include "ui/song/song_view.h"

#include "chart/chart_colors.h"
#include "chart/chart_settings.h"
#include "foundation/defaults.h"
#include "foundation/dispatch.h"
#include "foundation/localization.h"
#include "foundation/notification_center.h"
#include "foundation/settings_keys.h"
#include "gfx/painter_canvas.h"
#include "glyphs/glyph_kit.h"
#include "model/chart_geometry.h"
#include "ui/events/app_events.h"
#include "ui/kit/icon_images.h"
#include "ui/platform/scheduler.h"

#include <QEvent>
#include <QImage>
#include <QMouseEvent>
#include <QPainter>
#include <QPainterPath>
#include <QPushButton>

#include <cmath>

namespace ui::song {

using chart::ChartColorSetting;
using chart::ChartSettings;
using chart::nightBackground;
using chart::positionMarkerColorForName;
namespace {

// A press becomes a hold after 400 ms without real movement. The second value is the pause between
// the diagram measures being ready and the held bar being announced.
constexpr int kHoldMs = 400;
constexpr int kBarAnnouncementMs = 100;

const QString kColors = foundation::settings::kColors.name();
const QString kNightMode = foundation::settings::kNightMode.name();
const QString kHighlightingColor = foundation::settings::kHighlightingColor.name();
const QString kPracticeKeys = foundation::settings::kPrefsPlayerPracticeKeys.name();

QColor toQColor(const gfx::Color& c) {
    return QColor::fromRgbF(float(c.red), float(c.green), float(c.blue), float(c.alpha));
}

double distance(QPointF a, QPointF b) {
    return std::hypot(a.x() - b.x(), a.y() - b.y());
}

// The button is larger than its dot, so a handle can be grabbed up to 25 points from its centre
// although only about 15 are visible.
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
    // Drawn at twice the shown size and scaled down by the icon size. The inset of 8 leaves room
    // for the 4-wide outline, half of which falls outside the ellipse.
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
        // Qt counts arcs in sixteenths of a degree, counter-clockwise from three o'clock. The ring
        // starts at 60 degrees and sweeps 300, leaving a gap at the upper right; the arrow head
        // below sits on the starting end, near (74, 36).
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

SongView::SongView(foundation::Defaults& defaults, foundation::NotificationCenter& center,
                   platform::Scheduler& scheduler, QWidget* parent)
    : QWidget(parent), m_defaults(defaults), m_center(center), m_scheduler(scheduler) {
    // Qt no longer clears the background before a paint, so each path through paintEvent has to
    // fill the whole rectangle first or old pixels stay visible.
    setAttribute(Qt::WA_OpaquePaintEvent);
    setMouseTracking(false);
    // The canvas may ask for a redraw while the view is being torn down. The weak pointer expires
    // at the end of the destructor body, earlier than the QPointer would clear.
    m_canvas.setRedrawRequest(
        [alive = std::weak_ptr<bool>(m_alive), self = QPointer<SongView>(this)] {
            if (!alive.expired() && self) {
                self->update();
            }
        });
    initColors();
}

SongView::~SongView() {
    for (const quint64 call : {m_holdCall, m_blinkCall, m_autoScrollCall}) {
        m_scheduler.cancel(call);
    }
    // Expires the weak copies held by the redraw request and by background diagram work, so that
    // their late callbacks return without touching the view.
    m_alive.reset();
}

// Any pending hold is cancelled first, so at most one is waiting. The id goes back to 0 before the
// hold runs, because a call that has fired is no longer there to cancel.
void SongView::startHoldTimer() {
    m_scheduler.cancel(m_holdCall);
    m_holdCall = m_scheduler.afterMs(kHoldMs, this, [this] {
        m_holdCall = 0;
        touchDidHold();
    });
}

void SongView::stopHoldTimer() {
    m_scheduler.cancel(m_holdCall);
    m_holdCall = 0;
}

QPushButton* SongView::startHandle() const {
    return m_selectionButton0;
}
QPushButton* SongView::endHandle() const {
    return m_selectionButton1;
}
QPushButton* SongView::playLoopButton() const {
    return m_playLoopSelectionButton;
}

void SongView::initColors() {
    // An empty colour setting means nothing was stored yet: the background and the highlighting
    // colour are then written together, so a highlighting colour stored earlier is replaced too.
    if (m_defaults.stringForKey(kColors).isEmpty()) {
        const gfx::Color fallback =
            m_host ? m_host->defaultSongBackgroundColor() : gfx::Color::rgba(1, 1, 1, 1);
        m_defaults.setString(kColors, ChartColorSetting::format(fallback));
        m_defaults.setString(kHighlightingColor,
                             QLatin1String(foundation::settings::kHighlightingColor.defaultValue));
        (void)m_defaults.synchronize();
    }
    const ChartColorSetting setting =
        ChartColorSetting::parse(m_defaults.stringForKey(kColors), gfx::Color::rgba(1, 1, 1, 1));
    m_backgroundCustomColor = m_defaults.boolForKey(kNightMode)
                                  ? nightBackground(setting.background)
                                  : setting.background;
}

// Reads the settings again for each chart pass, so a changed colour or night mode shows at the
// next repaint without any notification to this view.
void SongView::prepareColorsForPass() {
    m_canvas.setPositionMarkerColor(
        positionMarkerColorForName(m_defaults.stringForKey(kHighlightingColor)));
    const gfx::Color fallback =
        m_host ? m_host->defaultSongBackgroundColor() : gfx::Color::rgba(1, 1, 1, 1);
    const ChartColorSetting setting =
        ChartColorSetting::parse(m_defaults.stringForKey(kColors), fallback);
    bool white = setting.whiteText;
    m_backgroundCustomColor = setting.background;
    // Night mode forces white text whatever the colour setting says. The printing and editing step
    // has to come after it in order to win: with night mode on in the editor, `white` becomes true
    // here and false again below.
    if (m_defaults.boolForKey(kNightMode)) {
        white = true;
        m_backgroundCustomColor = nightBackground(setting.background);
    }
    // Printing and editing always draw black glyphs on white.
    if (isPrinting() || editMode()) {
        m_backgroundCustomColor = gfx::Color::rgba(1, 1, 1, 1);
        white = false;
    }
    m_canvas.setWhiteFont(white);
    m_canvas.setPlaylist(m_host ? m_host->playlistName() : QString());
}

void SongView::paintEvent(QPaintEvent* /*event*/) {
    QPainter painter(this);
    if (m_host) {
        // Sent from inside a paint, each time there is a host. A slot that answers by repainting
        // this view unconditionally would keep it painting without end.
        Q_EMIT practiceModeSeen(m_defaults.integerForKey(kPracticeKeys) > 0);
    }
    // This path skips prepareColorsForPass(), so the fill uses the background left by initColors()
    // or by the last chart that was painted.
    if (song().chordProgression.isEmpty()) {
        painter.fillRect(rect(), toQColor(m_backgroundCustomColor));
        // A song without a chart shows the product's logo at its own size, in the middle.
        const QImage& logo = kit::IconImages::imageOfZorviProLogo();
        const QSizeF size = logo.deviceIndependentSize();
        // The size is in logical points: a 400 by 200 image with a pixel ratio of 2 counts as 200
        // by 100, and in an 800 by 600 view its corner lands at (300, 250).
        painter.drawImage(
            QRectF(QPointF(width() - size.width(), height() - size.height()) / 2, size), logo);
        return;
    }
    prepareColorsForPass();
    m_canvas.setSettings(ChartSettings::fromDefaults(m_defaults));
    painter.fillRect(rect(), toQColor(m_backgroundCustomColor));
    if (m_editor) {
        paintEditor(painter);
    }
    // Both are filled again by the canvas callbacks during draw(). Clearing them here makes the
    // first selected bar of this pass place the start handle, and leaves no marker box behind when
    // no marker is drawn.
    m_didPositionFirstSelectionButton = false;
    m_markerBox.reset();
    gfx::PainterCanvas canvas(painter);
    if (m_editor) {
        // Darken keeps the darker value of each colour channel, so what paintEditor() has put
        // underneath still shows through the lighter parts of the chart.
        canvas.setBlendMode(gfx::BlendMode::Darken);
    }
    m_canvas.draw(canvas, {0, 0, double(width()), double(height())});
}

QImage SongView::rasterizedImage() {
    // The image is made in device pixels and then told its ratio, so render() can go on working in
    // logical points: an 800 by 600 view at ratio 2 gives 1600 by 1200 pixels.
    QImage image(size() * devicePixelRatioF(), QImage::Format_RGB32);
    image.setDevicePixelRatio(devicePixelRatioF());
    image.fill(Qt::white);
    render(&image);
    return image;
}

bool SongView::Canvas::shouldDrawEditorSelection() const {
    return m_view.shouldDrawEditorSelection();
}
QList<int> SongView::Canvas::editorSpaceYarray() const {
    return m_view.editorSpaceYarray();
}
void SongView::Canvas::willDrawPositionMarker(const gfx::Rect& marker, const gfx::Rect& drawn) {
    m_view.willDrawPositionMarker(marker, drawn);
}
void SongView::Canvas::addSelectionCircles(const gfx::Rect& bar) {
    m_view.addSelectionCircles(bar);
}

void SongView::willDrawPositionMarker(const gfx::Rect& marker, const gfx::Rect& drawn) {
    m_markerBox = QRectF(marker.x, marker.y, marker.width, marker.height);
    // The box is stored before this check, so it is known even without a host. A drawn height of
    // zero would be a division by zero further down.
    if (!m_host || drawn.height <= 0) {
        return;
    }
    // Where the playing bar stands in what shows of the chart: a chart taller than its
    // scroller shows a window of it.
    const QWidget* window = parentWidget();
    const bool scrolled = window && window->height() > 0 && window->height() < height();
    // y() is the view's position in its parent and turns negative as the chart scrolls down. With
    // a marker at 900, y() at -700 and a parent 500 high, the bar stands at 200 of 500, or 40
    // percent, and true is sent. An unscrolled marker at 300 of 600 gives 50 percent and false.
    const double percent =
        scrolled ? (marker.y + y()) / window->height() * 100 : marker.y / drawn.height * 100;
    Q_EMIT chordsSideChosen(percent <= 45);
}

// Looks in three places in order: the host's song chart, the host's page chart, then the chart
// stored in the song. The first one that isn't empty is used.
QString SongView::lookupChart() const {
    // The unmarked chart: a chart that already carries markers would be marked twice.
    if (m_host && !m_host->songChart().isEmpty()) {
        return m_host->songChart();
    }
    const QString chart = m_host ? m_host->pageChart() : QString();
    return chart.isEmpty() ? song().chordProgression : chart;
}

SongView::Bar SongView::barAt(QPointF point, int startBar) const {
    // The touch geometry finds the squeeze from the height the chart is drawn in; the
    // view may be taller (room under a strip, or a pane taller than the chart).
    const double u = width() / model::ChartLayoutGrid::kDesignWidth;
    const double v = unitYForWidth(width());
    // With sizeY() at 500, v at 1.2 and u at 1.5 the chart is drawn 600 high, and 600 is passed on
    // even if the view is 900 high. When v is not below u, the view's own height is used.
    const double drawnHeight = v < u ? sizeY() * v : double(height());
    const auto tapped =
        model::tappedBarAtPoint(point, QSizeF(width(), drawnHeight), lookupChart(), startBar);
    // Bar numbers start at 1 for the callers, which read 0 as a point with no bar under it.
    if (!tapped) {
        return {};
    }
    return {tapped->barNumber, tapped->markedChordProgression};
}

void SongView::announceMarkedChart(const QString& chart) {
    Q_EMIT markedChartChanged(chart);
}

void SongView::announceClearDiagrams() {
    events::announceDiagramsCleared(m_center);
}

// Qt sends this event in place of the second press of a double click. Without passing it on, the
// second of two quick clicks would start neither a tap nor a hold.
void SongView::mouseDoubleClickEvent(QMouseEvent* event) {
    if (m_editor && event->button() == Qt::LeftButton) {
        editorPress(event);
        return;
    }
    mousePressEvent(event);
}

void SongView::mousePressEvent(QMouseEvent* event) {
    if (m_editor) {
        if (event->button() == Qt::RightButton) {
            showEditMenu(event->position());
        } else if (event->button() == Qt::LeftButton) {
            editorPress(event);
        }
        return;
    }
    // A right click counts as a hold only when the left button is up; with the left button down it
    // falls through to the second-finger case below.
    if (event->button() == Qt::RightButton && !(event->buttons() & Qt::LeftButton)) {
        rightClickHold(event->position());
        return;
    }
    if (event->button() != Qt::LeftButton) {
        // A second button while one is held is a second finger: no hold.
        m_touchBegan = false;
        stopHoldTimer();
        return;
    }
    // While handles are shown, a press on the chart only ends the selection. Dismissing sets
    // m_justDismissedSelectionButton, which the release then uses up, so the same click does not
    // also toggle the controls.
    if (m_selectionButton0) {
        dismissSelectionButtons();
        return;
    }
    m_startTouchPosition = event->position();
    m_lastTouchPosition = m_startTouchPosition;
    m_touchMoved = false;
    m_touchBegan = true;
    // The bar is found in the layout the user pressed on: clearing the strips here, and
    // the band stopping at the hold, lay the chart out again under a pointer held still.
    m_pressedBar = barAt(m_startTouchPosition, 0);
    startHoldTimer();
    announceClearDiagrams();
}

void SongView::rightClickHold(QPointF at) {
    // The desktop's form of a hold: the bar under the pointer is held at once, in place
    // of any selection shown.
    stopHoldTimer();
    if (m_selectionButton0) {
        dismissSelectionButtons();
    }
    // The dismissal above may have just set this flag. A right release doesn't consume it, so if
    // it stayed set the next left tap would be swallowed.
    m_justDismissedSelectionButton = false;
    m_startTouchPosition = at;
    m_lastTouchPosition = at;
    m_touchMoved = false;
    m_touchBegan = true;
    m_pressedBar = barAt(at, 0);  // before the band stops and the chart is laid out again
    touchDidHold();
}

void SongView::touchDidHold() {
    if (!m_touchBegan) {
        return;
    }
    if (m_editor) {
        editorHold();
        return;
    }
    if (!m_host || m_host->songTitle().isEmpty()) {
        return;
    }
    // Set before the checks that follow, so a press held this long is not taken for a tap at
    // release even if no bar gets selected.
    m_touchIsHolding = true;
    const QPointF location = m_lastTouchPosition;
    // The comparison is exact. Moves shorter than kMoveThreshold leave the hold timer running but
    // still update m_lastTouchPosition, so a drift of a single point ends here, before the band is
    // stopped.
    if (location != m_startTouchPosition) {
        m_touchBegan = false;  // the finger moved a little: the hold selects nothing
        return;
    }
    // The bar under the press, not under the pointer now: stopping the band takes the
    // room under a strip away and can scroll the chart.
    const Bar bar = m_pressedBar;
    Q_EMIT stopRequested();
    if (bar.number == 0) {
        // A chart the band cannot play has no bar to hold: the screen says why.
        Q_EMIT heldBarNotFound();
        return;
    }
    Q_EMIT pagingTakenAway();
    announceMarkedChart(bar.markedChart);
    announceClearDiagrams();
    // The range begins as one bar. Setting m_prevTouchedBar as well means a drag that is still
    // over this bar announces nothing new.
    m_loopStartBar = m_loopEndBar = m_prevTouchedBar = bar.number;
    prepareDiagramsForBar(bar.number);
    m_canvas.setSelectionMode(true);
}

// Needs a host, which touchDidHold() has checked. The host's measures are generated in the
// background only when the title differs from the one they were last made for; a further hold on
// the same song goes straight to the announcement.
void SongView::prepareDiagramsForBar(int bar) {
    const QString title = m_host->songTitle();
    const bool generate = title != m_titleForGeneratedBarArray;
    SongViewHost* host = m_host;
    auto alive = std::weak_ptr<bool>(m_alive);
    QPointer<SongView> self(this);
    foundation::runInBackground(
        [host, generate, alive] {
            // When there is nothing to generate, or the view is already gone, the || stops before
            // the host is called and the job counts as a success.
            return !generate || alive.expired() ||
                   host->generateSongMeasuresArrayForChordDiagrams();
        },
        [self, alive, generate, title, bar](bool ok) {
            if (alive.expired() || !self) {
                return;
            }
            if (!ok) {
                // Nothing shows for a chart the band cannot play; the screen says why.
                if (self->m_host && self->m_host->songTitle() == title) {
                    Q_EMIT self->diagramBarsFailed();
                }
                return;
            }
            if (generate) {
                self->m_titleForGeneratedBarArray = title;
            }
            self->m_scheduler.afterMs(kBarAnnouncementMs, self, [self, bar] {
                // A selection grown to several bars meanwhile announces nothing.
                if (self && self->m_loopStartBar == self->m_loopEndBar) {
                    // Bars count from 1 in this view and from 0 in the announcement: held bar 5 is
                    // announced as 4.
                    events::announceHeldBar(self->m_center, bar - 1);
                }
            });
        });
}

void SongView::mouseMoveEvent(QMouseEvent* event) {
    if (!(event->buttons() & Qt::LeftButton)) {
        return;
    }
    const QPointF location = event->position();
    if (m_editor) {
        editorMove(location);
        return;
    }
    m_lastTouchPosition = location;
    // The distance is measured from the press, not from the previous move, so slow small steps add
    // up. Once past the threshold the pending hold is cancelled, and only an existing selection
    // follows the pointer.
    if (distance(location, m_startTouchPosition) < kMoveThreshold) {
        return;
    }
    m_touchMoved = true;
    m_touchIsHolding = false;
    stopHoldTimer();
    if (selectionMode()) {
        evaluateTapPoint(location);
    }
}

// Moves the end of the range while the start stays where the hold began, so the end may come to
// lie before the start: holding bar 5 and dragging to bar 3 gives 5 and 3 until the release. The
// flag, shared with handleDragged(), keeps a slot that leads back here from starting a second
// evaluation.
void SongView::evaluateTapPoint(QPointF point) {
    if (m_evaluatingPoint) {
        return;
    }
    m_evaluatingPoint = true;
    const Bar bar = barAt(point, m_loopStartBar);
    if (bar.number != 0 && bar.number != m_prevTouchedBar) {
        m_prevTouchedBar = bar.number;
        m_loopEndBar = bar.number;
        announceMarkedChart(bar.markedChart);
        announceClearDiagrams();
    }
    m_evaluatingPoint = false;
}

void SongView::mouseReleaseEvent(QMouseEvent* event) {
    if (event->button() == Qt::RightButton && !m_editor && m_touchBegan) {
        // The end of a right click's hold: the held bar stays selected with its sign.
        if (m_host) {
            Q_EMIT pagingGivenBack();
        }
        m_touchBegan = false;
        m_touchIsHolding = false;
        m_prevTouchedBar = 0;
        return;
    }
    if (event->button() != Qt::LeftButton) {
        return;
    }
    if (m_host) {
        // Sent on left releases whether or not paging was taken away before, so a receiver can't
        // count the two signals as pairs.
        Q_EMIT pagingGivenBack();
    }
    if (m_editor) {
        editorRelease(event->position());
        return;
    }
    // Evaluated before the flags are cleared below. A press that moved past the threshold, became
    // a hold or was joined by a second button is not a tap.
    const bool tapped = m_touchBegan && !m_touchMoved && !m_touchIsHolding;
    m_touchBegan = false;
    stopHoldTimer();
    m_touchIsHolding = false;
    if (selectionMode()) {
        // A backward drag is put in order here, 5 and 3 becoming 3 and 5. The handle checks in
        // handleDragged() depend on the start not being after the end.
        if (m_loopStartBar > m_loopEndBar) {
            std::swap(m_loopStartBar, m_loopEndBar);
        }
        m_prevTouchedBar = 0;
        return;
    }
    if (!tapped && !m_justDismissedSelectionButton) {
        return;
    }
    if (m_justDismissedSelectionButton) {
        m_justDismissedSelectionButton = false;
    } else if (m_host) {
        Q_EMIT controlsToggleRequested();
    }
}

// The tag is what handleDragged() tells the handles apart by: 0 moves the start of the range, 1
// the end. The event filter takes over mouse moves and the left release once handlePressed() has
// marked a handle as down; the released signal still serves a press that ends another way, such as
// from the keyboard.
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

// Runs during a drawing pass. The first call of a pass puts the start handle on the bar's top left
// corner and the play button inside that bar; each call moves the end handle to the bottom right
// corner of its bar, so the last call decides where it stays. Existing buttons are reused between
// passes.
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
    const bool loop = m_loopStartBar != m_loopEndBar;
    m_playLoopSelectionButton->setIcon(requestIcon(loop));
    m_playLoopSelectionButton->setAccessibleName(foundation::tr(
        loop ? QStringLiteral("song.selection.loop") : QStringLiteral("song.selection.play")));
    if (!m_didPositionFirstSelectionButton) {
        // The button is at most 60 wide and takes the middle 80 percent of the height. For a bar
        // at x 100, y 200, 100 wide and 100 high it is 60 by 80 at (120, 210); for one 50 wide it
        // fills the width, and its icon is 50 square.
        const double width = bar.width < kButtonLimit ? std::trunc(bar.width) : kButtonLimit;
        const double height = 0.8 * bar.height;
        m_playLoopSelectionButton->setGeometry(static_cast<int>(bar.x + (bar.width - width) / 2),
                                               static_cast<int>(bar.y + 0.1 * bar.height),
                                               static_cast<int>(width), static_cast<int>(height));
        const int side = static_cast<int>(std::min(width, height));
        m_playLoopSelectionButton->setIconSize(QSize(side, side));
        m_didPositionFirstSelectionButton = true;
    }
    if (!m_selectionButton1) {
        m_selectionButton1 = makeHandle(1);
    }
    m_selectionButton1->setGeometry(static_cast<int>(bar.x + bar.width) - kHandleSize / 2,
                                    static_cast<int>(bar.y + bar.height) - kHandleSize / 2,
                                    kHandleSize, kHandleSize);
    // Handles reach 25 points into the bar and can overlap the play button. They have to lie on
    // top to get the press there.
    m_selectionButton0->raise();
    m_selectionButton1->raise();
}

bool SongView::eventFilter(QObject* watched, QEvent* event) {
    auto* handle = qobject_cast<QPushButton*>(watched);
    if (!handle || (handle != m_selectionButton0 && handle != m_selectionButton1) ||
        !m_selectionButtonDown) {
        return QWidget::eventFilter(watched, event);
    }
    // A pressed handle keeps the drag wherever the pointer goes until the release: a move
    // the button let through once the pointer left it would reach the chart, whose own
    // selection drag moves the range's end.
    if (event->type() == QEvent::MouseMove) {
        const auto* move = static_cast<QMouseEvent*>(event);
        if (move->buttons() & Qt::LeftButton) {
            // The event's position is relative to the handle, while barAt() expects view
            // coordinates.
            handleDragged(handle, handle->mapTo(this, move->position()));
        }
        return true;
    }
    // The release ends the drag here, wherever it comes: a button released outside
    // itself reports no release, and its click means nothing on a handle.
    if (event->type() == QEvent::MouseButtonRelease &&
        static_cast<QMouseEvent*>(event)->button() == Qt::LeftButton) {
        // The button never sees this release because the filter keeps it, so its pressed state has
        // to be cleared by hand.
        handle->setDown(false);
        handleReleased(handle);
        return true;
    }
    return QWidget::eventFilter(watched, event);
}

void SongView::handlePressed(QPushButton* /*handle*/) {
    if (m_host) {
        Q_EMIT pagingTakenAway();
    }
    // Turns on the drag handling in eventFilter() and also keeps dismissSelectionButtons() from
    // deleting the handle in use.
    m_selectionButtonDown = true;
}

void SongView::handleReleased(QPushButton* /*handle*/) {
    m_selectionButtonDown = false;
    if (m_host) {
        Q_EMIT pagingGivenBack();
    }
}

void SongView::handleDragged(QPushButton* handle, QPointF point) {
    if (m_evaluatingPoint) {
        return;
    }
    m_evaluatingPoint = true;
    const bool start = handle->property("tag").toInt() == 0;
    const Bar bar = barAt(point, m_loopStartBar);
    // The handles may meet but not cross. With bars 3 to 7 selected, the start can go as far as 7
    // and the end back to 3; a point further on, or one with no bar, leaves the range unchanged.
    if (bar.number == 0 || (start && bar.number > m_loopEndBar) ||
        (!start && bar.number < m_loopStartBar)) {
        m_evaluatingPoint = false;
        return;
    }
    QString marked = bar.markedChart;
    if (start) {
        m_loopStartBar = bar.number;
        // The first lookup was anchored at the old start. When the start moves, the end is the
        // fixed side, so the point is looked up again from there to get the markers of the new
        // range.
        marked = barAt(point, m_loopEndBar).markedChart;
    } else {
        m_loopEndBar = bar.number;
    }
    announceMarkedChart(marked);
    announceClearDiagrams();
    m_evaluatingPoint = false;
}

void SongView::playLoopSelectionButtonPressed() {
    announceClearDiagrams();
    // Forgetting the title makes the next hold generate the diagram measures again, even for the
    // same song.
    m_titleForGeneratedBarArray.clear();
    dismissSelectionButtons();
    m_isLooping = false;
    QPointer<SongView> self(this);
    if (m_loopStartBar == m_loopEndBar) {
        // The request is built before the delay, so a new selection made within those 300 ms
        // doesn't change what gets played. The host is checked again when the call fires.
        const PlayRequest bar = PlayRequest::fromBar(m_loopStartBar);
        m_scheduler.afterMs(kRequestDelayMs, this, [self, bar] {
            if (self && self->m_host) {
                Q_EMIT self->playRequested(bar);
            }
        });
        return;
    }
    m_isLooping = true;
    if (m_loopEndBar < m_loopStartBar) {
        std::swap(m_loopStartBar, m_loopEndBar);
    }
    const PlayRequest loop = PlayRequest::loop(m_loopStartBar, m_loopEndBar);
    m_scheduler.afterMs(kRequestDelayMs, this, [self, loop] {
        if (self && self->m_host) {
            Q_EMIT self->playRequested(loop);
            // Cleared a second time because a hold during the delay may have stored the title
            // again.
            self->m_titleForGeneratedBarArray.clear();
        }
    });
}

void SongView::dismissSelectionButtons() {
    // With a handle held down the buttons stay, since removing them would break the drag in
    // progress; the steps after this block run all the same.
    if (!m_selectionButtonDown) {
        if (selectionMode()) {
            m_justDismissedSelectionButton = true;
        }
        // deleteLater() is needed because this can run from the play button's own clicked signal.
        // With the pointers null, the next selection makes new buttons.
        for (QPointer<QPushButton>* button :
             {&m_selectionButton0, &m_selectionButton1, &m_playLoopSelectionButton}) {
            if (*button) {
                (*button)->hide();
                (*button)->deleteLater();
            }
            *button = nullptr;
        }
    }
    const QString chart = m_host ? m_host->songChart() : QString();
    // Announcing the host's unmarked chart takes the range markers away. Selection mode is
    // switched off only afterwards, as both this check and the one above still need to know
    // whether there was a selection.
    if (selectionMode() && !chart.isEmpty()) {
        announceMarkedChart(chart);
        announceClearDiagrams();
    }
    m_canvas.setSelectionMode(false);
}

}  // namespace ui::song
