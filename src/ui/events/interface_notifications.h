#pragma once

#include <QString>

// The notifications the interface itself posts into the core's centre, for observers
// outside the screen that posts them. Only the bridge (app_events.h) spells them.
namespace ui::events {

// The colours or the chart's look changed: the screens redraw.
inline const QString kVisualSettingsDidChangeNotification =
    QStringLiteral("VISUAL_SETTINGS_DID_CHANGE_NOTIFICATION");

// A live strip put up its diagrams ("CHORDS": the views, as QObject pointers).
inline const QString kDidPresentDiagramNotification =
    QStringLiteral("ZVB_DID_PRESENT_DIAGRAM_NOTIFICATION");
inline const QString kPresentedChordsKey = QStringLiteral("CHORDS");

}  // namespace ui::events
