// On a library that can only be read, the store itself refuses every change of the
// library or of the per-song settings: nothing changes, the refusal is said once, and
// whatever route forgot to ask first cannot show a change that is not kept.
#include <gtest/gtest.h>

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QJsonDocument>
#include <QJsonObject>
#include <QRegularExpression>
#include <QSet>

#include <cerrno>
#include <functional>

#include "foundation/durable_file.h"
#include "foundation/notification_center.h"
#include "library/library_keys.h"
#include "library_world.h"

namespace library {
namespace {

using testing::LibraryWorld;
using testing::record;

// What the library holds that a change could touch, as one comparable text.
QString view(SongBook& book) {
    const LibraryData data = book.snapshot();
    QStringList songs;
    for (auto it = data.songs.cbegin(); it != data.songs.cend(); ++it) {
        songs << it.key() + "=" + it->composer + "/" + it->style + "/" + it->keySignature + "/" +
                     it->chordProgression;
    }
    songs.sort();
    const auto map = [](const QVariantMap& values) {
        return QString::fromUtf8(
            QJsonDocument(QJsonObject::fromVariantMap(values)).toJson(QJsonDocument::Compact));
    };
    return QStringList{
        songs.join(u'|'),           data.userSongTitles.join(u'|'),     data.mainLibrary.join(u'|'),
        data.trashed.join(u'|'),    data.lastViewed.join(u'|'),         data.lastImport.join(u'|'),
        data.lastEdited.join(u'|'), data.indexes.songStyles.join(u'|'), map(data.persistence),
        map(data.playlists),        map(data.playerPersistence),        map(data.chordDiagrams)}
        .join(u'\n');
}

model::Song newSong(const QString& title) {
    model::Song song;
    song.title = title;
    song.composer = "Me";
    song.style = "Funk";
    song.keySignature = "E";
    song.chordProgression = "[E7   Z";
    return song;
}

// Every public operation of SongBook that changes the library or its per-song settings,
// each with arguments that change the fixture's library (Alpha and Bravo in the main
// list, Charlie in the trash and in "Other", "Gig" holding Alpha and Bravo, settings of
// Alpha).
struct Operation {
    const char* name;
    std::function<void(SongBook&)> call;
};

const QList<Operation>& operations() {
    static const QList<Operation> table = {
        {"addToRecentList",
         [](SongBook& b) { b.addToRecentList(RecentList::LastEdited, "Alpha"); }},
        {"setRecentList",
         [](SongBook& b) { b.setRecentList(RecentList::LastImported, {"Bravo"}); }},
        {"addSongStyle", [](SongBook& b) { (void)b.addSongStyle("My Groove"); }},
        {"addUserSong",
         [](SongBook& b) { (void)b.addUserSong("New", "Me", "Funk", "", "E", "[E7   Z"); }},
        {"addSongToLibrary", [](SongBook& b) { (void)b.addSongToLibrary(newSong("Added")); }},
        {"updateSong",
         [](SongBook& b) {
             model::Song song = newSong("Alpha");
             song.composer = "Someone Else";
             (void)b.updateSong(song);
         }},
        {"saveEdit",
         [](SongBook& b) {
             SongEdit edit;
             edit.song = newSong("Edited");
             (void)b.saveEdit(edit);
         }},
        {"changeAtOnce",
         [](SongBook& b) { (void)b.changeAtOnce([&b] { (void)b.trashSong("Alpha"); }); }},
        {"renameSongInPlaylists", [](SongBook& b) { b.renameSongInPlaylists("Alpha", "Alpha 2"); }},
        {"renameTrashedSong", [](SongBook& b) { (void)b.renameTrashedSong("Charlie"); }},
        {"deleteSong", [](SongBook& b) { b.deleteSong("Bravo"); }},
        {"restoreExercises", [](SongBook& b) { (void)b.restoreExercises(); }},
        {"eraseAllContent", [](SongBook& b) { b.eraseAllContent(); }},
        {"trashSong", [](SongBook& b) { (void)b.trashSong("Alpha"); }},
        {"untrashSong", [](SongBook& b) { (void)b.untrashSong("Charlie"); }},
        {"addSongToUntrash", [](SongBook& b) { b.addSongToUntrash("Charlie"); }},
        {"emptyTrash", [](SongBook& b) { (void)b.emptyTrash(); }},
        {"checkSanityOfPlaylists", [](SongBook& b) { (void)b.checkSanityOfPlaylists(); }},
        {"createPlaylist", [](SongBook& b) { (void)b.createPlaylist("New List"); }},
        {"renamePlaylist", [](SongBook& b) { (void)b.renamePlaylist("Gig", "Show"); }},
        {"deletePlaylist", [](SongBook& b) { (void)b.deletePlaylist("Gig"); }},
        {"addSongToPlaylist", [](SongBook& b) { (void)b.addSongToPlaylist("Gig", "Alpha"); }},
        {"removeSongFromPlaylist",
         [](SongBook& b) { (void)b.removeSongFromPlaylist("Gig", "Alpha"); }},
        {"movePlaylistEntry", [](SongBook& b) { (void)b.movePlaylistEntry("Gig", 0, 1); }},
        {"removePlaylistEntry", [](SongBook& b) { (void)b.removePlaylistEntry("Gig", 0); }},
        {"addSongToPlaylistWithSettings",
         [](SongBook& b) { (void)b.addSongToPlaylistWithSettings("Gig", "Bravo", "", false); }},
        {"removePlaylistEntryWithSettings",
         [](SongBook& b) { (void)b.removePlaylistEntryWithSettings("Gig", 0, true); }},
        {"removeSongFromPlaylistWithSettings",
         [](SongBook& b) { b.removeSongFromPlaylistWithSettings("Gig", "Alpha"); }},
        {"reorderPlaylist",
         [](SongBook& b) {
             (void)b.reorderPlaylist("Gig", {"Bravo", "Alpha"});
         }},
        {"movePlaylist", [](SongBook& b) { (void)b.movePlaylist(0, 1); }},
        {"trashPlaylistAndSongs", [](SongBook& b) { (void)b.trashPlaylistAndSongs("Gig"); }},
        {"untrashAll", [](SongBook& b) { b.untrashAll(); }},
        {"setTransposition", [](SongBook& b) { b.setTransposition("Alpha", "", 3, 0); }},
        {"setPlayerSetting",
         [](SongBook& b) {
             b.setPlayerSetting(QString(keys::kPlayerTempo), QString("140"), "Bravo", "");
         }},
        {"renamePlayerSettings",
         [](SongBook& b) {
             b.renamePlayerSettings("Alpha", QString(keys::kPlayerTempo), "Bravo");
         }},
        {"copySettings", [](SongBook& b) { b.copySettings("Alpha", "", "Gig"); }},
        {"setChordDiagram",
         [](SongBook& b) { b.setChordDiagram(QString(keys::kDiagramGuitar), 2, "E7", "Bravo"); }},
        {"removeChordDiagrams",
         [](SongBook& b) { b.removeChordDiagrams(QString(keys::kDiagramGuitar), "Alpha"); }},
        {"removeAllChordDiagrams", [](SongBook& b) { b.removeAllChordDiagrams("Alpha"); }},
        {"renameAllChordDiagrams", [](SongBook& b) { b.renameAllChordDiagrams("Alpha", "Delta"); }},
    };
    return table;
}

// The public functions of SongBook that are no change of the user's, with why.
const QSet<QString>& notChanges() {
    static const QSet<QString> names = {
        "files",           // the files' part: loads, saves and their outcome
        "exchange",        // the exchange's imports end in the operations above
        "canStoreChange",  // the question itself
        "setupSongsSort",  // the indexes, made again from what is stored
        "refreshComposersAndStyles",
        "sortEverything",
        "finaliseSongsToUntrash",
        "transposition",  // a read (a stored key out of range is cleaned unsaid)
        "savePersistenceDataInBackground",
        "savePersistenceData",
        "savePersistenceDataUserDefaults",
        "finishSaves",
    };
    return names;
}

// The declarations of `section`, each whole (an inline body included), split where a
// ";" or a closing "}" ends one at the outermost level.
QStringList declarationsIn(const QString& section) {
    QStringList declarations;
    QString current;
    int depth = 0;
    for (const QChar c : section) {
        current += c;
        if (c == u'{') {
            ++depth;
        } else if (c == u'}' && --depth == 0) {
            declarations << current.simplified();
            current.clear();
        } else if (c == u';' && depth == 0) {
            declarations << current.simplified();
            current.clear();
        }
    }
    return declarations;
}

// The public functions the header declares that may change the library: every one that
// is neither static nor const, nor a constructor, a destructor or an assignment.
QSet<QString> changingFunctionsOfTheHeader() {
    QFile header(QStringLiteral(ZORVI_SOURCE_DIR "/src/library/song_book.h"));
    if (!header.open(QIODevice::ReadOnly)) {
        return {};
    }
    QString text = QString::fromUtf8(header.readAll());
    text.remove(QRegularExpression(QStringLiteral("//[^\n]*")));
    const qsizetype begin = text.indexOf(QStringLiteral("class SongBook {"));
    const qsizetype publicAt = text.indexOf(QStringLiteral("public:"), begin) + 7;
    const qsizetype privateAt = text.indexOf(QStringLiteral("private:"), publicAt);
    QSet<QString> names;
    for (const QString& declaration : declarationsIn(text.mid(publicAt, privateAt - publicAt))) {
        const qsizetype open = declaration.indexOf(u'(');
        if (open < 0 || declaration.startsWith(QLatin1String("static ")) ||
            declaration.startsWith(QLatin1String("using "))) {
            continue;
        }
        const QRegularExpressionMatch named =
            QRegularExpression(QStringLiteral("([~\\w]+)\\s*$")).match(declaration.left(open));
        if (!named.hasMatch()) {
            continue;
        }
        const QString name = named.captured(1);
        if (name == QLatin1String("SongBook") || name.startsWith(u'~') ||
            name.startsWith(QLatin1String("operator"))) {
            continue;
        }
        // Past the parameters' closing parenthesis: "const" makes it a read.
        qsizetype at = open;
        for (int parens = 0; at < declaration.size(); ++at) {
            if (declaration.at(at) == u'(') {
                ++parens;
            } else if (declaration.at(at) == u')' && --parens == 0) {
                break;
            }
        }
        if (declaration.mid(at + 1).trimmed().startsWith(QLatin1String("const"))) {
            continue;
        }
        names.insert(name);
    }
    return names;
}

class ReadOnlyRefusalTest : public ::testing::Test {
protected:
    void SetUp() override {
        world.writeLibraryFile({record("Alpha"), record("Bravo"), record("Charlie")});
        world.store("TRASHED_SONGS_ARRAY", QStringList{"Charlie"});
        world.store("PLAYLIST_NAMES", QStringList{"Gig", "Other"});
        world.store("PLAYLISTS_ARRAY",
                    QVariantList{QStringList{"Alpha", "Bravo"}, QStringList{"Charlie"}});
        auto book = world.open();
        book->setTransposition("Alpha", "", 5, 0);
        book->setPlayerSetting(QString(keys::kPlayerTempo), QString("90"), "Alpha", "");
        book->setChordDiagram(QString(keys::kDiagramGuitar), 1, "E7", "Alpha");
        ASSERT_TRUE(book->savePersistenceData().ok());
    }
    void TearDown() override { foundation::setDurableFailureHook({}); }

    // The medium read-only: the lock file will not open for writing.
    void makeReadOnly() {
        const QString folder = QDir(world.documents()).absolutePath() + QLatin1Char('/');
        foundation::setDurableFailureHook(
            [folder](foundation::DurableStep step, const QString& path) {
                return step == foundation::DurableStep::Lock && path.startsWith(folder) ? EROFS : 0;
            });
    }

    LibraryWorld world;
};

// The table holds every changing function of the header, so a new one cannot be missed.
TEST_F(ReadOnlyRefusalTest, TheTableHoldsEveryChangingFunctionOfTheHeader) {
    const QSet<QString> declared = changingFunctionsOfTheHeader();
    ASSERT_FALSE(declared.isEmpty());
    QSet<QString> listed = notChanges();
    for (const Operation& operation : operations()) {
        listed.insert(QString::fromLatin1(operation.name));
    }
    for (const QString& name : declared) {
        EXPECT_TRUE(listed.contains(name))
            << name.toStdString() << ": add it to the operations or to notChanges()";
    }
    for (const QString& name : listed) {
        EXPECT_TRUE(declared.contains(name)) << name.toStdString() << " is no longer declared";
    }
}

// Each operation, on a library that can be written, changes it (so the case means
// something); on one that can only be read, it changes nothing, its refusal is said
// once, and nothing announces a change or is stored. The custom style used to join the
// style list and be dropped at the next load, unsaid.
TEST_F(ReadOnlyRefusalTest, EveryChangeIsRefusedByTheStoreAndSaidOnce) {
    for (const Operation& operation : operations()) {
        SCOPED_TRACE(operation.name);
        const QByteArray songs = world.bytesOf(world.libraryFile());
        const QByteArray settings = world.bytesOf(world.defaultsFile());
        {
            world.reopenDefaults();
            auto book = world.open();
            const QString before = view(*book);
            operation.call(*book);
            EXPECT_NE(view(*book), before) << "the case changes nothing where it can be stored";
            book->finishSaves();
        }
        // What that stored (an emptied trash saves at once) is undone for the next case.
        world.writeLibraryBytes(songs);
        ASSERT_TRUE(foundation::writeFileDurably(world.defaultsFile(), settings).ok());
        world.reopenDefaults();
        makeReadOnly();
        auto book = world.open();
        ASSERT_FALSE(book->files().readOnlyReason().isEmpty());
        const QString before = view(*book);
        int refusals = 0;
        int changes = 0;
        auto& center = foundation::NotificationCenter::defaultCenter();
        const foundation::ObserverToken refused =
            center.addObserver(kLibraryChangeRefusedNotification, book.get(),
                               [&](const foundation::Notification&) { ++refusals; });
        const foundation::ObserverToken changed =
            center.addObserver(kLibraryChangedNotification, book.get(),
                               [&](const foundation::Notification&) { ++changes; });
        operation.call(*book);
        EXPECT_EQ(view(*book), before);
        EXPECT_EQ(refusals, 1);
        EXPECT_EQ(changes, 0);
        EXPECT_EQ(book->files().refusedChange().error().key, "LIBRARY_READ_ONLY");
        book->finishSaves();
        book.reset();
        foundation::setDurableFailureHook({});
        EXPECT_EQ(world.bytesOf(world.libraryFile()), songs);
        EXPECT_EQ(world.bytesOf(world.defaultsFile()), settings);
    }
}

}  // namespace
}  // namespace library
