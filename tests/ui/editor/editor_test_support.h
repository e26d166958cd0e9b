#pragma once

#include <QString>
#include <QVariantMap>

#include <ostream>

// Readable failures: chart texts with their blanks shown, cells as field lists.
inline void PrintTo(const QString& text, std::ostream* os) {
    *os << '"' << text.toStdString() << '"';
}
inline void PrintTo(const QVariantMap& map, std::ostream* os) {
    *os << '{';
    for (auto it = map.cbegin(); it != map.cend(); ++it) {
        *os << ' ' << it.key().toStdString() << "=\"" << it.value().toString().toStdString() << '"';
    }
    *os << " }";
}
