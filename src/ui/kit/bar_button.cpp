#include "ui/kit/bar_button.h"

#include <QIcon>
#include <QPixmap>
#include <QToolButton>

#include "ui/kit/image_additions.h"
#include "ui/kit/image_title_button.h"

namespace ui::kit {
namespace {

// A disabled bar button is its image faded, as the system's bar buttons are: the
// style's own greyed copy keeps the outline bright on the dark bar and looks enabled.
constexpr double kDisabledAlpha = 0.3;

}  // namespace

std::unique_ptr<QToolButton> barButtonItemWithCustomImage(const QImage& image,
                                                          std::function<void()> action) {
    auto button = std::make_unique<QToolButton>();
    button->setAutoRaise(true);
    button->setFixedSize(40, 44);
    QIcon icon(QPixmap::fromImage(image));
    icon.addPixmap(QPixmap::fromImage(imageByApplyingAlpha(image, kDisabledAlpha)),
                   QIcon::Disabled);
    button->setIcon(icon);
    button->setIconSize(image.deviceIndependentSize().toSize());
    QObject::connect(button.get(), &QToolButton::clicked, [action = std::move(action)] {
        if (action) {
            action();
        }
    });
    return button;
}

std::unique_ptr<QWidget> barButtonItemWithImage(const QImage& image, const QString& title,
                                                std::function<void()> action) {
    auto container = std::make_unique<QWidget>();
    auto* button = new ImageTitleButton(image, title, container.get());
    container->setFixedSize(button->size());
    QObject::connect(button, &QAbstractButton::clicked, [action = std::move(action)] {
        if (action) {
            action();
        }
    });
    return container;
}

}  // namespace ui::kit
