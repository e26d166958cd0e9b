// The pattern tables are compiled from data/tables/*.tsv into constant rows; the rows
// and the tables the styles build from them must be what the files themselves say.
#include "styles/data_style.h"
#include "styles/style_catalog.h"

#include <gtest/gtest.h>

#include <QDir>
#include <QFile>
#include <QFileInfo>

#include <array>

namespace {

const QString kTablesDir = QStringLiteral(ZORVI_SOURCE_DIR "/src/styles/data/tables");

// The file read as the program read it before the rows were compiled in.
QVector<styles::PatternRow> fileRows(const QString& path) {
    QVector<styles::PatternRow> rows;
    QFile file(path);
    if (!file.open(QIODevice::ReadOnly))
        return rows;
    const QString text = QString::fromUtf8(file.readAll());
    for (QString line : text.split(u'\n', Qt::SkipEmptyParts)) {
        if (line.endsWith(u'\r'))
            line.chop(1);
        if (line.isEmpty() || line.startsWith(u'#'))
            continue;
        const QStringList f = line.split(u'\t');
        if (f.size() >= 4)
            rows.append({f[0], f[1], f[2], f[3]});
    }
    return rows;
}

QStringList tableFiles() {
    return QDir(kTablesDir).entryList({QStringLiteral("*.tsv")}, QDir::Files, QDir::Name);
}

TEST(StyleTableRows, EveryFileIsCompiledInWithItsRowsInOrder) {
    const QStringList files = tableFiles();
    ASSERT_FALSE(files.isEmpty());
    for (const QString& name : files) {
        const QString className = QFileInfo(name).completeBaseName();
        SCOPED_TRACE(className.toStdString());
        const auto expected = fileRows(kTablesDir + u'/' + name);
        const auto rows = styles::patternRows(className);
        ASSERT_FALSE(expected.isEmpty());
        ASSERT_EQ(rows.size(), expected.size());
        for (qsizetype i = 0; i < rows.size(); ++i) {
            SCOPED_TRACE(i);
            EXPECT_EQ(rows[i].table, expected[i].table);
            EXPECT_EQ(rows[i].key, expected[i].key);
            EXPECT_EQ(rows[i].provenance, expected[i].provenance);
            EXPECT_EQ(rows[i].text, expected[i].text);
        }
    }
}

TEST(StyleTableRows, EveryStyleHasItsFileAndNoOtherTableExists) {
    const QStringList files = tableFiles();
    for (const auto& record : styles::styleRecords()) {
        EXPECT_TRUE(files.contains(record.className + QStringLiteral(".tsv")))
            << record.className.toStdString();
    }
    EXPECT_EQ(files.size(), styles::styleRecords().size());
    EXPECT_TRUE(styles::patternRows(QStringLiteral("NoSuchStyle")).isEmpty());
    EXPECT_TRUE(styles::patternRows(QString()).isEmpty());
}

// The styles' tables hold every text of its key in file order, and a group's qualities
// cut at spaces, as the file's rows give them.
TEST(StyleTableRows, StyleTablesAreTheFilesRows) {
    for (const auto& record : styles::styleRecords()) {
        SCOPED_TRACE(record.className.toStdString());
        styles::StyleTables expected;
        for (const auto& row : fileRows(kTablesDir + u'/' + record.className + ".tsv")) {
            if (row.table == u"rhythms")
                expected.rhythms[row.key].append(row.text);
            else if (row.table == u"lines")
                expected.lines[row.key].append(row.text);
            else if (row.table == u"grooves")
                expected.grooves[row.key].append(row.text);
            else if (row.table == u"groups")
                expected.groups[row.key] = row.text.split(u' ', Qt::SkipEmptyParts);
        }
        const styles::StyleTables& tables = styles::tablesFor(record.className);
        EXPECT_EQ(tables.rhythms, expected.rhythms);
        EXPECT_EQ(tables.lines, expected.lines);
        EXPECT_EQ(tables.grooves, expected.grooves);
        EXPECT_EQ(tables.groups, expected.groups);
    }
}

// A shared text behaves as an owned one: changing a copy leaves the table alone.
TEST(StyleTableRows, ChangingATextChangesOnlyTheCopy) {
    const auto rows = styles::patternRows(QStringLiteral("JazzMediumSwing"));
    ASSERT_FALSE(rows.isEmpty());
    const QString before = rows.front().text;
    QString copy = rows.front().text;
    copy.replace(u'0', u'x');
    copy.append(u'!');
    EXPECT_NE(copy, before);
    EXPECT_EQ(styles::patternRows(QStringLiteral("JazzMediumSwing")).front().text, before);
    // A consumer asking for a terminated buffer gets one, though the rows are contiguous.
    const QString key = rows.front().key;
    EXPECT_EQ(QString::fromUtf16(reinterpret_cast<const char16_t*>(key.utf16())), key);
}

}  // namespace
