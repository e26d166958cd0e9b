#pragma once

class QObject;

namespace ui::kit {

// Takes `filter` off `owner` and off every object under it. A view that filters events
// of its own parts and destroys them itself (in its destructor's body, before its base
// classes would) calls it first there: the parts' last events as they go (a focus loss,
// a hide) must reach neither a view half destroyed nor, through it, a part half gone.
void removeFilterFromParts(QObject& owner, QObject& filter);

}  // namespace ui::kit
