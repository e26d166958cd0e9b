#include "ui/song/song_page_view_controller.h"

#include <QBuffer>
#include <QEvent>
#include <QList>
#include <QPageSize>
#include <QPainter>
#include <QPdfWriter>
#include <QScrollArea>
#include <QScrollBar>
#include <QStyle>

#include <algorithm>
#include <cmath>

#include "chart/chart_settings.h"
#include "chart/chart_walk.h"
#include "chart/song_canvas.h"
#include "gfx/painter_canvas.h"
#include "model/chart_geometry.h"
#include "ui/kit/style_kit_ios.h"
#include "ui/kit/widget_colors.h"
#include "ui/platform/progress_overlay.h"
#include "ui/platform/scheduler.h"
#include "ui/song/count_in_view.h"
#include "ui/song/played_bar_mark.h"
#include "ui/song/song_view.h"

namespace ui::song {
namespace {

// The key value of number notation: a chart in numbers reads the same in every key.
constexpr int kNumberNotation = 12;
// Design units under the chart's last row, and the least height of a chart.
constexpr double kChartBottomMargin = 10;
constexpr double kLeastChartHeight = 60;
// What of a row shows with it: the chord names and marks over its bar lines' top, and
// its chords and diagrams under it (the playback marker's own extent).
constexpr double kAboveRow = 16;
constexpr double kBelowRow = 43;

// The widest a chart that scrolls is laid out where this much of the pane's height shows:
// at its least squeeze the playing row, with what shows with it, and the next row's top
// then fit together, the first row with the header over it. A wider chart in a wide,
// short window would show less than two rows at a time, or cut the title off the first.
// Never narrower than a point per design unit.
int widestFollowedChart(int shownHeight) {
    const double followed = std::max(kAboveRow, model::ChartLayoutGrid::kFirstRowTop) +
                            model::ChartLayoutGrid::kRowPitch + kBelowRow;
    const double widest = std::floor(shownHeight * model::ChartLayoutGrid::kDesignWidth /
                                     (followed * chart::SongCanvas::kLeastSqueeze));
    return int(std::max(widest, model::ChartLayoutGrid::kDesignWidth));
}

}  // namespace

SongPageViewController::SongPageViewController(const PageContext& context, const model::Song& song,
                                               bool visible, QWidget* parent)
    : QWidget(parent), m_context(context), m_song(song) {
    m_view = new SongView(context.defaults, context.center, context.scheduler);
    m_view->setHost(context.host);
    m_view->setIsVisible(visible);
    m_view->setChordCodeStore(context.codes);
    m_view->setSong(song);
    m_view->setSizeY(static_cast<float>(song.visualHeight()));

    m_scroll = new QScrollArea(this);
    m_scroll->setWidget(m_view);
    m_scroll->setWidgetResizable(false);
    m_scroll->setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    m_scroll->setVerticalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    m_scroll->setFrameShape(QFrame::NoFrame);
    m_scroll->setAlignment(Qt::AlignHCenter | Qt::AlignTop);  // a chart held narrower
    // Below a short chart: the screen's dark background, not the platform's grey.
    QPalette around = m_scroll->palette();
    around.setColor(QPalette::Window, kit::toQColor(kit::StyleKitIOS::backgroundDarkColor()));
    m_scroll->setPalette(around);
    m_scroll->viewport()->setAutoFillBackground(true);
    m_scroll->viewport()->setPalette(around);
    connect(m_scroll->verticalScrollBar(), &QScrollBar::valueChanged, this, [this] {
        centreCountIn();
        pinChorusLabel();
    });
    // A wheel turn, a drag of the bar, a key: the user's own scroll (not the page's, nor a
    // range that shrank under the value).
    connect(m_scroll->verticalScrollBar(), &QScrollBar::actionTriggered, this, [this] {
        if (!m_playing || m_scrolling) {
            return;
        }
        const std::optional<chart::MarkedRows> rows = playingRows();
        m_userScroll = UserScroll{m_context.scheduler.clock().nowMs(), rows ? rows->rowY : 0};
    });

    m_countIn = new CountInView(this);
}

SongPageViewController::~SongPageViewController() {
    m_context.scheduler.cancel(m_countInRemoval);
}

void SongPageViewController::setSong(const model::Song& song) {
    m_song = song;
    m_view->setSong(song);
    m_view->canvas().setChorusText(QString());
    m_practiceKeyDifference = 0;
    m_playing = false;
    m_userScroll.reset();
    applyKey();
    redrawSongView();
    scrollChartTo(0);
}

void SongPageViewController::setChosenKey(std::optional<int> key) {
    m_chosenKey = key;
    applyKey();
}

void SongPageViewController::setPracticeKeyDifference(int semitones) {
    const int normalized = ((semitones % 12) + 12) % 12;
    if (normalized == m_practiceKeyDifference) {
        return;
    }
    m_practiceKeyDifference = normalized;
    applyKey();
}

void SongPageViewController::applyKey() {
    const int own = m_song.integerValueOfKeySignature();
    const bool chosenNumbers = m_chosenKey && *m_chosenKey == kNumberNotation;
    if (m_practiceKeyDifference == 0 || own == kNumberNotation || chosenNumbers) {
        m_view->setChosenKey(m_chosenKey);
        return;
    }
    const int from = m_chosenKey ? *m_chosenKey : own;
    m_view->setChosenKey((from + m_practiceKeyDifference) % 12);
}

void SongPageViewController::setIsVisible(bool visible) {
    m_view->setIsVisible(visible);
}

void SongPageViewController::redrawSongView() {
    m_view->setPrinting(false);
    m_view->setSizeY(static_cast<float>(m_song.visualHeight()));
    refreshSongView();
}

void SongPageViewController::refreshSongView() {
    fitChart();
    m_view->update();
}

void SongPageViewController::resizeEvent(QResizeEvent* event) {
    QWidget::resizeEvent(event);
    m_scroll->setGeometry(rect());
    fitChart();
    centreCountIn();
    followPlayingRow();
}

// The chart is laid out for the pane's width and squeezed to the pane's height, as far
// as its glyphs stay readable; a chart still taller scrolls. The choice is made once for
// the page's size and what the strips cover of it, never from the chart's own width: the scroll bar
// is on exactly when the chart is taller than the pane, and the chart is then laid out beside it (a
// bar that came and went with the chart's width would lay the chart out again, and again). A chart
// that scrolls is never wider than two of its rows can follow in what shows of the pane.
void SongPageViewController::fitChart() {
    const QSize pane = m_scroll->size();
    const auto chartHeight = [&](int width) {
        const double unit = width / model::ChartLayoutGrid::kDesignWidth;
        m_view->setHeightLimit(pane.height() / unit - kChartBottomMargin);
        return std::max(m_view->sizeY() * m_view->unitYForWidth(width) + kChartBottomMargin * unit,
                        kLeastChartHeight * unit);
    };
    int width = std::max(1, pane.width());
    double height = chartHeight(width);
    bool scrolls = std::ceil(height) > pane.height();
    // While the band plays, what the diagram strips leave of the pane.
    const int widest =
        widestFollowedChart(pane.height() - (m_playing ? m_coverTop + m_coverBottom : 0));
    if (scrolls && width > widest) {
        // Narrower, in the pane's middle; it may then fit whole.
        width = widest;
        height = chartHeight(width);
        scrolls = std::ceil(height) > pane.height();
    }
    if (scrolls) {
        const int bar = m_scroll->style()->pixelMetric(QStyle::PM_ScrollBarExtent, nullptr,
                                                       m_scroll->verticalScrollBar());
        width = std::max(1, std::min(pane.width() - bar, widest));
        height = chartHeight(width);
    }
    m_scroll->setVerticalScrollBarPolicy(scrolls ? Qt::ScrollBarAlwaysOn : Qt::ScrollBarAlwaysOff);
    // Under a strip at the bottom the chart's last rows can still be scrolled into sight.
    const int shown = int(std::ceil(height)) + (m_playing ? m_coverBottom : 0);
    m_view->setFixedSize(width, std::max(pane.height(), shown));
}

void SongPageViewController::setCoveredBands(int top, int bottom) {
    top = std::max(0, top);
    bottom = std::max(0, bottom);
    if (top == m_coverTop && bottom == m_coverBottom) {
        return;
    }
    m_coverTop = top;
    m_coverBottom = bottom;
    fitChart();
    followPlayingRow();
    pinChorusLabel();
}

// Which chorus is playing stays in sight wherever the chart scrolls: the label stands at
// the top of what shows of the chart, under a strip at the top.
void SongPageViewController::pinChorusLabel() {
    chart::SongCanvas& canvas = m_view->canvas();
    const double top = m_scroll->verticalScrollBar()->value() + m_coverTop;
    if (canvas.chorusLabelTop() == top) {
        return;
    }
    canvas.setChorusLabelTop(top);
    if (!canvas.chorusText().isEmpty()) {
        m_view->update();  // the scroll moved the label away with the chart's pixels
    }
}

void SongPageViewController::scrollChartTo(int value) {
    m_scrolling = true;
    m_scroll->verticalScrollBar()->setValue(value);
    m_scrolling = false;
}

// A page at a time, at once, as a musician turns pages: a chart that moves under the eye
// is hard to read while playing. When the playing row or the row after it is not in
// sight, the playing row goes to the top of what shows, so the rows ahead stay still
// until they are played; a row near the chart's top shows the chart from its top.
// The marked row of the chart as the view draws it, in the view's points.
std::optional<chart::MarkedRows> SongPageViewController::playingRows() const {
    const int width = std::max(1, m_view->width());
    return chart::markedRows(
        m_view->song().chordProgression,
        {0, 0, float(width / model::ChartLayoutGrid::kDesignWidth), m_view->unitYForWidth(width)});
}

void SongPageViewController::followPlayingRow() {
    if (!m_playing) {
        return;
    }
    const double v = m_view->unitYForWidth(std::max(1, m_view->width()));
    const std::optional<chart::MarkedRows> rows = playingRows();
    if (!rows) {
        return;
    }
    if (m_userScroll) {
        const bool held =
            m_context.scheduler.clock().nowMs() - m_userScroll->atMs < kUserScrollHoldMs;
        if (held || rows->rowY == m_userScroll->rowY) {
            return;
        }
        m_userScroll.reset();
    }
    const double top = rows->rowY - kAboveRow * v;
    const double bottom = rows->nextRowY.value_or(rows->rowY) + kBelowRow * v;
    QScrollBar* bar = m_scroll->verticalScrollBar();
    const int height = m_scroll->viewport()->height();
    const int value = bar->value();
    // Rows that show from the chart's top show it from there, with its title, even where
    // they are in sight already (a chart a little taller than its pane that turned at its
    // last row comes back at the next chorus).
    const bool fromTop = bottom <= height - m_coverBottom && top >= m_coverTop;
    const bool inSight = top >= value + m_coverTop && bottom <= value + height - m_coverBottom;
    if (inSight && (value == 0 || !fromTop)) {
        return;
    }
    const int target = fromTop ? 0 : int(std::floor(top)) - m_coverTop;
    scrollChartTo(std::clamp(target, 0, std::max(0, m_view->height() - height)));
}

// In the middle of the visible part of the chart.
void SongPageViewController::centreCountIn() {
    const QRect visible = m_scroll->geometry();
    m_countIn->move(visible.center() - QPoint(m_countIn->width() / 2, m_countIn->height() / 2));
}

void SongPageViewController::displayBarMark(const QString& markedChart, bool playing) {
    // The bar that opens a chorus or a loop pass comes with the generator's chorus sign
    // in front; it is no part of the chart.
    const QString marked = markedChart.startsWith(u'+') ? markedChart.mid(1) : markedChart;
    if (m_song.title.isEmpty()) {
        return;
    }
    const std::optional<QString> own =
        markOnOwnChart(marked, m_song, playing ? m_practiceKeyDifference : 0);
    if (!own) {
        return;
    }
    if (!playing) {
        m_view->canvas().setChorusText(QString());
        setPracticeKeyDifference(0);
        m_userScroll.reset();
    }
    const bool wasPlaying = m_playing;
    m_playing = playing;
    model::Song shown = m_view->song();
    shown.chordProgression = *own;
    m_view->setSong(shown);
    if (playing != wasPlaying) {
        fitChart();  // the room under a strip comes and goes with the band
    }
    if (wasPlaying && !playing && !m_view->isHolding() && !m_view->selectionMode()) {
        // Stopped: the chart shows from its top again, where the band starts next; left
        // turned, laid out again without the room under a strip, it showed a row cut.
        // A bar held (which stops the band) keeps the chart where the user holds it.
        scrollChartTo(0);
    }
    followPlayingRow();
    m_view->update();
}

void SongPageViewController::displayChorusMark(const QString& text, int practiceKeyDifference) {
    m_view->canvas().setChorusText(text);
    setPracticeKeyDifference(practiceKeyDifference);
    followPlayingRow();
    m_view->update();
}

void SongPageViewController::displayCountInMark(const QString& label, int beats) {
    QString shown = label;
    if (shown.startsWith(u'*')) {
        shown.remove(0, 1);
        m_context.scheduler.cancel(m_countInRemoval);
        m_countInRemoval =
            m_context.scheduler.after(kCountInRemovalDelay, this, [this] { removeCountInView(); });
    }
    Q_EMIT countInStarted();
    if (shown.isEmpty()) {
        return;
    }
    m_countIn->setCount(shown, beats);
    centreCountIn();
    // A status said meanwhile (a turn refused) stands beside the dots, not over them.
    platform::ProgressOverlay::of(this).keepClearOf(*m_countIn);
    m_countIn->show();
    m_countIn->raise();
}

void SongPageViewController::removeCountInView() {
    m_countIn->clear();
    m_countIn->hide();
    Q_EMIT countInEnded();
}

QByteArray SongPageViewController::songAsPDF() {
    const double sizeY = m_song.visualHeight();
    const QSizeF points(1280, 4 * sizeY);
    QByteArray data;
    QBuffer buffer(&data);
    buffer.open(QIODevice::WriteOnly);
    {
        QPdfWriter writer(&buffer);
        writer.setResolution(72);
        writer.setPageMargins(QMarginsF(0, 0, 0, 0));
        writer.setPageSize(QPageSize(points, QPageSize::Point, QString(), QPageSize::ExactMatch));
        QPainter painter(&writer);
        m_view->setPrinting(true);
        model::Song plain = m_view->song();
        plain.chordProgression = m_song.chordProgression;
        m_view->setSong(plain);
        m_view->canvas().setSettings(chart::ChartSettings::fromDefaults(m_context.defaults));
        gfx::PainterCanvas canvas(painter);
        m_view->canvas().draw(canvas, {0, 0, points.width(), points.height()});
        m_view->setPrinting(false);
    }
    redrawSongView();
    return data;
}

}  // namespace ui::song
