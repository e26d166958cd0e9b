#pragma once

#include "chart/editor_surface.h"
#include "chart/song_canvas.h"
#include "ui/song/play_request.h"
#include "ui/song/song_view_editor_host.h"
#include "ui/song/song_view_host.h"

#include <QImage>
#include <QPointF>
#include <QPointer>
#include <QRectF>
#include <QWidget>

#include <memory>
#include <optional>

class QMenu;
class QPushButton;

namespace foundation {
class Defaults;
class NotificationCenter;
}  // namespace foundation

namespace ui::platform {
class Scheduler;
}

namespace ui::song {

// The interactive chart: draws the song's chart (a chart::SongCanvas) in the chart
// colours, and turns the mouse into bar choices. Pressing and holding a bar for 0.4 s
// stops the player and selects it, dragging on extends the selection, the two handles
// adjust it, and the button on the first bar plays from it or loops the range. The view
// never draws the selection itself: it reports the marked chart (markedChartChanged),
// the page puts it into the view's song, and the drawing pass boxes the marked bars.
class SongView : public QWidget {
    Q_OBJECT

public:
    // The hold, the delayed requests, the cursor's blink and the edge scrolling are timed
    // on `scheduler`, which must outlive the view.
    SongView(foundation::Defaults& defaults, foundation::NotificationCenter& center,
             platform::Scheduler& scheduler, QWidget* parent = nullptr);
    ~SongView() override;

    // The chart drawn; its settings are read from the defaults at every paint.
    chart::SongCanvas& canvas() { return m_canvas; }
    const chart::SongCanvas& canvas() const { return m_canvas; }
    void setSong(const model::Song& song) { m_canvas.setSong(song); }
    const model::Song& song() const { return m_canvas.song(); }
    void setChosenKey(std::optional<int> key) { m_canvas.setChosenKey(key); }
    void setSizeY(float sizeY) { m_canvas.setSizeY(sizeY); }
    float sizeY() const { return m_canvas.sizeY(); }
    float unitYForWidth(double width) const { return m_canvas.unitYForWidth(width); }
    void setHeightLimit(std::optional<double> designUnits) { m_canvas.setHeightLimit(designUnits); }
    // The playback marker's box (the playing row) in the last drawing pass; none when the
    // chart had no marker.
    const std::optional<QRectF>& markerBox() const { return m_markerBox; }
    void setChordCodeStore(std::shared_ptr<chart::ChordCodeStore> store) {
        m_canvas.setChordCodeStore(std::move(store));
    }
    const std::shared_ptr<chart::ChordCodeStore>& chordCodeStore() const {
        return m_canvas.chordCodeStore();
    }
    const chart::ChartSettings& settings() const { return m_canvas.settings(); }
    void setPrinting(bool on) { m_canvas.setPrinting(on); }
    bool isPrinting() const { return m_canvas.isPrinting(); }
    bool editMode() const { return m_canvas.editMode(); }
    bool whiteFont() const { return m_canvas.whiteFont(); }
    bool selectionMode() const { return m_canvas.selectionMode(); }
    int chordFont() const { return m_canvas.chordFont(); }
    bool isUsingChordDiagramFont() const { return m_canvas.isUsingChordDiagramFont(); }
    int totalTransposition() const { return m_canvas.totalTransposition(); }

    // The screen and page; not owned, may be null.
    void setHost(SongViewHost* host) { m_host = host; }
    void setIsVisible(bool on) { m_isVisible = on; }
    bool isVisibleOnScreen() const { return m_isVisible; }

    int loopStartBar() const { return m_loopStartBar; }
    int loopEndBar() const { return m_loopEndBar; }
    bool isLooping() const { return m_isLooping; }
    // None forces a new chord-diagram bar list at the next hold.
    void setTitleForGeneratedBarArray(const QString& title) { m_titleForGeneratedBarArray = title; }
    const QString& titleForGeneratedBarArray() const { return m_titleForGeneratedBarArray; }
    const gfx::Color& backgroundCustomColor() const { return m_backgroundCustomColor; }

    // The play/loop button: plays from the one selected bar or loops the range, 0.3 s
    // after the press. Also the screen's play button while a selection is shown.
    void playLoopSelectionButtonPressed();
    // Drops the selection, its handles and its button, and announces the unmarked chart.
    void dismissSelectionButtons();

    // The drawing pass into a QImage of the view's size (a snapshot).
    QImage rasterizedImage();

    // Makes the view the chart editor's surface: a white page with the cursor, the cell
    // selection (double click, or hold and drag) and the edit menu (also on a right click).
    void enterEditMode(SongViewEditorHost& editor, chart::EditorPasteboard& pasteboard);
    chart::EditorSurface* editorSurface() const { return m_editor.get(); }
    // Places the cursor on its cell and scrolls it into the editor's view.
    void updateCursorPosition();
    // The editor's scroll view moved: a pending hold no longer belongs to the press.
    void editableSongViewDidScroll();
    // The selection drag is scrolling the editor at one of its edges.
    bool isScrolling() const { return m_autoScrollCall != 0; }
    QWidget* editingCursor() const { return m_editingCursor; }
    QMenu* editMenu() const;

    QPushButton* startHandle() const;
    QPushButton* endHandle() const;
    QPushButton* playLoopButton() const;

Q_SIGNALS:
    // The loop selection changed: the page's chart with the selected bars marked, or the
    // song's own chart when the selection went away.
    void markedChartChanged(const QString& chart);
    // What the view asks of the song screen that shows it (a view without a screen, a
    // preview or a test, asks nobody).
    // The key practice step is on or off as the chart is drawn.
    void practiceModeSeen(bool on);
    // The playing bar is high on the chart (the strips go to the bottom) or low.
    void chordsSideChosen(bool atBottom);
    // A hold on the chart: the band stops first.
    void stopRequested();
    // A hold found no bar (the band cannot play the chart), or the held bar's bar list
    // could not be made: the screen says why.
    void heldBarNotFound();
    void diagramBarsFailed();
    // Paging by dragging the chart goes while a selection is made, and comes back.
    void pagingTakenAway();
    void pagingGivenBack();
    // The selection's button: play from the held bar, or loop the selected bars.
    void playRequested(const ui::song::PlayRequest& request);
    // A tap on the chart: the controls hide, or show again.
    void controlsToggleRequested();

protected:
    void paintEvent(QPaintEvent* event) override;
    void mousePressEvent(QMouseEvent* event) override;
    void mouseMoveEvent(QMouseEvent* event) override;
    void mouseReleaseEvent(QMouseEvent* event) override;
    void mouseDoubleClickEvent(QMouseEvent* event) override;
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    // The drawing pass with the view's hooks: the editor's selection, the playback
    // marker's place and the selection handles.
    class Canvas final : public chart::SongCanvas {
    public:
        explicit Canvas(SongView& view) : m_view(view) {}

    protected:
        bool shouldDrawEditorSelection() const override;
        QList<int> editorSpaceYarray() const override;
        void willDrawPositionMarker(const gfx::Rect& marker, const gfx::Rect& drawn) override;
        void addSelectionCircles(const gfx::Rect& bar) override;

    private:
        SongView& m_view;
    };

    bool shouldDrawEditorSelection() const;
    QList<int> editorSpaceYarray() const;
    void willDrawPositionMarker(const gfx::Rect& marker, const gfx::Rect& drawn);
    void addSelectionCircles(const gfx::Rect& bar);
    struct Bar {
        int number = 0;
        QString markedChart;
    };
    void initColors();
    void prepareColorsForPass();
    Bar barAt(QPointF point, int startBar) const;
    QString lookupChart() const;
    void announceMarkedChart(const QString& chart);
    void announceClearDiagrams();
    void touchDidHold();
    void prepareDiagramsForBar(int bar);
    void evaluateTapPoint(QPointF point);
    QPushButton* makeHandle(int tag);
    void handlePressed(QPushButton* handle);
    void handleReleased(QPushButton* handle);
    void handleDragged(QPushButton* handle, QPointF point);
    double editorScale() const;
    void setCursorShown(bool shown);
    int cellUnder(QPointF point) const;
    void paintEditor(QPainter& painter);
    void startMarking(QPointF point);
    void editorPress(QMouseEvent* event);
    void editorHold();
    void editorMove(QPointF location);
    void editorRelease(QPointF location);
    void moveCursorToPoint(QPointF point);
    void removeEditorSelection();
    void showEditMenu(QPointF at);
    void autoScroll(QPointF location);
    void scrollStep();
    void startHoldTimer();
    // A right click at `at` (outside the editor): what a hold there does.
    void rightClickHold(QPointF at);
    void stopHoldTimer();
    void blinkCursor();
    void stopAutoScroll();

    foundation::Defaults& m_defaults;
    foundation::NotificationCenter& m_center;
    platform::Scheduler& m_scheduler;
    Canvas m_canvas{*this};
    SongViewHost* m_host = nullptr;  // not owned
    bool m_isVisible = false;
    std::optional<QRectF> m_markerBox;
    QString m_titleForGeneratedBarArray;
    int m_loopStartBar = 0;
    int m_loopEndBar = 0;
    int m_prevTouchedBar = 0;
    bool m_isLooping = false;
    // Points a touch moves before it is a drag.
    static constexpr double kMoveThreshold = 10;
    QPointF m_startTouchPosition;
    Bar m_pressedBar;  // the bar under the press, in the layout then shown
    QPointF m_lastTouchPosition;
    bool m_touchBegan = false;
    bool m_touchIsHolding = false;
    bool m_touchMoved = false;
    quint64 m_holdCall = 0;  // the pending 0.4 s hold on the scheduler, 0: none
    QPointer<QPushButton> m_selectionButton0;
    QPointer<QPushButton> m_selectionButton1;
    QPointer<QPushButton> m_playLoopSelectionButton;
    bool m_selectionButtonDown = false;
    bool m_justDismissedSelectionButton = false;
    bool m_didPositionFirstSelectionButton = false;
    bool m_evaluatingPoint = false;
    gfx::Color m_backgroundCustomColor = gfx::Color::rgba(1, 1, 1, 1);
    SongViewEditorHost* m_editorHost = nullptr;  // the chart editor, not owned
    std::unique_ptr<chart::EditorSurface> m_editor;
    QPointer<QWidget> m_editingCursor;
    QPointer<QMenu> m_editMenu;
    quint64 m_blinkCall = 0;       // the cursor's next blink
    quint64 m_autoScrollCall = 0;  // the next edge-scroll step, 0: not scrolling
    int m_autoScrollPoints = 0;    // per step: 2 down, -2 up
    bool m_cursorIsVisible = true;
    bool m_cursorShown = true;
    QImage m_tempBitmap;  // the chart as it was when the selection gesture began
    // Guards the delayed and background work against a view destroyed meanwhile.
    std::shared_ptr<bool> m_alive = std::make_shared<bool>(true);
};

}  // namespace ui::song
