#pragma once

#include <QKeySequence>
#include <QString>

#include <optional>

namespace foundation {
class Defaults;
}

namespace ui::song {

// What a page-turner pedal does, by the command stored for it ("AIRTURN_PEDAL_1..4").
enum class PedalCommand { PreviousSong, NextSong, PlayPause, Stop };

// The command of a stored text, compared exactly; none for any other text.
std::optional<PedalCommand> pedalCommandFor(const QString& stored);

// Page-turners are keyboards: pedal n (1 to 4) is the key stored under "PEDAL_KEY_n"
// (a key sequence's portable text). The pedal a key press stands for, or none.
std::optional<int> pedalForKey(const foundation::Defaults& defaults, const QKeySequence& key);

// The command stored for pedal n; none for a pedal outside 1 to 4 or an unknown text.
std::optional<PedalCommand> storedPedalCommand(const foundation::Defaults& defaults, int pedal);

// The keys that turn the page as a swipe does (Left/Right, PageUp/PageDown): -1 back,
// +1 on, none for another key.
std::optional<int> pagingDirectionForKey(int key, Qt::KeyboardModifiers modifiers);

}  // namespace ui::song
