// The song screen's keys and pedals, as shortcuts: paging keys, Space for play and pause,
// and the commands stored for the pedals.
#include "ui/song/song_view_controller.h"

#include <QAbstractButton>
#include <QAbstractSpinBox>
#include <QApplication>
#include <QComboBox>
#include <QKeyEvent>
#include <QKeySequence>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QPointer>
#include <QShortcut>
#include <QTextEdit>
#include <QWindow>

#include <array>
#include <optional>

#include "foundation/defaults.h"
#include "foundation/settings_keys.h"
#include "ui/platform/focus_frame.h"
#include "ui/platform/progress_overlay.h"
#include "ui/player/player_controls.h"
#include "ui/song/chord_strips_coordinator.h"
#include "ui/song/pedal_commands.h"
#include "ui/song/song_paging.h"
#include "ui/song/song_playback.h"

namespace ui::song {

namespace keys = foundation::settings;

namespace {

constexpr std::array kPagingKeys{Qt::Key_Left, Qt::Key_Right, Qt::Key_PageUp, Qt::Key_PageDown};

bool isInBlockingOverlay(const QWidget* widget) {
    for (const QWidget* w = widget; w != nullptr; w = w->parentWidget()) {
        if (const auto* overlay = qobject_cast<const ui::platform::ProgressOverlay*>(w)) {
            return overlay->blocksInput();
        }
    }
    return false;
}

bool isTypedIn(const QWidget* focused) {
    if (focused == nullptr) {
        return false;
    }
    if (const auto* box = qobject_cast<const QComboBox*>(focused)) {
        return box->isEditable();
    }
    return qobject_cast<const QLineEdit*>(focused) || qobject_cast<const QTextEdit*>(focused) ||
           qobject_cast<const QPlainTextEdit*>(focused) ||
           qobject_cast<const QAbstractSpinBox*>(focused);
}

// Hears the keys of the song screen's window before the control that has the keyboard:
// a pedal's key runs its command wherever the keyboard is (a list beside the chart, a
// button), as a foot on a pedal cannot know; a field being typed in keeps its keys. The
// keys a shortcut takes first (the paging keys inside the screen, Space) ask the pedals
// themselves.
class PedalKeysOfWindow final : public QObject {
public:
    explicit PedalKeysOfWindow(SongViewController& screen, const foundation::Defaults& defaults)
        : QObject(&screen), m_screen(screen), m_defaults(defaults) {
        screen.installEventFilter(this);
    }

protected:
    bool eventFilter(QObject* watched, QEvent* event) override {
        if (watched == &m_screen) {
            if (event->type() == QEvent::Show) {
                watch(m_screen.window()->windowHandle());
            }
            return false;
        }
        if (watched == m_window && event->type() == QEvent::KeyPress) {
            return pedalKey(*static_cast<QKeyEvent*>(event));
        }
        return false;
    }

private:
    void watch(QWindow* window) {
        if (window == m_window) {
            return;
        }
        if (m_window) {
            m_window->removeEventFilter(this);
        }
        m_window = window;
        if (window != nullptr) {
            window->installEventFilter(this);
        }
    }

    bool pedalKey(const QKeyEvent& key) {
        QWidget* focused = QApplication::focusWidget();
        if (!m_screen.isVisible() || !m_defaults.boolForKey(keys::kAirTurnEnabled.name()) ||
            isTypedIn(focused) || isInBlockingOverlay(focused) ||
            QApplication::activeModalWidget() || QApplication::activePopupWidget()) {
            return false;
        }
        const QKeySequence pressed(
            QKeyCombination(key.modifiers() & ~Qt::KeypadModifier, Qt::Key(key.key())));
        const std::optional<int> pedal = pedalForKey(m_defaults, pressed);
        if (!pedal || !storedPedalCommand(m_defaults, *pedal)) {
            return false;
        }
        m_screen.airTurnEvent(*pedal);
        return true;
    }

    SongViewController& m_screen;
    const foundation::Defaults& m_defaults;
    QPointer<QWindow> m_window;
};

}  // namespace

void SongViewController::setupKeys() {
    // Inside the screen: the paging keys, with Shift too, over what a focused control
    // would do with them. A pedal given one of them takes it while pedal input is on,
    // as the settings say when it is pressed; a pedal's other keys come as the keys no
    // control took (keyPressEvent).
    for (const Qt::Key key : kPagingKeys) {
        for (const Qt::KeyboardModifier modifier : {Qt::NoModifier, Qt::ShiftModifier}) {
            const QKeySequence sequence(QKeyCombination(modifier, key));
            auto* shortcut = new QShortcut(sequence, this);
            shortcut->setContext(Qt::WidgetWithChildrenShortcut);
            connect(shortcut, &QShortcut::activated, this,
                    [this, sequence] { screenKeyPressed(sequence); });
        }
    }
    // Space plays from anywhere in the window (the lists beside the chart included)
    // while the chart shows, as on a desktop player.
    m_spaceKey = new QShortcut(QKeySequence(Qt::Key_Space), this);
    m_spaceKey->setContext(Qt::WindowShortcut);
    connect(m_spaceKey, &QShortcut::activated, this, &SongViewController::spacePressed);
    // Starts watching how the focus moves (a button reached with Tab keeps Space).
    (void)platform::focusCameByKeys();
    new PedalKeysOfWindow(*this, m_services.defaults);
}

void SongViewController::keyPressEvent(QKeyEvent* event) {
    if (!isInBlockingOverlay(QApplication::focusWidget()) &&
        handleKey(event->key(), event->modifiers())) {
        event->accept();
        return;
    }
    Screen::keyPressEvent(event);
}

void SongViewController::screenKeyPressed(const QKeySequence& key) {
    // A blocking overlay (the band being made, an import) takes every key itself.
    if (key.isEmpty() || isInBlockingOverlay(QApplication::focusWidget())) {
        return;
    }
    const QKeyCombination pressed = key[0];
    (void)handleKey(pressed.key(), pressed.keyboardModifiers());
}

void SongViewController::spacePressed() {
    QWidget* focused = QApplication::focusWidget();
    if (isInBlockingOverlay(focused)) {
        return;
    }
    // A pedal that sends Space runs its command (or, without one, keeps the key) while
    // pedal input is on, wherever the keyboard is.
    if (m_services.defaults.boolForKey(keys::kAirTurnEnabled.name())) {
        if (const std::optional<int> pedal =
                pedalForKey(m_services.defaults, QKeySequence(Qt::Key_Space))) {
            if (storedPedalCommand(m_services.defaults, *pedal)) {
                airTurnEvent(*pedal);
            }
            return;
        }
    }
    // A focused control that takes Space itself (a text field never lets it come here)
    // has it, as if no shortcut had been there (the shortcut is off while it goes, or it
    // would take it again); its release follows on its own.
    if (focused != nullptr && !spaceIsFree(*focused)) {
        QKeyEvent press(QEvent::KeyPress, Qt::Key_Space, Qt::NoModifier, QStringLiteral(" "));
        const QPointer<QShortcut> space = m_spaceKey;
        space->setEnabled(false);
        QCoreApplication::sendEvent(focused, &press);
        if (space) {
            space->setEnabled(true);
        }
        return;
    }
    if (QApplication::activeModalWidget() || QApplication::activePopupWidget()) {
        return;
    }
    // Space is the desktop's play and pause: the control bar's play button, pressed.
    m_playback->controls().playButton()->click();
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
        // The open chord detail layer pages itself, as a swipe on it does.
        if (!m_strips || !m_strips->turnDetailPage(*direction)) {
            m_paging->swipe(*direction);
        }
        return true;
    }
    return false;
}

bool SongViewController::spaceIsFree(const QWidget& focused) const {
    // A text field keeps Space for typing, a button reached with Tab for pressing it (a
    // button merely clicked last does not: Space then plays, as a user expects).
    if (qobject_cast<const QAbstractButton*>(&focused)) {
        return !platform::focusCameByKeys();
    }
    return !qobject_cast<const QLineEdit*>(&focused) && !qobject_cast<const QTextEdit*>(&focused) &&
           !qobject_cast<const QPlainTextEdit*>(&focused) &&
           !qobject_cast<const QAbstractSpinBox*>(&focused) &&
           !qobject_cast<const QComboBox*>(&focused);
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
