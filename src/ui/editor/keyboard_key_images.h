#pragma once

#include <QImage>
#include <QString>

namespace ui::editor {

// The artwork of the chart editor keyboard's image keys, drawn in white on clear by
// name ("time_signature_44w", "codaw", "cursor_left", "undo" ...), `size` in points at
// `scale` pixels a point. A null image for a name it does not know.
QImage keyboardKeyImage(const QString& name, QSizeF size, qreal scale);

}  // namespace ui::editor
