#pragma once

#include <QByteArray>
#include <QString>
#include <QWidget>

#include <memory>
#include <optional>

#include "chart/chart_walk.h"
#include "model/song.h"

class QScrollArea;

namespace chart {
class ChordCodeStore;
}
namespace foundation {
class Defaults;
class NotificationCenter;
}  // namespace foundation
namespace ui::platform {
class Scheduler;
}

namespace ui::song {

class CountInView;
class SongView;
class SongViewHost;

// What every chart page of one song screen shares.
struct PageContext {
    foundation::Defaults& defaults;
    foundation::NotificationCenter& center;
    platform::Scheduler& scheduler;
    std::shared_ptr<chart::ChordCodeStore> codes;
    SongViewHost* host = nullptr;  // the song screen; not owned
};

// One chart page of the song screen: the chart view of one song at the pane's width in a
// vertical scroller, the chorus label the chart draws at the top of what shows of it, and
// the count-in panel over it.
// It follows the playback through displayBarMark, displayChorusMark and
// displayCountInMark, which the song screen hands it. A page without a song is blank.
class SongPageViewController : public QWidget {
    Q_OBJECT

public:
    // The count-in panel goes this long after the last count-in mark.
    static constexpr double kCountInRemovalDelay = 0.3;

    SongPageViewController(const PageContext& context, const model::Song& song, bool visible,
                           QWidget* parent = nullptr);
    ~SongPageViewController() override;

    // The page's song; empty (no title) on a blank page.
    const model::Song& song() const { return m_song; }
    // A page for another song (or a blank one), drawn at once.
    void setSong(const model::Song& song);
    // The key chosen for the song (its chart is drawn in it); none: its own.
    void setChosenKey(std::optional<int> key);
    // Semitones the chorus now playing stands above the chosen key (practice
    // transposition); the chart is drawn in that chorus's key. 0 once playback stops.
    int practiceKeyDifference() const { return m_practiceKeyDifference; }
    void setIsVisible(bool visible);

    SongView* songView() const { return m_view; }
    CountInView* countInView() const { return m_countIn; }
    QScrollArea* scrollArea() const { return m_scroll; }

    // Lays the chart out again for the song's height and the pane's width, and draws it.
    void redrawSongView();
    // Draws it again as it is laid out.
    void refreshSongView();

    // The playing bar: the chart with the bar marked, or the plain chart (playback
    // stopped). A chorus played in another key marks its own chart transposed by the
    // practice key difference; its mark lands on the same bar of the page's chart. Marks
    // of another chart (a song left behind) are ignored.
    void displayBarMark(const QString& markedChart, bool playing);
    // A chorus begins: its label, and the semitones it is played above the chosen key.
    void displayChorusMark(const QString& text, int practiceKeyDifference = 0);
    // A count-in beat: the panel shows it; the last one ("*...") takes the panel away
    // kCountInRemovalDelay later.
    void displayCountInMark(const QString& label, int beats);
    void removeCountInView();

    // The chart as a one-page PDF, 1280 points wide and as tall as the whole chart.
    QByteArray songAsPDF();

    // What the chord-diagram strips cover of the page at its top and its bottom, in
    // points: the chart shows in what they leave, and the playing row is kept there.
    void setCoveredBands(int top, int bottom);
    // A scroll by the user while the band plays holds the chart where it was put this
    // long, and until the band has moved on to another row.
    static constexpr qint64 kUserScrollHoldMs = 3000;

Q_SIGNALS:
    // The count-in began (the generation's overlay goes) and ended.
    void countInStarted();
    void countInEnded();

protected:
    void resizeEvent(QResizeEvent* event) override;

private:
    void fitChart();
    // While the band plays: turns the page when the playing row or the row after it is
    // out of sight (or under a strip).
    void followPlayingRow();
    std::optional<chart::MarkedRows> playingRows() const;
    void scrollChartTo(int value);
    void pinChorusLabel();
    void centreCountIn();
    void setPracticeKeyDifference(int semitones);
    // The chosen key moved by the practice key difference, for the chart view.
    void applyKey();

    PageContext m_context;
    model::Song m_song;  // as stored, unmarked
    std::optional<int> m_chosenKey;
    int m_practiceKeyDifference = 0;  // 0 to 11
    QScrollArea* m_scroll = nullptr;
    SongView* m_view = nullptr;
    CountInView* m_countIn = nullptr;
    quint64 m_countInRemoval = 0;
    int m_coverTop = 0;
    int m_coverBottom = 0;
    bool m_playing = false;    // the marks come from the band
    bool m_scrolling = false;  // the page scrolls itself
    // The user's last scroll while the band played: when, and the playing row then.
    struct UserScroll {
        qint64 atMs = 0;
        double rowY = 0;
    };
    std::optional<UserScroll> m_userScroll;
};

}  // namespace ui::song
