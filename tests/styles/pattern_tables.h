#pragma once

// A style's pattern tables as the styles tests read them.
#include "styles/style_catalog.h"

#include <QString>
#include <QStringList>

#include <map>

namespace styletest {

using Table = std::map<QString, QStringList>;

// The rows of one table of a style ("rhythms", "lines" or "grooves"): key ->
// alternatives in file order.
inline Table tableOf(const QString& style, const QString& table) {
    Table out;
    for (const auto& row : styles::patternRows(style))
        if (row.table == table)
            out[row.key].append(row.text);
    return out;
}

}  // namespace styletest
