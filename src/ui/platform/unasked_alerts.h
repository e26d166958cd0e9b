#pragma once

namespace ui::platform {

class Alert;

// Alerts that come by themselves, with no click of the user's before them (a first
// use's explanation, a background save's failure), wait while the band plays: an alert
// is window-modal, and one that came over a playing band would take the user's Stop
// click and Space from the control bar. Whoever shows that the band plays (the play
// button's look) holds them for as long; they come, in the order they were asked for,
// when the last hold goes.
class UnaskedAlertsHold {
public:
    UnaskedAlertsHold();
    ~UnaskedAlertsHold();
    UnaskedAlertsHold(const UnaskedAlertsHold&) = delete;
    UnaskedAlertsHold& operator=(const UnaskedAlertsHold&) = delete;
};

// Presents an alert nobody asked for (see above): now, or once no hold stands. An alert
// deleted meanwhile is dropped.
void presentUnasked(Alert& alert);

// Whether unasked alerts wait now; how many wait (for tests).
bool unaskedAlertsHeld();
int unaskedAlertsWaiting();

}  // namespace ui::platform
