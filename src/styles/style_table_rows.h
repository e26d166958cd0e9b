#pragma once

#include <QString>
#include <QStringView>

#include <cstdint>
#include <span>
#include <string_view>

// The styles' pattern tables as constant rows, written at build time from
// data/tables/*.tsv by tools/catalog/style_table_rows.py. The texts are UTF-16 in
// read-only storage, so the program wraps them as QStrings without copying them.
namespace styles::tables {

// A text of a style's table, by its place in the style's texts. Offsets rather than
// pointers keep the rows free of load-time relocations, so only the pages read are
// faulted in.
struct Text {
    std::uint32_t offset = 0;
    std::uint16_t size = 0;
    std::uint16_t chunk = 0;  // which of the style's text arrays
};

struct Row {
    Text table;
    Text key;
    Text provenance;
    Text text;
};

struct StyleTable {
    std::u16string_view className;
    const char16_t* const* chunks = nullptr;  // the style's text arrays
    std::span<const Row> rows;                // in file order

    std::u16string_view text(Text t) const { return {chunks[t.chunk] + t.offset, t.size}; }
};

// Every style's table, in class-name order.
std::span<const StyleTable> styleTables();

// The table of a class name; nullptr when the style has none.
inline const StyleTable* findStyleTable(QStringView className) {
    for (const StyleTable& table : styleTables()) {
        if (QStringView(table.className) == className)
            return &table;
    }
    return nullptr;
}

// The constant text as a QString that shares it: no copy, and a change detaches.
// The text is not followed by a 0.
inline QString sharedText(std::u16string_view text) {
    return QString::fromRawData(reinterpret_cast<const QChar*>(text.data()),
                                qsizetype(text.size()));
}

}  // namespace styles::tables
