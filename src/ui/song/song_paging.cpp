/*
 * Turns the song screen's page to a neighbouring song when a swipe or a command asks for it. Both
 * ways pass a snapshot of the screen's state to one decision function, ask the data source for the
 * neighbour, build its page and hand it to a shared slide. When the slide ends, it replaces the
 * screen's page and runs the caller's own last step. Mouse and wheel events on a watched page are
 * turned into swipes here.
 */
#include "ui/song/song_paging.h"

#include <QEasingCurve>
#include <QMouseEvent>
#include <QScrollArea>
#include <QWheelEvent>

#include <cstdlib>

#include "library/song_book.h"
#include "player/player.h"
#include "ui/events/app_events.h"
#include "ui/library/songs_data_source.h"
#include "ui/platform/animator.h"
#include "ui/song/chord_strips_coordinator.h"
#include "ui/song/song_page_view_controller.h"
#include "ui/song/song_playback.h"
#include "ui/song/song_player.h"
#include "ui/song/song_view.h"
#include "ui/song/song_view_controller.h"

namespace ui::song {

// The order of the tests decides which reason is reported when several hold: a blank screen that
// is also generating gives Blank for a command but Generating for a swipe. A command ignores
// selectingBars and takenAway, so neither holds it back.
PagingRefusal pagingRefusal(const PagingState& s, TurnKind kind) {
    if (s.sliding) {
        return PagingRefusal::Sliding;
    }
    if (kind == TurnKind::Command) {
        if (s.blank) {
            return PagingRefusal::Blank;
        }
        if (s.generating) {
            return PagingRefusal::Generating;
        }
        if (s.playing) {
            // playing stays true while the player is paused, so paused only picks the reason here;
            // the command is refused either way.
            return s.paused ? PagingRefusal::Paused : PagingRefusal::Playing;
        }
        return PagingRefusal::None;
    }
    if (s.generating) {
        return PagingRefusal::Generating;
    }
    if (s.playing && !s.paused) {
        return PagingRefusal::Playing;
    }
    if (s.blank) {
        return PagingRefusal::Blank;
    }
    if (s.selectingBars) {
        return PagingRefusal::SelectingBars;
    }
    if (s.takenAway) {
        return PagingRefusal::TakenAway;
    }
    return PagingRefusal::None;
}

SongPaging::SongPaging(SongViewController& screen) : QObject(&screen), m_screen(screen) {}

SongPaging::~SongPaging() = default;

PagingState SongPaging::state() const {
    PagingState s;
    s.generating = m_screen.isGenerating();
    s.playing = m_screen.isPlayingOrPaused();
    SongPlayer* songPlayer = m_screen.m_playback->songPlayer();
    // Without a player yet, the state reads as not paused.
    const ::player::Player* player = songPlayer ? &songPlayer->player() : nullptr;
    s.paused = player && player->isPaused();
    s.blank = m_screen.isBlank();
    s.selectingBars = m_screen.songView() && m_screen.songView()->selectionMode();
    s.takenAway = m_takenAway;
    s.sliding = isSliding();
    return s;
}

// True means that the slide has begun; turned() tells its end. A missing source or neighbour
// returns false without emitting refused.
bool SongPaging::swipe(int direction) {
    if (const PagingRefusal why = pagingRefusal(state(), TurnKind::Swipe);
        why != PagingRefusal::None) {
        Q_EMIT refused(why, TurnKind::Swipe);
        return false;
    }
    library::SongsDataSource* source = m_screen.m_source;
    if (!source) {
        return false;
    }
    const model::Song shown = m_screen.m_song;
    const model::Song next = direction > 0 ? source->nextSong(shown) : source->previousSong(shown);
    // Songs are compared by title alone, so a neighbour titled like the shown song counts as none.
    if (next.title == shown.title) {
        return false;
    }
    m_screen.m_playback->hideTrayAndDeselect(true);
    // The neighbour's page is built hidden; building it counts as viewing its song.
    m_screen.announceShown(next);
    // A swipe is let through while the player is paused, so that playback has to be ended here.
    m_screen.stopPlayback();
    std::unique_ptr<SongPageViewController> page = m_screen.makePage(next, false);
    // The released page belongs to the pane, as its Qt child, from slideTo until the screen takes
    // it over.
    SongPageViewController* incoming = page.release();
    slideTo(incoming, direction, [this, incoming, next] {
        incoming->setIsVisible(true);
        m_screen.displayNewSongAfterSwipe(next);
    });
    return true;
}

bool SongPaging::command(int direction) {
    if (const PagingRefusal why = pagingRefusal(state(), TurnKind::Command);
        why != PagingRefusal::None) {
        Q_EMIT refused(why, TurnKind::Command);
        return false;
    }
    // Both announcements come before the neighbour is looked up, so a command that finds none
    // still makes them.
    m_screen.m_services.events.announceDiagramsCleared();
    m_screen.announceShown(m_screen.m_song);
    library::SongsDataSource* source = m_screen.m_source;
    if (!source) {
        return false;
    }
    const model::Song shown = m_screen.m_song;
    const model::Song next = direction > 0 ? source->nextSong(shown) : source->previousSong(shown);
    if (next.title == shown.title) {
        return false;
    }
    m_screen.m_playback->hideTrayAndDeselect(true);
    m_screen.m_strips->clearTitleForGeneratedBarArray();
    m_screen.m_playback->resetGeneratorForNewSong();
    // The song changes before the slide here. No stop is needed on this path, since a playing or
    // paused player has already refused the command.
    m_screen.m_song = next;
    SongPageViewController* incoming = m_screen.makePage(next, true).release();
    // The new page counts as viewing its song, as a swipe's does.
    m_screen.announceShown(next);
    slideTo(incoming, direction, [this] {
        m_screen.updateKeySignatureButton();
        m_screen.m_playback->instantiatePlayer();
        Q_EMIT m_screen.songShown(m_screen.m_song);
    });
    return true;
}

void SongPaging::slideTo(SongPageViewController* next, int direction, std::function<void()> done) {
    QWidget* pane = m_screen.m_pane;
    SongPageViewController* shown = m_screen.m_page;
    const int width = pane->width();
    next->setParent(pane);
    // The page starts just outside the pane: at width 800, direction 1 puts it at x 800 and
    // direction -1 at x -800.
    next->setGeometry(direction * width, 0, width, pane->height());
    next->redrawSongView();
    next->show();
    next->raise();
    QPointer<SongPageViewController> incoming(next);
    QPointer<SongPageViewController> outgoing(shown);
    m_slide = m_screen.m_services.animator.animate(
        kSlideMs, next,
        [incoming, outgoing, direction, width](double p) {
            // At width 800, direction 1 and p 0.25 the old page is at -200 and the new one at 600,
            // so their edges stay joined. The guarded pointers skip a page deleted during the
            // slide.
            if (outgoing) {
                outgoing->move(int(-direction * width * p), 0);
            }
            if (incoming) {
                incoming->move(int(direction * width * (1 - p)), 0);
            }
        },
        [this, next, done = std::move(done)] {
            // Cleared before done and turned(), so that a turn started from either is not refused
            // as Sliding.
            m_slide = 0;
            m_wheelUsed = false;
            m_screen.replacePage(next);
            done();
            Q_EMIT turned();
        },
        QEasingCurve::OutCubic);
}

void SongPaging::watch(SongPageViewController& page) {
    // Qt drops a filter together with its widget, so a replaced page needs no unwatching, but each
    // new page has to be watched.
    page.scrollArea()->viewport()->installEventFilter(this);
    page.songView()->installEventFilter(this);
}

bool SongPaging::eventFilter(QObject* watched, QEvent* event) {
    switch (event->type()) {
        case QEvent::MouseButtonPress: {
            const auto* press = static_cast<QMouseEvent*>(event);
            if (press->button() == Qt::LeftButton) {
                m_pressed = true;
                // Global coordinates keep the distance right even if the press and the release
                // reach different widgets.
                m_pressAt = press->globalPosition().toPoint();
                // The chart takes this press to end its bar selection: the drag it starts
                // still belongs to the selection, not to paging.
                m_pressedWhileSelecting = state().selectingBars;
            }
            break;
        }
        case QEvent::MouseButtonRelease: {
            const auto* release = static_cast<QMouseEvent*>(event);
            if (m_pressed && release->button() == Qt::LeftButton) {
                m_pressed = false;
                const QPoint moved = release->globalPosition().toPoint() - m_pressAt;
                // A drag of -70 across and 30 down passes, as 70 is more than 60; with 35 down it
                // fails, as 70 is not more than 70.
                if (std::abs(moved.x()) >= kDragDistancePx &&
                    std::abs(moved.x()) > 2 * std::abs(moved.y())) {
                    if (m_pressedWhileSelecting) {
                        Q_EMIT refused(PagingRefusal::SelectingBars, TurnKind::Swipe);
                    } else {
                        // Dragged to the left: the next song comes in from the right.
                        swipe(moved.x() < 0 ? 1 : -1);
                    }
                }
            }
            break;
        }
        case QEvent::Wheel: {
            const auto* wheel = static_cast<QWheelEvent*>(event);
            if (wheel->phase() == Qt::ScrollBegin || wheel->phase() == Qt::ScrollEnd) {
                m_wheelX = 0;
                m_wheelUsed = false;
            }
            const QPoint delta =
                wheel->pixelDelta().isNull() ? wheel->angleDelta() : wheel->pixelDelta();
            // Mostly vertical scrolling is left to the chart and does not count towards a swipe.
            if (std::abs(delta.x()) <= std::abs(delta.y())) {
                break;
            }
            // Small steps add up: -50, -40 and -35 make -125, which passes 120 and turns to the
            // next song.
            m_wheelX += delta.x();
            if (!m_wheelUsed && std::abs(m_wheelX) >= kSwipeDistancePx) {
                m_wheelUsed = true;
                const int direction = m_wheelX < 0 ? 1 : -1;
                m_wheelX = 0;
                // With scroll phases a refused swipe stays used up until the gesture begins or
                // ends, so one gesture does not report its refusal over and over.
                if (!swipe(direction) && wheel->phase() == Qt::NoScrollPhase) {
                    m_wheelUsed = false;  // a wheel without phases: the next notch may try again
                }
            }
            return true;
        }
        default:
            break;
    }
    return QObject::eventFilter(watched, event);
}

}  // namespace ui::song
