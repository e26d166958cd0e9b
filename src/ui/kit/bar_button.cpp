#include "ui/kit/bar_button.h"

#include <QIcon>
#include <QPixmap>
#include <QToolButton>

namespace ui::kit {

std::unique_ptr<QToolButton> barButtonItemWithCustomImage(const QImage& image,
                                                          std::function<void()> action) {
    auto button = std::make_unique<QToolButton>();
    button->setAutoRaise(true);
    button->setFixedSize(40, 44);
    button->setIcon(QIcon(QPixmap::fromImage(image)));
    button->setIconSize(image.deviceIndependentSize().toSize());
    QObject::connect(button.get(), &QToolButton::clicked, [action = std::move(action)] {
        if (action) {
            action();
        }
    });
    return button;
}

}  // namespace ui::kit
