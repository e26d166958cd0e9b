#include "ui/kit/search_field.h"

#include <QLineEdit>

#include <memory>

namespace ui::kit {

void enableClearButtonWithFirstText(QLineEdit& field) {
    if (!field.text().isEmpty()) {
        field.setClearButtonEnabled(true);
        return;
    }
    auto connection = std::make_shared<QMetaObject::Connection>();
    *connection = QObject::connect(&field, &QLineEdit::textChanged, &field,
                                   [&field, connection](const QString& text) {
                                       if (text.isEmpty()) {
                                           return;
                                       }
                                       QObject::disconnect(*connection);
                                       field.setClearButtonEnabled(true);
                                   });
}

}  // namespace ui::kit
