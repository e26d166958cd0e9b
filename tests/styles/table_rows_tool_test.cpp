// The table rows tool on a fixture of its own: lines are cut as the files are read,
// and texts outside plain ASCII come through as the same characters.
#include "styles/style_table_rows.h"

#include <gtest/gtest.h>

#include <QStringList>

namespace {

using styles::tables::findStyleTable;
using styles::tables::sharedText;

QString t(const char16_t* text) {
    return QString::fromUtf16(text);
}

QStringList fields(const styles::tables::StyleTable& table, const styles::tables::Row& row) {
    return {sharedText(table.text(row.table)), sharedText(table.text(row.key)),
            sharedText(table.text(row.provenance)), sharedText(table.text(row.text))};
}

TEST(StyleTableRowsTool, RowsAreTheFixturesLinesInOrder) {
    const auto* table = findStyleTable(u"Fixture");
    ASSERT_NE(table, nullptr);
    const QList<QStringList> expected = {
        {"rhythms", "0", "quoted", "81 20 90 m1 6E"},
        {"lines", t(u"Kurz-\u00e9"), t(u"derived:\u00df rule"), "\"q\" \\ ?\?= \x01 end"},
        {"grooves", "1", "own", t(u"clef \U0001D11E and \u266d")},
        {"rhythms", "0", "quoted", "81 20 90 m1 6E"},  // its "\r" dropped
        {"groups", "root", "", ""},
        {"rhythms", "1n", "quoted", "00 90 32 00"},  // no final newline
    };
    ASSERT_EQ(table->rows.size(), size_t(expected.size()));
    for (qsizetype i = 0; i < expected.size(); ++i)
        EXPECT_EQ(fields(*table, table->rows[size_t(i)]), expected[i]) << "row " << i;
}

TEST(StyleTableRowsTool, TablesAreFoundByTheirFilesName) {
    const auto tables = styles::tables::styleTables();
    ASSERT_EQ(tables.size(), 2u);
    EXPECT_EQ(sharedText(tables[0].className), QStringLiteral("Fixture"));
    EXPECT_EQ(sharedText(tables[1].className), QStringLiteral("OnlyComments"));
    ASSERT_NE(findStyleTable(u"OnlyComments"), nullptr);
    EXPECT_TRUE(findStyleTable(u"OnlyComments")->rows.empty());
    EXPECT_EQ(findStyleTable(u"Fixtur"), nullptr);
    EXPECT_EQ(findStyleTable(u"fixture"), nullptr);
}

}  // namespace
