/*
 * Drives the share dialog and its file helpers with a fake environment, real files in a temporary
 * folder and Qt signal spies. The Share fixture prepares a MIDI and a WAV source and a visible
 * window. A dialog test builds a dialog on one of them, makes a choice by click or through
 * choose(), then reads the outcome from the shared or failed signal, the files on disk, the
 * clipboard or the alert left under the window. The fake logs what the dialog asks of the desktop
 * and answers with values that have to be set before the choice is made. The tests of the copy
 * helpers call them directly, without a dialog.
 */
#include "ui/platform/share_dialog.h"

#include <QApplication>
#include <QClipboard>
#include <QDir>
#include <QFile>
#include <QMimeData>
#include <QSignalSpy>
#include <QTemporaryDir>
#include <QTest>

#include <gtest/gtest.h>

#include <sys/stat.h>

#include "platform_test_support.h"
#include "ui/platform/alert.h"
#include "ui/platform/share_files.h"

namespace ui::platform {
namespace {

using Choice = ShareDialog::Choice;

// Requests are logged in opened and suggestions, and the answers come from public fields. A dialog
// uses the object itself, not a snapshot, so a test may change an answer after the dialog was
// built, as the Save As test does.
class FakeEnvironment final : public ShareEnvironment {
public:
    explicit FakeEnvironment(QString documents) : m_documents(std::move(documents)) {}
    bool openFile(const QString& path) override {
        opened << path;
        return opens;
    }
    // An empty optional stands for a cancelled file chooser. That is the state saveTo starts in,
    // so a test has to set a path before Save As can succeed.
    std::optional<QString> chooseSavePath(QWidget*, const QString& suggested) override {
        suggestions << suggested;
        return saveTo;
    }
    QString documentsFolder() const override { return m_documents; }
    QString saveAsFolder() const override { return userFolder; }

    // Used only as text for the suggested path, so it need not exist. It differs from the
    // documents folder so that a test can tell which of the two a suggestion was built from.
    QString userFolder = QStringLiteral("/home/someone/Documents");
    QStringList opened;
    QStringList suggestions;
    bool opens = true;
    std::optional<QString> saveTo;

private:
    QString m_documents;
};

// An ASSERT leaves only this helper: a failed open marks the test as failed, but the caller
// carries on. The file is closed when the helper returns, so its bytes can be read straight
// afterwards.
void writeFile(const QString& path, const QByteArray& bytes) {
    QFile file(path);
    ASSERT_TRUE(file.open(QIODevice::WriteOnly));
    file.write(bytes);
}

// A file that cannot be opened reads as empty, so comparing with non-empty bytes also proves that
// the file exists.
QByteArray readFile(const QString& path) {
    QFile file(path);
    return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray();
}

// The alert the dialog left over the window, if any.
Alert* lastAlert(QWidget& window) {
    // The search covers the whole tree below the window. Several saves can leave several alerts,
    // and the last in the list is taken.
    const QList<Alert*> alerts = window.findChildren<Alert*>();
    return alerts.isEmpty() ? nullptr : alerts.last();
}

struct Share : ::testing::Test {
    // The Documents folder is only named here, not created, so the first save into it starts
    // without a folder.
    Share() : environment(temp.filePath(QStringLiteral("Documents"))) {
        source = temp.filePath(QStringLiteral("export.mid"));
        writeFile(source, "MThd");
        audio = temp.filePath(QStringLiteral("export.wav"));
        writeFile(audio, "RIFF");
        window.resize(800, 600);
        window.show();
    }
    // Has to stay declared before environment: members are built in declaration order, and the
    // environment's path is taken from this folder.
    QTemporaryDir temp;
    FakeEnvironment environment;
    QString source;
    QString audio;  // the kind of file "Save to Documents" is offered for
    QWidget window;
};

// Three dialogs in turn save the same file under the same title, and each finds the names of the
// earlier rounds taken: first the plain name, then 1, then 2.
TEST_F(Share, SavesToDocumentsUnderTheFirstFreeNumberedName) {
    const QString documents = environment.documentsFolder();
    QStringList saved;
    for (int i = 0; i < 3; ++i) {
        ShareDialog dialog(audio, QStringLiteral("Autumn Leaves"), environment, &window);
        QSignalSpy shared(&dialog, &ShareDialog::shared);
        dialog.presentFrom(nullptr);
        QTest::mouseClick(dialog.button(Choice::SaveToDocuments), Qt::LeftButton);
        ASSERT_EQ(shared.count(), 1);
        // Argument 1 of the signal is the path of the saved copy; only its file name is kept for
        // the comparison below.
        saved << QFileInfo(shared.at(0).at(1).toString()).fileName();
        EXPECT_FALSE(dialog.isVisible());
    }
    EXPECT_EQ(saved,
              (QStringList{"Autumn Leaves.wav", "Autumn Leaves 1.wav", "Autumn Leaves 2.wav"}));
    // Reading the last copy back shows that the bytes arrived, not just that a free name was
    // picked.
    EXPECT_EQ(readFile(QDir(documents).filePath(QStringLiteral("Autumn Leaves 2.wav"))), "RIFF");
    Alert* alert = lastAlert(window);
    ASSERT_NE(alert, nullptr);
    EXPECT_EQ(alert->title(), QStringLiteral("File Saved"));
    EXPECT_TRUE(alert->message().contains(QStringLiteral("Autumn Leaves 2.wav")));
}

TEST_F(Share, TheNumberRuleSkipsEveryTakenName) {
    const QString folder = temp.filePath(QStringLiteral("taken"));
    QDir().mkpath(folder);
    for (const char* name : {"Blues.wav", "Blues 1.wav", "Blues 3.wav"}) {
        writeFile(QDir(folder).filePath(QLatin1String(name)), "x");
    }
    // With the plain name, 1 and 3 taken, the answer is 2: the rule fills the first gap and does
    // not count on from the highest number.
    EXPECT_EQ(QFileInfo(firstFreeFilePath(folder, QStringLiteral("Blues"), QStringLiteral("wav")))
                  .fileName(),
              QStringLiteral("Blues 2.wav"));
    // The extension is part of the name that has to be free, so Blues.wav does not force a number
    // on Blues.m4a.
    EXPECT_EQ(QFileInfo(firstFreeFilePath(folder, QStringLiteral("Blues"), QStringLiteral("m4a")))
                  .fileName(),
              QStringLiteral("Blues.m4a"));
    // Without an extension no dot is added, and the existing "Blues 1.wav" does not block the bare
    // name "Blues 1".
    EXPECT_EQ(QFileInfo(firstFreeFilePath(folder, QStringLiteral("Blues 1"), {})).fileName(),
              QStringLiteral("Blues 1"));
}

TEST_F(Share, ATitleCannotPlaceTheCopyOutsideTheFolder) {
    const QString folder = temp.filePath(QStringLiteral("docs"));
    struct Case {
        const char* name;
        QString title;
        QString expected;
    };
    // The cases share one folder, so their order matters. The title ".." falls back to the
    // source's own base name and takes export.mid, which leaves "export 1.mid" for the empty
    // title. Slashes become underscores, and a NUL is dropped.
    const Case cases[] = {
        {"slashes", QStringLiteral("../../etc/passwd"), QStringLiteral(".._.._etc_passwd.mid")},
        {"dots only", QStringLiteral(".."), QStringLiteral("export.mid")},
        {"empty", QString(), QStringLiteral("export 1.mid")},
        {"a NUL", QStringLiteral("A") + QChar(0) + QStringLiteral("B"), QStringLiteral("AB.mid")},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        const foundation::Result<QString> copy = copyIntoFolder(source, folder, c.title);
        ASSERT_TRUE(copy.ok()) << copy.error().detail.toStdString();
        // The folder is checked apart from the name, because a copy that had climbed out of the
        // folder could still carry the expected file name.
        EXPECT_EQ(QFileInfo(copy.value()).absolutePath(), QDir(folder).absolutePath());
        EXPECT_EQ(QFileInfo(copy.value()).fileName(), c.expected);
    }
}

TEST_F(Share, ASourceThatIsNoRegularFileIsRefusedAndNothingIsWritten) {
    // Opening a pipe for reading normally blocks until a writer appears, so the copy has to find
    // out what kind of file it is before such an open, or this test would hang.
    const QString fifo = temp.filePath(QStringLiteral("pipe.mid"));
    ASSERT_EQ(mkfifo(QFile::encodeName(fifo).constData(), 0600), 0);
    const QString folder = temp.filePath(QStringLiteral("out"));
    // Three kinds of bad source: a pipe, a path with nothing there, and a directory. Both copy
    // functions have to refuse each of them.
    for (const QString& bad : {fifo, temp.filePath(QStringLiteral("missing.mid")), temp.path()}) {
        SCOPED_TRACE(bad.toStdString());
        const foundation::Result<QString> copy =
            copyIntoFolder(bad, folder, QStringLiteral("Song"));
        ASSERT_FALSE(copy.ok());
        EXPECT_EQ(copy.error().key, QStringLiteral("error.file.unreadable"));
        EXPECT_FALSE(copyToPath(bad, QDir(folder).filePath(QStringLiteral("x.mid"))).ok());
    }
    // The list is also empty if the folder was never created, so either outcome passes as long as
    // no file is left behind.
    EXPECT_TRUE(QDir(folder).entryList(QDir::Files).isEmpty());
}

TEST_F(Share, AFailedSaveSaysWhyAndReportsFailure) {
    // A regular file occupies the path of the documents folder, so the folder cannot be made and
    // the save must fail. Unlike removed permissions, this also stops a root user.
    const QString blocked = temp.filePath(QStringLiteral("blocked"));
    writeFile(blocked, "a file where the folder should be");
    FakeEnvironment noFolder(blocked);
    ShareDialog dialog(audio, QStringLiteral("Song"), noFolder, &window);
    QSignalSpy failed(&dialog, &ShareDialog::failed);
    dialog.choose(Choice::SaveToDocuments);
    ASSERT_EQ(failed.count(), 1);
    EXPECT_TRUE(failed.at(0).at(1).toString().startsWith(
        QStringLiteral("Failed to copy data with error message '")));
    ASSERT_NE(lastAlert(window), nullptr);
    // The user and the receiver of the signal get the same text, so the alert is compared with
    // argument 1 of failed.
    EXPECT_EQ(lastAlert(window)->message(), failed.at(0).at(1).toString());
}

TEST_F(Share, SaveAsCopiesWhereTheUserChoseOrStaysWhenCancelled) {
    ShareDialog dialog(source, QStringLiteral("Autumn Leaves"), environment, &window);
    QSignalSpy shared(&dialog, &ShareDialog::shared);
    dialog.presentFrom(nullptr);
    dialog.choose(Choice::SaveAs);  // cancelled
    EXPECT_EQ(shared.count(), 0);
    EXPECT_TRUE(dialog.isVisible());
    // The suggestion joins the environment's Save As folder, the dialog's title and the source's
    // extension, and it is requested even though the user then cancels.
    ASSERT_EQ(environment.suggestions.size(), 1);
    // In the user's own folder, not among the library's files.
    EXPECT_EQ(environment.suggestions.first(),
              QStringLiteral("/home/someone/Documents/Autumn Leaves.mid"));

    const QString target = temp.filePath(QStringLiteral("elsewhere.mid"));
    // Old content is put at the target first. Save As has to write to exactly the chosen path,
    // without the numbering that Save to Documents uses for taken names.
    writeFile(target, "old");
    environment.saveTo = target;
    dialog.choose(Choice::SaveAs);
    ASSERT_EQ(shared.count(), 1);
    EXPECT_EQ(shared.at(0).at(1).toString(), target);
    EXPECT_EQ(readFile(target), "MThd") << "the chosen file is replaced";
}

// The desktop's Save As starts in the user's documents folder (the home folder without
// one), never in the program's own documents folder where the library lives.
TEST(ShareSaveAs, StartsInTheUsersFolderNotTheLibrarys) {
    QTemporaryDir home;
    const QByteArray oldHome = qgetenv("HOME");
    qputenv("HOME", home.path().toUtf8());
    const std::unique_ptr<ShareEnvironment> desktop = makeDesktopShareEnvironment();
    // The same object is asked before and after Documents is created, so the folder has to be
    // looked up at each call and not remembered from construction.
    EXPECT_EQ(desktop->saveAsFolder(), QDir(home.path()).absolutePath());
    ASSERT_TRUE(QDir(home.path()).mkdir(QStringLiteral("Documents")));
    EXPECT_EQ(desktop->saveAsFolder(), QDir(home.path()).filePath(QStringLiteral("Documents")));
    EXPECT_NE(desktop->saveAsFolder(), desktop->documentsFolder());
    qputenv("HOME", oldHome);
}

TEST_F(Share, OpensWithTheDefaultApplicationAndCopiesToTheClipboard) {
    {
        ShareDialog dialog(source, QStringLiteral("Song"), environment, &window);
        QSignalSpy shared(&dialog, &ShareDialog::shared);
        dialog.choose(Choice::Open);
        // The application is handed the source file itself, not a copy of it.
        EXPECT_EQ(environment.opened, QStringList{source});
        EXPECT_EQ(shared.count(), 1);
    }
    {
        // A refused open has to come out as the failed signal. The dialog has no other way to
        // learn of it than the return value of openFile().
        environment.opens = false;
        ShareDialog dialog(source, QStringLiteral("Song"), environment, &window);
        QSignalSpy failed(&dialog, &ShareDialog::failed);
        dialog.choose(Choice::Open);
        EXPECT_EQ(failed.count(), 1);
    }
    ShareDialog dialog(source, QStringLiteral("Song"), environment, &window);
    dialog.choose(Choice::CopyToClipboard);
    const QMimeData* data = QApplication::clipboard()->mimeData();
    ASSERT_NE(data, nullptr);
    ASSERT_EQ(data->urls().size(), 1);
    // The clipboard carries a link to the source file, not its bytes, so the file has to stay in
    // place until it is pasted.
    EXPECT_EQ(data->urls().first().toLocalFile(), source);
}

TEST_F(Share, EveryChoiceIsANamedButtonAndTheDialogOpensAtItsAnchor) {
    auto* anchor = new QPushButton(QStringLiteral("Share"), &window);
    anchor->setGeometry(700, 10, 44, 44);
    anchor->show();
    ShareDialog dialog(audio, QStringLiteral("Song"), environment, &window);
    dialog.presentFrom(anchor);
    // Indexed by the numeric value of Choice, so the order here must follow the enum.
    const QString names[] = {"Open with Default Application", "Save to Documents", "Save As…",
                             "Copy to Clipboard"};
    for (Choice choice :
         {Choice::Open, Choice::SaveToDocuments, Choice::SaveAs, Choice::CopyToClipboard}) {
        QPushButton* button = dialog.button(choice);
        ASSERT_NE(button, nullptr);
        EXPECT_EQ(test::roleOf(button), QAccessible::Button);
        EXPECT_EQ(test::nameOf(button), names[static_cast<int>(choice)]);
    }
    EXPECT_EQ(test::nameOf(&dialog), QStringLiteral("Song"));
    // The anchor covers y 10 to 54 in the window, so the dialog's top has to be at or below the
    // screen position of y 54.
    EXPECT_GE(dialog.y(), anchor->mapToGlobal(QPoint(0, anchor->height())).y());
}

// "Save to Documents" keeps the audio that no other choice keeps: a chart's page, PDF,
// MusicXML or MIDI file is offered the other three choices only.
TEST_F(Share, SaveToDocumentsIsOfferedForAudioFilesAlone) {
    struct Case {
        const char* file;
        bool offered;
    };
    // Upper case counts as the same extension, and only the last extension decides: "Song.wav.pdf"
    // is a PDF.
    const Case cases[] = {{"Song.wav", true},   {"Song.m4a", true},     {"Song.WAV", true},
                          {"Song.html", false}, {"Song.pdf", false},    {"Song.xml", false},
                          {"Song.mid", false},  {"Song.wav.pdf", false}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.file);
        const QString path = temp.filePath(QLatin1String(c.file));
        writeFile(path, "data");
        ShareDialog dialog(path, QStringLiteral("Song"), environment, &window);
        dialog.presentFrom(nullptr);
        QPushButton* save = dialog.button(Choice::SaveToDocuments);
        // Where the choice is not offered, a missing button and a hidden one are both accepted.
        // The static check on the path has to give the same answer.
        EXPECT_EQ(save != nullptr && save->isVisible(), c.offered);
        EXPECT_EQ(ShareDialog::offersSaveToDocuments(path), c.offered);
        for (Choice other : {Choice::Open, Choice::SaveAs, Choice::CopyToClipboard}) {
            ASSERT_NE(dialog.button(other), nullptr);
            EXPECT_TRUE(dialog.button(other)->isVisible());
        }
    }
}

}  // namespace
}  // namespace ui::platform
