#pragma once

#include <QStringList>

class QMimeData;

namespace app {

// What a drop onto the window brings for the import path: the local song files
// (".zvb") and song-link pages (".html", ".htm") as paths, and song links of either
// scheme dropped as links or as text. Anything else is left out; an empty list means
// the drop is refused.
QStringList droppedImportArguments(const QMimeData& data);

}  // namespace app
