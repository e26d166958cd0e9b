#pragma once

#include <QAccessible>
#include <QCoreApplication>
#include <QDir>
#include <QEvent>
#include <QImage>
#include <QString>
#include <QWidget>

#include <gtest/gtest.h>

#include "ui/platform/screen.h"

namespace ui::platform::test {

// A bare screen with a title (the stack takes it).
inline Screen* titled(const QString& title) {
    auto* screen = new Screen;
    screen->setTitle(title);
    return screen;
}

// Runs the deletions the widgets asked for with deleteLater().
inline void flushDeletes() {
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
}

inline QAccessible::Role roleOf(QObject* object) {
    QAccessibleInterface* iface = QAccessible::queryAccessibleInterface(object);
    return iface != nullptr ? iface->role() : QAccessible::NoRole;
}

inline QString nameOf(QObject* object) {
    QAccessibleInterface* iface = QAccessible::queryAccessibleInterface(object);
    return iface != nullptr ? iface->text(QAccessible::Name) : QString();
}

// Saves a grab of `widget` as <build>/screenshots/<name>@<scale>x.png for looking at.
inline QImage saveScreenshot(QWidget& widget, const QString& name) {
    const QImage image = widget.grab().toImage();
    const QString folder = QStringLiteral(ZORVI_BINARY_DIR "/screenshots");
    QDir().mkpath(folder);
    const QString file =
        QStringLiteral("%1/%2@%3x.png").arg(folder, name).arg(qRound(image.devicePixelRatio()));
    image.save(file);
    return image;
}

}  // namespace ui::platform::test
