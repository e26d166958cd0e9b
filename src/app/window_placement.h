#pragma once

#include <QByteArray>
#include <QRect>
#include <QSize>
#include <QString>

namespace foundation {
class Defaults;
}

namespace app {

// Where the window stood and how the split was divided at the last quit, kept in the
// settings (as data) so the next start opens the window the same way.
inline const QString kWindowGeometryKey = QStringLiteral("ZVB_WINDOW_GEOMETRY");
inline const QString kWindowSplitKey = QStringLiteral("ZVB_WINDOW_SPLIT");
// Where the user was: the title of the song on the song screen and the tab shown.
inline const QString kWindowSongKey = QStringLiteral("ZVB_WINDOW_SONG");
inline const QString kWindowTabKey = QStringLiteral("ZVB_WINDOW_TAB");

// The window's size before the user chose one, in device-independent pixels.
inline constexpr QSize kPreferredWindowSize{1100, 760};
// The smallest window at which the lists and the song screen stay usable side by side;
// it fits a 1366 x 768 screen at display scale 2 with a panel.
inline constexpr QSize kMinimumWindowSize{680, 360};
// The share of the screen's free area a first window takes at most.
inline constexpr double kMaximumScreenShare = 0.9;

// The first window's frame on a screen whose free area is `available` (device-
// independent pixels, so the display scale is already in it): the preferred size, cut
// to the screen's share but never below the minimum, centred on the area.
QRect firstWindowFrame(const QRect& available);

// A stored geometry fits when the window it restores lies mostly on a free area; one
// saved on a screen that is gone (or larger than this one) is dropped.
bool frameFits(const QRect& frame, const QRect& available);

}  // namespace app
