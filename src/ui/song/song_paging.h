#pragma once

#include <QObject>
#include <QPoint>

namespace ui::song {

class SongPageViewController;
class SongViewController;

// Why a page turn is refused. Playing: the band sounds; Paused: it is paused, which
// refuses a command's turn only.
enum class PagingRefusal {
    None,
    Generating,
    Playing,
    Paused,
    Blank,
    SelectingBars,
    TakenAway,
    Sliding
};

// How a turn was asked for: a swipe (a drag, a trackpad swipe, a paging key) or a
// command (a pedal, a menu).
enum class TurnKind { Swipe, Command };

// What a turn depends on.
struct PagingState {
    bool generating = false;
    bool playing = false;  // sounding or paused
    bool paused = false;
    bool blank = false;
    bool selectingBars = false;
    bool takenAway = false;  // the tray took paging away
    bool sliding = false;
};

// The one decision every turn asks: a swipe may turn the page while the player is paused
// (the turn stops it), a command may not; the tray takes only the swipes away.
PagingRefusal pagingRefusal(const PagingState& state, TurnKind kind);

// The song screen's page turns: the gestures on the chart that start one (a horizontal
// drag, a trackpad swipe) and the short horizontal slide from the shown page to the
// neighbour's, on the screen's animator.
class SongPaging : public QObject {
    Q_OBJECT

public:
    static constexpr qint64 kSlideMs = 250;
    // How far a drag must go sideways, and how much more than it goes up or down.
    static constexpr int kDragDistancePx = 60;
    // The horizontal scroll of a trackpad swipe that turns the page.
    static constexpr int kSwipeDistancePx = 120;

    explicit SongPaging(SongViewController& screen);
    ~SongPaging() override;

    PagingState state() const;
    // A swipe's turn towards the next (+1) or the previous (-1) song. True when the
    // page turned.
    bool swipe(int direction);
    // A command's turn (the pedals, the menus); see SongViewController::nextSong.
    bool command(int direction);

    void takeAway() { m_takenAway = true; }
    void giveBack() { m_takenAway = false; }
    bool isTakenAway() const { return m_takenAway; }
    bool isSliding() const { return m_slide != 0; }

    // The page whose chart the gestures are read on.
    void watch(SongPageViewController& page);

Q_SIGNALS:
    // A turn was refused, why, and how it was asked for (the tests and the screen's
    // feedback).
    void refused(ui::song::PagingRefusal why, ui::song::TurnKind kind);
    // The slide to a new page ended.
    void turned();

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    // Slides `next` in from the side of `direction` over the shown page, then makes it
    // the shown one and runs `done`.
    void slideTo(SongPageViewController* next, int direction, std::function<void()> done);

    SongViewController& m_screen;
    bool m_takenAway = false;
    quint64 m_slide = 0;
    bool m_pressed = false;
    bool m_pressedWhileSelecting = false;
    QPoint m_pressAt;
    int m_wheelX = 0;
    bool m_wheelUsed = false;
};

}  // namespace ui::song
