/*
 * Streams Qt strings, lists, variants and maps as UTF-8 text for test messages; variants and map
 * values go through QVariant::toString(), so one that has no text form prints as an empty text.
 */
#include "support/qt_printers.h"

QT_BEGIN_NAMESPACE

void PrintTo(const QString& text, std::ostream* os) {
    *os << '"' << text.toStdString() << '"';
}

void PrintTo(const QStringList& list, std::ostream* os) {
    *os << '[' << list.join(QStringLiteral(" | ")).toStdString() << ']';
}

void PrintTo(const QVariant& value, std::ostream* os) {
    *os << value.typeName() << '(' << value.toString().toStdString() << ')';
}

void PrintTo(const QVariantMap& map, std::ostream* os) {
    *os << '{';
    for (auto it = map.cbegin(); it != map.cend(); ++it) {
        *os << ' ' << it.key().toStdString() << "=\"" << it.value().toString().toStdString() << '"';
    }
    *os << " }";
}

std::ostream& operator<<(std::ostream& os, const QString& text) {
    return os << text.toStdString();
}

QT_END_NAMESPACE
