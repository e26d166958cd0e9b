// The song screen's keys and pedals: paging keys, Space for play and pause, and the
// commands stored for the pedals.
#include "ui/song/song_view_controller.h"

#include <QAbstractButton>
#include <QAbstractSpinBox>
#include <QApplication>
#include <QComboBox>
#include <QFocusEvent>
#include <QKeyEvent>
#include <QKeySequence>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QTextEdit>

#include "foundation/defaults.h"
#include "foundation/settings_keys.h"
#include "ui/platform/progress_overlay.h"
#include "ui/player/player_controls.h"
#include "ui/song/pedal_commands.h"
#include "ui/song/song_paging.h"
#include "ui/song/song_playback.h"

namespace ui::song {

namespace keys = foundation::settings;

namespace {

bool isInBlockingOverlay(const QWidget* widget) {
    for (const QWidget* w = widget; w != nullptr; w = w->parentWidget()) {
        if (const auto* overlay = qobject_cast<const ui::platform::ProgressOverlay*>(w)) {
            return overlay->blocksInput();
        }
    }
    return false;
}

}  // namespace

bool SongViewController::eventFilter(QObject* watched, QEvent* event) {
    if (event->type() == QEvent::FocusIn) {
        const Qt::FocusReason reason = static_cast<QFocusEvent*>(event)->reason();
        m_focusByKeyboard = reason == Qt::TabFocusReason || reason == Qt::BacktabFocusReason;
    }
    if (event->type() == QEvent::KeyPress) {
        auto* widget = qobject_cast<QWidget*>(watched);
        const auto* key = static_cast<QKeyEvent*>(event);
        // A blocking overlay (the band being made, an import) takes every key itself.
        if (isInBlockingOverlay(widget)) {
            return Screen::eventFilter(watched, event);
        }
        if (widget && (widget == this || isAncestorOf(widget)) &&
            handleKey(key->key(), key->modifiers())) {
            return true;
        }
        // Space plays from anywhere in the window (the lists beside the chart included)
        // while the chart shows, as on a desktop player.
        if (widget && widget->window() == window() && isVisible() && spaceIsFree(*widget) &&
            playPauseKey(key->key(), key->modifiers())) {
            return true;
        }
    }
    return Screen::eventFilter(watched, event);
}

bool SongViewController::handleKey(int key, Qt::KeyboardModifiers modifiers) {
    const QKeySequence pressed(QKeyCombination(modifiers & ~Qt::KeypadModifier, Qt::Key(key)));
    // While pedal input is on, a pedal's key runs the pedal's command; a pedal without one
    // leaves the key to paging. While it is off the keys are plain keys.
    const bool pedalsOn = m_services.defaults.boolForKey(keys::kAirTurnEnabled.name());
    if (const std::optional<int> pedal =
            pedalsOn ? pedalForKey(m_services.defaults, pressed) : std::nullopt;
        pedal && storedPedalCommand(m_services.defaults, *pedal)) {
        airTurnEvent(*pedal);
        return true;
    }
    if (const std::optional<int> direction = pagingDirectionForKey(key, modifiers)) {
        m_paging->swipe(*direction);
        return true;
    }
    return false;
}

bool SongViewController::spaceIsFree(const QWidget& focused) const {
    // A text field keeps Space for typing, a button reached with Tab for pressing it (a
    // button merely clicked last does not: Space then plays, as a user expects).
    if (qobject_cast<const QAbstractButton*>(&focused)) {
        return !m_focusByKeyboard;
    }
    return !qobject_cast<const QLineEdit*>(&focused) && !qobject_cast<const QTextEdit*>(&focused) &&
           !qobject_cast<const QPlainTextEdit*>(&focused) &&
           !qobject_cast<const QAbstractSpinBox*>(&focused) &&
           !qobject_cast<const QComboBox*>(&focused);
}

bool SongViewController::playPauseKey(int key, Qt::KeyboardModifiers modifiers) {
    // Space is the desktop's play and pause: the control bar's play button, pressed.
    if (key != Qt::Key_Space || (modifiers & ~Qt::KeypadModifier) != Qt::NoModifier) {
        return false;
    }
    if (QApplication::activeModalWidget() || QApplication::activePopupWidget()) {
        return false;
    }
    // A pedal that sends Space keeps it while pedal input is on.
    if (m_services.defaults.boolForKey(keys::kAirTurnEnabled.name()) &&
        pedalForKey(m_services.defaults, QKeySequence(Qt::Key_Space))) {
        return false;
    }
    m_playback->controls().playButton()->click();
    return true;
}

void SongViewController::airTurnEvent(int pedal) {
    // A screen over the song screen (a sheet, a menu) keeps the pedals for itself.
    if (QApplication::activeModalWidget() || QApplication::activePopupWidget()) {
        return;
    }
    runPedalCommand(pedal);
}

bool SongViewController::runPedalCommand(int pedal) {
    const std::optional<PedalCommand> command = storedPedalCommand(m_services.defaults, pedal);
    if (!command) {
        return false;
    }
    switch (*command) {
        case PedalCommand::PreviousSong:
            executeAirTurnCommand(QStringLiteral("BACK"));
            break;
        case PedalCommand::NextSong:
            executeAirTurnCommand(QStringLiteral("NEXT"));
            break;
        case PedalCommand::PlayPause:
            executeAirTurnCommand(QStringLiteral("__PLAY__"));
            break;
        case PedalCommand::Stop:
            executeAirTurnCommand(QStringLiteral("__STOP__"));
            break;
    }
    return true;
}

void SongViewController::executeAirTurnCommand(const QString& command) {
    const std::optional<PedalCommand> what = pedalCommandFor(command);
    if (!what) {
        return;
    }
    switch (*what) {
        case PedalCommand::PreviousSong:
            if (!isPlayingOrPaused()) {
                previousSong();
            }
            return;
        case PedalCommand::NextSong:
            if (!isPlayingOrPaused()) {
                nextSong();
            }
            return;
        case PedalCommand::PlayPause:
            m_playback->playPauseFromPedal();
            return;
        case PedalCommand::Stop:
            m_playback->stopFromPedal();
            return;
    }
}

}  // namespace ui::song
