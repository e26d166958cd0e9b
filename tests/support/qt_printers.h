#pragma once

// Readable failures for the Qt values the tests compare: texts quoted, lists and maps
// spelled out, a variant with its type. GoogleTest finds these by argument lookup, so a
// test only includes this header.

#include <QString>
#include <QStringList>
#include <QVariant>
#include <QVariantMap>

#include <ostream>

QT_BEGIN_NAMESPACE
void PrintTo(const QString& text, std::ostream* os);              // "text"
void PrintTo(const QStringList& list, std::ostream* os);          // [a | b]
void PrintTo(const QVariant& value, std::ostream* os);            // typeName(value)
void PrintTo(const QVariantMap& map, std::ostream* os);           // { key="value" ... }
std::ostream& operator<<(std::ostream& os, const QString& text);  // unquoted
QT_END_NAMESPACE
