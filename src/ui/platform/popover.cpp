/*
 * Shows one widget in a Qt::Popup frame beside an anchor. The present methods end in
 * presentFromRect(), which sizes the frame, has placement() fit it into popupBounds() and shows
 * it. Closing, from code or by Qt, arrives in hideEvent(), which emits dismissed().
 */
#include "ui/platform/popover.h"

#include <QHideEvent>
#include <QVBoxLayout>

#include "ui/kit/style_kit.h"
#include "ui/kit/widget_colors.h"
#include "ui/platform/accessible_roles.h"
#include "ui/platform/bar_anchor.h"
#include "ui/platform/keyboard_return.h"
#include "ui/platform/popup_placement.h"

namespace ui::platform {

Popover::Popover(QWidget* content, QWidget* parent)
    : QFrame(parent, Qt::Popup), m_content(content) {
    installAccessibleRoles();
    returnKeyboardOnClose(*this);
    setObjectName(QStringLiteral("popover"));
    setFrameShape(QFrame::Box);
    // In a style sheet's type selector Qt writes the :: of a namespace as --, so this must follow
    // the class's full name.
    setStyleSheet(QStringLiteral("ui--platform--Popover { background: %1; border: 1px solid %2;"
                                 " border-radius: 8px; }")
                      .arg(kit::toQColor(kit::StyleKit::backgroundColor()).name(),
                           kit::toQColor(kit::StyleKit::tableViewCellSeparatorColor()).name()));
    auto* layout = new QVBoxLayout(this);
    // One pixel keeps the content off the border.
    layout->setContentsMargins(1, 1, 1, 1);
    if (content != nullptr) {
        layout->addWidget(content);
        setAccessibleName(content->accessibleName());
    }
}

Popover::~Popover() = default;

QRect Popover::placement(const QRect& anchor, const QSize& size, const QRect& bounds) {
    QRect place(QPoint(anchor.center().x() - size.width() / 2, anchor.bottom() + 1), size);
    // For an anchor at y 700, 20 high, a popover 150 high and bounds ending at 799, the bottom
    // would be 869; 700 - 150 is still inside, so it goes above and ends at 699.
    if (place.bottom() > bounds.bottom() && anchor.top() - size.height() >= bounds.top()) {
        place.moveBottom(anchor.top() - 1);
    }
    // std::max keeps the upper limit from falling below the lower, which std::clamp requires; a
    // popover wider than the bounds starts at their left edge.
    place.moveLeft(std::clamp(place.left(), bounds.left(),
                              std::max(bounds.left(), bounds.right() - size.width() + 1)));
    place.moveTop(std::clamp(place.top(), bounds.top(),
                             std::max(bounds.top(), bounds.bottom() - size.height() + 1)));
    return place;
}

void Popover::presentFrom(QWidget* anchor) {
    if (anchor != nullptr) {
        presentFromRect(anchor, anchor->rect());
    }
}

void Popover::presentFromCommand(const QAction* command) {
    presentFrom(visibleButtonFor(command));
}

void Popover::presentFromRect(QWidget* view, const QRect& rect) {
    if (view == nullptr) {
        return;
    }
    // Sized first, since both the bounds and the placement depend on the final size.
    adjustSize();
    const QRect anchor(view->mapToGlobal(rect.topLeft()), rect.size());
    setGeometry(placement(anchor, size(), popupBounds(view, size())));
    show();
    if (m_content != nullptr) {
        m_content->setFocus(Qt::PopupFocusReason);
    }
}

void Popover::dismiss() {
    hide();
}

void Popover::hideEvent(QHideEvent* event) {
    QFrame::hideEvent(event);
    Q_EMIT dismissed();
}

}  // namespace ui::platform
