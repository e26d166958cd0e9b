/*
 * Checks the shared string table built from the compiled-in files, then a table merged from
 * temporary files, some of them broken.
 */
#include <gtest/gtest.h>

#include <QFile>
#include <QTemporaryDir>

#include "foundation/localization.h"
#include "foundation/log.h"

namespace {

using foundation::Localization;

// ASSERT_TRUE leaves only this helper, so after a failed open the calling test carries on. The
// bytes are flushed when file is destroyed on return.
void writeFile(const QString& path, const QByteArray& bytes) {
    QFile file(path);
    ASSERT_TRUE(file.open(QIODevice::WriteOnly));
    file.write(bytes);
}

TEST(Localization, SharedTableLoadsEveryModulesFile) {
    EXPECT_TRUE(
        Localization::stringFiles().contains(QStringLiteral(":/strings/en/foundation.json")));
    EXPECT_EQ(foundation::tr(QStringLiteral("app.loading.library")),
              QStringLiteral("Loading the library\u2026"));
    // An unknown key comes back as its own text.
    EXPECT_EQ(foundation::tr(QStringLiteral("no.such.key")), QStringLiteral("no.such.key"));
}

TEST(Localization, MergesFilesAndSkipsBadOnes) {
    QTemporaryDir dir;
    ASSERT_TRUE(dir.isValid());
    writeFile(dir.filePath("a.json"), R"({"one": "One", "shared": "from a", "count": "%@ of %i"})");
    writeFile(dir.filePath("b.json"), R"({"two": "Two", "shared": "from b", "bad": 3})");
    writeFile(dir.filePath("c.json"), R"(["not", "an", "object"])");
    writeFile(dir.filePath("d.json"), R"({"truncated": )");

    // Has to exist before the table, because the warnings are logged while it loads.
    foundation::LogCapture capture;
    const Localization table(Localization::stringFiles(dir.path()));
    EXPECT_EQ(table.text(QStringLiteral("one")), QStringLiteral("One"));
    EXPECT_EQ(table.text(QStringLiteral("two")), QStringLiteral("Two"));
    EXPECT_EQ(table.text(QStringLiteral("shared")), QStringLiteral("from b"));
    EXPECT_FALSE(table.contains(QStringLiteral("bad")));
    // The four are one, two, shared and count. The number under "bad" is dropped without losing
    // the rest of b.json.
    EXPECT_EQ(table.size(), 4);
    EXPECT_TRUE(capture.contains(QStringLiteral("repeats the key shared")));
    EXPECT_TRUE(capture.contains(QStringLiteral("c.json")));
    EXPECT_TRUE(capture.contains(QStringLiteral("d.json")));
}

}  // namespace
