// The song screen's keys and pedals: paging keys, Space for play and pause, and the
// commands stored for the pedals. Who takes a key is key_routing's rule, asked by every
// way a key comes here.
#include "ui/song/song_view_controller.h"

#include <QAbstractButton>
#include <QApplication>
#include <QKeyEvent>
#include <QKeySequence>
#include <QPointer>
#include <QShortcut>
#include <QWindow>

#include <algorithm>
#include <array>
#include <optional>

#include "foundation/defaults.h"
#include "foundation/settings_keys.h"
#include "ui/platform/focus_frame.h"
#include "ui/player/player_controls.h"
#include "ui/song/chord_strips_coordinator.h"
#include "ui/song/key_routing.h"
#include "ui/song/pedal_commands.h"
#include "ui/song/song_paging.h"
#include "ui/song/song_playback.h"

namespace ui::song {

namespace keys = foundation::settings;

namespace {

constexpr std::array kPagingKeys{Qt::Key_Left, Qt::Key_Right, Qt::Key_PageUp, Qt::Key_PageDown};

QKeyCombination pressedKey(int key, Qt::KeyboardModifiers modifiers) {
    return QKeyCombination(modifiers & ~Qt::KeypadModifier, Qt::Key(key));
}

bool pedalsOn(const foundation::Defaults& defaults) {
    return defaults.boolForKey(keys::kAirTurnEnabled.name());
}

// The pedal whose key this is, while pedal input is on, with or without a command.
std::optional<int> pedalOfKey(const foundation::Defaults& defaults, QKeyCombination key) {
    return pedalsOn(defaults) ? pedalForKey(defaults, QKeySequence(key)) : std::nullopt;
}

// The pedal whose key this is and that has a command, while pedal input is on.
std::optional<int> commandPedal(const foundation::Defaults& defaults, QKeyCombination key) {
    const std::optional<int> pedal = pedalOfKey(defaults, key);
    return pedal && storedPedalCommand(defaults, *pedal) ? pedal : std::nullopt;
}

// The keys the screen holds as shortcuts: the paging keys, with Shift too, and Space.
bool isScreenShortcut(QKeyCombination key) {
    const Qt::KeyboardModifiers modifiers = key.keyboardModifiers() & ~Qt::KeypadModifier;
    if (key.key() == Qt::Key_Space) {
        return modifiers == Qt::NoModifier;
    }
    return (modifiers == Qt::NoModifier || modifiers == Qt::ShiftModifier) &&
           std::find(kPagingKeys.begin(), kPagingKeys.end(), key.key()) != kPagingKeys.end();
}

// Hears the keys of the song screen's window and hands each where key_routing says:
//   - before the screen's shortcuts (the override every shortcut asks first): a key the
//     control with the keyboard takes (a tray page's arrows, Space for a button reached
//     with Tab) goes to it, and the shortcut gives way;
//   - before the control with the keyboard (the window's key presses no shortcut took):
//     a pedal's key runs its command wherever the keyboard is (a list beside the chart,
//     an empty search field), as a foot on a pedal cannot know.
class WindowKeys final : public QObject {
public:
    explicit WindowKeys(SongViewController& screen, const foundation::Defaults& defaults)
        : QObject(&screen), m_screen(screen), m_defaults(defaults) {
        screen.installEventFilter(this);
    }

protected:
    bool eventFilter(QObject* watched, QEvent* event) override {
        if (watched == &m_screen) {
            if (event->type() == QEvent::Show) {
                watch(m_screen.window());
            }
            return false;
        }
        if (watched == m_window && event->type() == QEvent::ShortcutOverride) {
            return shortcutOverride(*static_cast<QKeyEvent*>(event));
        }
        if (watched == m_handle && event->type() == QEvent::KeyPress) {
            return pedalKey(*static_cast<QKeyEvent*>(event));
        }
        return false;
    }

private:
    // Watches the window widget and its native window (none: neither).
    void watch(QWidget* window) {
        QWindow* handle = window != nullptr ? window->windowHandle() : nullptr;
        if (window == m_window && handle == m_handle) {
            return;
        }
        if (m_window) {
            m_window->removeEventFilter(this);
        }
        if (m_handle) {
            m_handle->removeEventFilter(this);
        }
        m_window = window;
        m_handle = handle;
        if (window != nullptr) {
            window->installEventFilter(this);
        }
        if (handle != nullptr) {
            handle->installEventFilter(this);
        }
    }

    bool shortcutOverride(QKeyEvent& key) {
        const QKeyCombination pressed = pressedKey(key.key(), key.modifiers());
        if (!m_screen.isVisible() || !isScreenShortcut(pressed)) {
            return false;
        }
        const KeyTaker taker = keyTaker(QApplication::focusWidget(), pressed,
                                        commandPedal(m_defaults, pressed).has_value());
        if (taker == KeyTaker::FocusedControl || taker == KeyTaker::Nobody) {
            key.accept();
            return true;
        }
        return false;
    }

    bool pedalKey(const QKeyEvent& key) {
        const QKeyCombination pressed = pressedKey(key.key(), key.modifiers());
        const std::optional<int> pedal = commandPedal(m_defaults, pressed);
        if (!m_screen.isVisible() || !pedal ||
            keyTaker(QApplication::focusWidget(), pressed, true) != KeyTaker::Pedal) {
            return false;
        }
        m_screen.airTurnEvent(*pedal);
        return true;
    }

    SongViewController& m_screen;
    const foundation::Defaults& m_defaults;
    QPointer<QWidget> m_window;
    QPointer<QWindow> m_handle;
};

}  // namespace

void SongViewController::setupKeys() {
    // Inside the screen: the paging keys, with Shift too, over what a focused control
    // would do with them unless it takes them (key_routing). A pedal given one of them
    // takes it while pedal input is on, as the settings say when it is pressed; a pedal's
    // other keys come as the window's keys no shortcut took.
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
    new WindowKeys(*this, m_services.defaults);
}

void SongViewController::keyPressEvent(QKeyEvent* event) {
    if (handleKey(event->key(), event->modifiers())) {
        event->accept();
        return;
    }
    Screen::keyPressEvent(event);
}

void SongViewController::screenKeyPressed(const QKeySequence& key) {
    if (key.isEmpty()) {
        return;
    }
    const QKeyCombination pressed = key[0];
    (void)handleKey(pressed.key(), pressed.keyboardModifiers());
}

void SongViewController::spacePressed() {
    const QKeyCombination space(Qt::Key_Space);
    const std::optional<int> pedal = pedalOfKey(m_services.defaults, space);
    const bool command = pedal && storedPedalCommand(m_services.defaults, *pedal);
    switch (keyTaker(QApplication::focusWidget(), space, command)) {
        case KeyTaker::Nobody:
        case KeyTaker::FocusedControl:
            return;
        case KeyTaker::Pedal:
            airTurnEvent(*pedal);
            return;
        case KeyTaker::Window:
            break;
    }
    // A pedal that sends Space but has no command keeps the key: it does nothing.
    if (pedal) {
        return;
    }
    // Space is the desktop's play and pause: the control bar's play button, pressed.
    m_playback->controls().playButton()->click();
}

bool SongViewController::handleKey(int key, Qt::KeyboardModifiers modifiers) {
    const QKeyCombination pressed = pressedKey(key, modifiers);
    // While pedal input is on, a pedal's key runs the pedal's command; a pedal without one
    // leaves the key to paging. While it is off the keys are plain keys.
    const std::optional<int> pedal = commandPedal(m_services.defaults, pressed);
    switch (keyTaker(QApplication::focusWidget(), pressed, pedal.has_value())) {
        case KeyTaker::Nobody:
        case KeyTaker::FocusedControl:
            return false;
        case KeyTaker::Pedal:
            airTurnEvent(*pedal);
            return true;
        case KeyTaker::Window:
            break;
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
        // The pager decides, as for every other way of turning the page, and says why
        // it refuses (the band playing, paused or being prepared).
        case PedalCommand::PreviousSong:
            (void)previousSong();
            return;
        case PedalCommand::NextSong:
            (void)nextSong();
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
