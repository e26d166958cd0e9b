/*
 * Turns a page-turner's key press into a command, and tells which plain keys turn the page. A
 * press goes through pedalForKey to a pedal number, and storedPedalCommand takes that number to
 * the text stored for it, which pedalCommandFor matches. Nothing is cached: the settings are read
 * on each call, so a changed key or command counts from the next press.
 */
#include "ui/song/pedal_commands.h"

#include <array>

#include "foundation/defaults.h"
#include "foundation/settings_keys.h"

namespace ui::song {
namespace {

namespace keys = foundation::settings;

// Index i is pedal i + 1 here and in kPedalCommands, so both arrays must keep the same order.
constexpr std::array kPedalKeys{&keys::kPedalKey1, &keys::kPedalKey2, &keys::kPedalKey3,
                                &keys::kPedalKey4};
constexpr std::array kPedalCommands{&keys::kAirturnPedal1, &keys::kAirturnPedal2,
                                    &keys::kAirturnPedal3, &keys::kAirturnPedal4};

// A key unset reads as the page-turner's own default; a command unset does nothing.
QString storedKey(const foundation::Defaults& defaults, const foundation::StringSetting& setting) {
    // A stored text that is empty is returned as it is, without the default, and pedalForKey then
    // skips that pedal.
    const QVariant value = defaults.objectForKey(setting.name());
    return value.isValid() ? value.toString() : QString::fromLatin1(setting.defaultValue);
}

}  // namespace

std::optional<PedalCommand> pedalCommandFor(const QString& stored) {
    if (stored == QLatin1String("BACK")) {
        return PedalCommand::PreviousSong;
    }
    if (stored == QLatin1String("NEXT")) {
        return PedalCommand::NextSong;
    }
    if (stored == QLatin1String("__PLAY__")) {
        return PedalCommand::PlayPause;
    }
    if (stored == QLatin1String("__STOP__")) {
        return PedalCommand::Stop;
    }
    return std::nullopt;
}

std::optional<int> pedalForKey(const foundation::Defaults& defaults, const QKeySequence& key) {
    if (key.isEmpty()) {
        return std::nullopt;
    }
    // When two pedals share a key, the lower number wins.
    for (std::size_t i = 0; i < kPedalKeys.size(); ++i) {
        const QKeySequence stored = QKeySequence::fromString(storedKey(defaults, *kPedalKeys[i]),
                                                             QKeySequence::PortableText);
        if (!stored.isEmpty() && stored == key) {
            return static_cast<int>(i) + 1;
        }
    }
    return std::nullopt;
}

std::optional<PedalCommand> storedPedalCommand(const foundation::Defaults& defaults, int pedal) {
    if (pedal < 1 || pedal > static_cast<int>(kPedalCommands.size())) {
        return std::nullopt;
    }
    return pedalCommandFor(defaults.stringForKey(kPedalCommands[pedal - 1]->name()));
}

std::optional<int> pagingDirectionForKey(int key, Qt::KeyboardModifiers modifiers) {
    // Shift and the keypad flag pass: Shift+Left still gives -1, while Ctrl+Left gives none.
    if (modifiers & (Qt::ControlModifier | Qt::AltModifier | Qt::MetaModifier)) {
        return std::nullopt;
    }
    switch (key) {
        case Qt::Key_Left:
        case Qt::Key_PageUp:
            return -1;
        case Qt::Key_Right:
        case Qt::Key_PageDown:
            return 1;
        default:
            return std::nullopt;
    }
}

}  // namespace ui::song
