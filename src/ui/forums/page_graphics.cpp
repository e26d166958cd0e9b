#include "ui/forums/page_graphics.h"

#include <QCoreApplication>
#include <QGuiApplication>
#include <QOpenGLContext>
#include <QSurfaceFormat>

// QtGui's, left out of its public headers: the context that top-level windows and the
// web engine's pages share.
Q_GUI_EXPORT void qt_gl_set_global_share_context(QOpenGLContext* context);

namespace ui::forums {

void deferPageGraphics() {
    if (QCoreApplication::instance() || QOpenGLContext::globalShareContext()) {
        return;
    }
    // The web engine needs a context shared with the windows, and the application object
    // makes one as it starts for the sharing asked for here (some 50 ms of OpenGL at
    // every start, the Forums tab opened or not) unless one is set already; one set here,
    // not yet made, keeps it from doing so, and tells the engine, loaded later, that the
    // sharing it needs was asked for in time. It lives until the application object
    // ends.
    auto* context = new QOpenGLContext;
    qt_gl_set_global_share_context(context);
    QCoreApplication::setAttribute(Qt::AA_ShareOpenGLContexts);
    qAddPostRoutine([] {
        QOpenGLContext* shared = QOpenGLContext::globalShareContext();
        qt_gl_set_global_share_context(nullptr);
        delete shared;
    });
}

void preparePageGraphics() {
    QOpenGLContext* shared = QOpenGLContext::globalShareContext();
    if (!shared || shared->isValid()) {
        return;
    }
    shared->setScreen(QGuiApplication::primaryScreen());
    shared->setFormat(QSurfaceFormat::defaultFormat());
    // Without it the engine draws its pages in software.
    (void)shared->create();
}

}  // namespace ui::forums
