/*
 * Checks the copy of an exported audio file into a documents folder: which paths are offered, how
 * the copy is named, and what message the user gets. The tests work in temporary folders and pass
 * the result of saveToDisk() to saveToDiskMessage(), which words both success and failure. The
 * source must be left in place, and a failed copy must leave no target file.
 */
#include "player/save_to_disk.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QTemporaryDir>

#include <gtest/gtest.h>

namespace {

QString writeFile(const QString& path, const QByteArray& bytes) {
    QFile file(path);
    // EXPECT and not ASSERT, because a gtest ASSERT cannot be used in a function that returns a
    // value. The file is closed on return, so its bytes are written before a test copies it.
    EXPECT_TRUE(file.open(QIODevice::WriteOnly));
    file.write(bytes);
    return path;
}

TEST(SaveToDisk, OfferedForLowerCaseWavAndM4aOnly) {
    // Only the end of the file name counts: a folder called x.wav does not make a.mp3 eligible,
    // and a bare "wav" without a dot is no suffix.
    const std::pair<const char*, bool> cases[] = {
        {"/tmp/a.wav", true},  {"/tmp/a.m4a", true},        {"/tmp/a.WAV", false},
        {"/tmp/a.M4a", false}, {"/tmp/a.mid", false},       {"/tmp/a.wav.txt", false},
        {"/tmp/wav", false},   {"/tmp/x.wav/a.mp3", false},
    };
    for (const auto& [path, offered] : cases) {
        SCOPED_TRACE(path);
        EXPECT_EQ(player::canSaveToDisk(path), offered);
    }
}

TEST(SaveToDisk, NumbersTheCopyWhenTheNameIsTakenAndKeepsTheBytes) {
    QTemporaryDir dir;
    const QString source = writeFile(dir.filePath("export.wav"), "RIFF....WAVE");
    const QString docs = dir.filePath("Documents");  // made on first use
    QStringList saved;
    // The first copy takes the plain title, and numbering starts at 1 with the second. The bytes
    // are no real audio, so the copy must not depend on their content.
    for (int i = 0; i < 3; ++i) {
        const auto copy = player::saveToDisk(source, "My Tune", docs);
        ASSERT_TRUE(copy.ok()) << copy.error().detail.toStdString();
        EXPECT_EQ(QFileInfo(*copy).absolutePath(), QDir(docs).absolutePath());
        saved << QFileInfo(*copy).fileName();
    }
    EXPECT_EQ(saved, (QStringList{"My Tune.wav", "My Tune 1.wav", "My Tune 2.wav"}));
    QFile copy(QDir(docs).filePath("My Tune 2.wav"));
    ASSERT_TRUE(copy.open(QIODevice::ReadOnly));
    EXPECT_EQ(copy.readAll(), "RIFF....WAVE");
    EXPECT_TRUE(QFile::exists(source));
    EXPECT_EQ(player::saveToDiskMessage(player::saveToDisk(source, "My Tune", docs)),
              "Copied to the documents folder. Find it there with your file manager.");
}

// A title is text from a song link; it must not steer the copy out of the folder.
TEST(SaveToDisk, ATitleWithPathSeparatorsStaysInTheFolder) {
    QTemporaryDir dir;
    const QString source = writeFile(dir.filePath("take.m4a"), "ftyp");
    const QString docs = dir.filePath("Documents");
    const auto copy = player::saveToDisk(source, "../../etc/Blues: A/B", docs);
    ASSERT_TRUE(copy.ok());
    EXPECT_EQ(QFileInfo(*copy).absolutePath(), QDir(docs).absolutePath());
    // Each slash and colon becomes an underscore while dots and blanks stay, so "../" turns into
    // ".._" and names no parent folder. The extension comes from the source file, not from the
    // title.
    EXPECT_EQ(QFileInfo(*copy).fileName(), ".._.._etc_Blues_ A_B.m4a");
}

TEST(SaveToDisk, AFailedCopySaysWhyAndLeavesNothing) {
    QTemporaryDir dir;
    // The source was never written, so the copy fails although the target folder exists.
    const auto copy = player::saveToDisk(dir.filePath("gone.m4a"), "My Tune", dir.path());
    ASSERT_FALSE(copy.ok());
    EXPECT_EQ(copy.error().key, "player.error.copy_failed");
    const QString message = player::saveToDiskMessage(copy);
    EXPECT_TRUE(message.startsWith("Failed to copy data with error message '"));
    EXPECT_TRUE(message.endsWith("'."));
    // Longer than the same sentence with empty quotes, so a reason must stand between them.
    EXPECT_GT(message.size(), QString("Failed to copy data with error message ''.").size());
    EXPECT_FALSE(QFile::exists(dir.filePath("My Tune.m4a")));
}

}  // namespace
