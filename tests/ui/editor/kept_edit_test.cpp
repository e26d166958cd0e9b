#include <gtest/gtest.h>

#include "foundation/log.h"
#include "ui/editor/kept_edit.h"

#include <QDir>
#include <QFile>
#include <QTemporaryDir>

namespace ui::editor {
namespace {

// The edit kept at a signal's end comes back whole at the next start, renamed or not, from
// a playlist or not; a file that is no such edit (damaged, empty, another file) gives
// none, without a crash, and the offer just does not come.
TEST(KeptEdit, ComesBackWholeAndADamagedFileGivesNone) {
    QTemporaryDir folder;
    const QString path = keptEditPath(folder.path());
    EXPECT_FALSE(readKeptEdit(path).has_value());  // none kept

    model::Song song;
    song.title = "Renamed Tune";
    song.composer = "Doe Jane";
    song.style = "Bossa Nova";
    song.keySignature = "F";
    song.chordProgression = "[T44F^7 |G-7 C7 Z ";
    for (const bool renamed : {true, false}) {
        SCOPED_TRACE(renamed ? "renamed, from a playlist" : "as it was, from the library");
        const KeptEdit kept{song, renamed ? QString("Old Tune") : QString(),
                            renamed ? std::optional<QString>("Gig") : std::nullopt};
        ASSERT_TRUE(keepEdit(kept, path).ok());
        const std::optional<KeptEdit> back = readKeptEdit(path);
        ASSERT_TRUE(back.has_value());
        EXPECT_EQ(back->song.title, song.title);
        EXPECT_EQ(back->song.composer, song.composer);
        EXPECT_EQ(back->song.style, song.style);
        EXPECT_EQ(back->song.keySignature, song.keySignature);
        EXPECT_EQ(back->song.chordProgression, song.chordProgression);
        EXPECT_EQ(back->renamedFrom, kept.renamedFrom);
        EXPECT_EQ(back->renamedFrom.isNull(), !renamed);
        EXPECT_EQ(back->playlist, kept.playlist);
    }
    forgetKeptEdit(path);
    EXPECT_FALSE(QFile::exists(path));
    forgetKeptEdit(path);  // nothing there: no failure

    const foundation::LogCapture quiet;
    for (const QByteArray& bytes :
         {QByteArray(), QByteArray("bplist00 damaged"), QByteArray("<plist><array/></plist>"),
          QByteArray("<?xml version=\"1.0\"?><plist><dict><key>song</key><string>x</string>"
                     "</dict></plist>")}) {
        QFile file(path);
        ASSERT_TRUE(file.open(QIODevice::WriteOnly | QIODevice::Truncate));
        file.write(bytes);
        file.close();
        EXPECT_FALSE(readKeptEdit(path).has_value()) << bytes.toStdString();
    }
}

}  // namespace
}  // namespace ui::editor
