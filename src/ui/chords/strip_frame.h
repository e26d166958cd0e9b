#pragma once

#include "model/measure.h"
#include "ui/chords/strip_host.h"
#include "ui/events/app_events.h"

#include <QList>
#include <QObject>
#include <QPointer>
#include <QRect>
#include <QScrollArea>

#include <optional>

namespace ui::platform {
class Animator;
}

namespace ui::chords {

class ChordViewBase;
class PageIndicator;

// Where the pages of one strip diagram lie in a detail layer.
struct DetailRowLayout {
    QRect paging;          // the paging view, in the layer's content
    QSize content;         // the paging view's content
    double pageWidth = 0;  // how far one page turn scrolls
    QPointF controlCentre;
    QList<QRect> pages;  // each page diagram, in the paging view's content
};

// The whole detail layer for the song screen's current size.
struct DetailLayout {
    QRect layer;    // in the song screen's view
    QSize content;  // the layer's content; taller than the layer when the rows do not fit
    // The distance from row to row: when the rows do not fit, the layer scrolls the
    // tapped diagram's row into sight.
    double rowPitch = 0;
    QList<DetailRowLayout> rows;
};

// Keeps every row's page dots clear of the song screen's visible controls: a layer that
// fits in the view lifts its rows (pages and dots together), never above its top; what
// is still missing makes the layer's content taller, so the last rows scroll clear.
void liftPageDotsClearOfControls(DetailLayout& layout, const StripScreen& screen);

// The frame the three live strips share: guitar and ukulele, piano and chord scales.
// It owns the strip's diagrams (one per chord change of the shown bar, in the song
// screen's view), lays them out, fades them out and in (0.2 s on the animator's clock),
// and runs the detail layer: a dark layer over the chart with one paging row per
// diagram; the page turned to becomes the diagram's choice. What differs (the diagram
// view, its lookup, sizes and frames, the layer's geometry, the choice and its store)
// each member supplies through the hooks below. The host, the bridge and the animator
// must outlive the strip. Main thread only.
class StripFrame : public QObject {
    Q_OBJECT
public:
    ~StripFrame() override;

    bool drawAtBottom() const { return m_drawAtBottom; }
    // Re-lays the strip out when the side changes.
    void setDrawAtBottom(bool atBottom);
    // The shown bar came from playback (not from a bar held on the chart).
    bool playerIsActive() const { return m_playerIsActive; }
    bool chordsAreHidden() const { return m_chordsAreHidden; }
    bool isShowingDetails() const { return m_isShowingDetails; }
    // Index of the diagram that opened the layer; -1 when none.
    int indexOfSelectedView() const { return m_indexOfSelectedView; }
    // The bar list of the whole played song, as last announced (and, for the chord
    // scales, transposed for the instrument).
    const QList<model::Measure>& wholeSongBarsArray() const { return m_wholeSongBars; }
    // Forgets the bar list: no bar shows until the next one is announced.
    virtual void clearAllData();

    // The frame of strip diagram `index` of `count` of size `size` on a screen
    // `screenWidth` wide.
    QRect frameForChordSize(double size, double screenWidth, int index, int count) const;
    // A held bar of the chart's outro mapped onto the outro at the end of the whole song.
    qint64 adjustBarNumberToOutroDuringStaticSelection(qint64 bar) const;

    // What the strip's diagrams cover of the host's view (empty while none shows, or the
    // strip is faded out).
    QRect coveredRect() const;

    // Lays the strip out again for the song screen's size, or the layer when it is open.
    void refreshChordViews();
    // Removes every diagram and any layer.
    void removeChordViews();
    void close();
    // Fade every diagram out (in) over 0.2 s; showChords re-lays out first.
    void hideChords();
    void showChords();

    // A tap on a strip diagram: pauses a playing bar and opens the detail layer.
    void chordSelectedFromChordView(ChordViewBase& view);
    // Closes the layer (the member's own closing steps follow).
    void removeChordDetails();
    // A tap on the layer: closes it and resumes what opening it paused.
    void removeChordDetailsAndTogglePlayback();
    // Paging view `tag` (its row) moved: turns that row's page.
    void scrollViewDidScroll(int tag);
    // A paging key while the layer shows: the row of the diagram that opened it turns one
    // page back (-1) or on (+1), as a swipe on it does. False while no layer shows.
    bool turnDetailPage(int direction);

    QScrollArea* detailLayer() const { return m_layer.data(); }
    QList<PageIndicator*> detailPageControlsArray() const;
    QList<QScrollArea*> detailScrollViewsArray() const;
    // The page diagrams of row `row`, in page order.
    QList<ChordViewBase*> detailPages(int row) const;

Q_SIGNALS:
    // A tap paused (or the layer's close resumes) the playing bar.
    void playbackToggleRequested();
    // A page turned in the layer: the song's diagram choice for that chord (store type,
    // value, chord text, song title) is to be stored.
    void choiceMade(const QString& type, int value, const QString& chord, const QString& title);
    // The stored diagram choices changed: the chart forgets its diagram codes and draws
    // them again.
    void chartDiagramsChanged();
    // A message over the song screen with one button that only closes it.
    void alertRequested(const QString& title, const QString& message, const QString& button);
    // The diagrams were made, moved, faded or taken away: coveredRect may have changed.
    void coverChanged();

protected:
    StripFrame(StripHost& host, events::AppEvents& events, platform::Animator& animator);

    StripScreen currentScreen() const;
    void setWholeSongBars(const QList<model::Measure>& bars) { m_wholeSongBars = bars; }
    // The bar of the whole song a notification asks for: none when out of range.
    std::optional<qint64> announcedBar(const events::BarChange& change) const;
    void setPlayerIsActive(bool active) { m_playerIsActive = active; }
    // Takes a new strip diagram (already a child of the host's view): faded out when the
    // strip is, taps open the layer.
    void adoptStripView(ChordViewBase* view);
    QList<ChordViewBase*> stripViews() const;
    template <class View>
    QList<View*> stripViewsAs() const {
        QList<View*> out;
        for (ChordViewBase* view : stripViews())
            out.append(static_cast<View*>(view));
        return out;
    }

    // The member's own parts.
    virtual double stripDiagramSize(const StripScreen& screen, int count) const = 0;
    virtual QRect stripDiagramFrame(const StripScreen& screen, double size, int index,
                                    int count) const = 0;
    // The layer's geometry for rows of `pages` pages each; `strip` the strip diagrams'
    // frames (the guitar member lays its pages over them).
    virtual DetailLayout detailLayout(const StripScreen& screen, const QList<QRect>& strip,
                                      const QList<int>& pages) const = 0;
    // The page count and current page of strip diagram `row`; the member keeps the row's
    // choices for detailPage and detailPageTurned.
    struct RowPages {
        int count = 1;
        int current = 0;
    };
    virtual RowPages detailRow(int row) = 0;
    virtual ChordViewBase* makeDetailPage(int row, int page, QWidget* parent) = 0;
    // Row `row` now shows page `page` (another than before).
    virtual void detailPageTurned(int row, int page) = 0;
    // After the layer went and the strip shows again.
    virtual void detailLayerClosed() {}
    // The member's detail state is to be forgotten.
    virtual void detailLayerDropped() {}

    StripHost& m_host;
    events::AppEvents& m_events;
    platform::Animator& m_animator;

private:
    void layoutStrip(const StripScreen& screen);
    void layoutDetailLayer();
    void dropDetailLayer();
    // The width of one page of the layer's row `row` at the screen's size now.
    double detailPageWidth(int row) const;
    void fadeStrip(double opacity);

    bool m_drawAtBottom = true;
    bool m_playerIsActive = false;
    bool m_chordsAreHidden = false;
    bool m_isShowingDetails = false;
    int m_indexOfSelectedView = -1;
    QList<model::Measure> m_wholeSongBars;
    // The diagrams live in the host's view, which may delete them first.
    QList<QPointer<ChordViewBase>> m_views;
    QPointer<QScrollArea> m_layer;
    QList<QPointer<PageIndicator>> m_controls;
    QList<QPointer<QScrollArea>> m_rows;
};

}  // namespace ui::chords
