/*
 * Computes and checks window frames from the rectangles passed in, with no state kept between
 * calls.
 */
#include "app/window_placement.h"

#include <algorithm>

namespace app {

QRect firstWindowFrame(const QRect& available) {
    // The minimum is applied last and wins: an area 1000 wide gives 900, one 700 wide gives 680
    // rather than 630.
    const int width = std::max(kMinimumWindowSize.width(),
                               std::min(kPreferredWindowSize.width(),
                                        static_cast<int>(available.width() * kMaximumScreenShare)));
    const int height =
        std::max(kMinimumWindowSize.height(),
                 std::min(kPreferredWindowSize.height(),
                          static_cast<int>(available.height() * kMaximumScreenShare)));
    QRect frame(0, 0, width, height);
    frame.moveCenter(available.center());
    return frame;
}

bool frameFits(const QRect& frame, const QRect& available) {
    if (frame.width() > available.width() || frame.height() > available.height()) {
        return false;
    }
    // Without overlap this is empty and the test below fails; a frame 1000 wide needs at least 500
    // showing.
    const QRect shown = frame.intersected(available);
    // Most of the window, its title bar among it, is on the screen.
    return shown.width() * 2 >= frame.width() && shown.height() * 2 >= frame.height() &&
           frame.top() >= available.top();
}

}  // namespace app
