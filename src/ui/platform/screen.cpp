/*
 * Ties a screen to the navigation stack that shows it. The stack is held as a plain QWidget
 * pointer and cast back on demand, and a screen that is destroyed while on a stack reports that to
 * it.
 */
#include "ui/platform/screen.h"

#include <QVBoxLayout>

#include "ui/platform/navigation_controller.h"

namespace ui::platform {

Screen::Screen(QWidget* parent) : QWidget(parent) {}

Screen::~Screen() {
    // A stack destroyed earlier has cleared m_stack, so the cast gives null and nothing is called.
    if (NavigationController* stack = navigationController()) {
        stack->screenDestroyed(this);
    }
}

NavigationController* Screen::navigationController() const {
    return qobject_cast<NavigationController*>(m_stack.data());
}

std::unique_ptr<Screen> Screen::wrap(std::unique_ptr<QWidget> content, const QString& title) {
    auto screen = std::make_unique<Screen>();
    screen->setTitle(title);
    auto* layout = new QVBoxLayout(screen.get());
    layout->setContentsMargins(0, 0, 0, 0);
    layout->setSpacing(0);
    if (content) {
        // Taken before release() empties the unique_ptr.
        screen->m_content = content.get();
        layout->addWidget(content.release());  // the screen owns it now
    }
    return screen;
}

}  // namespace ui::platform
