#include <QBuffer>
#include <QDir>
#include <QFile>
#include <QImage>
#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>
#include <QNetworkAccessManager>
#include <QProcess>
#include <QSignalSpy>
#include <QTemporaryDir>
#include <QTreeView>

#include <gtest/gtest.h>
#include <taglib/fileref.h>
#include <taglib/tag.h>

#include "audio/file_preview.h"
#include "audio/recording_decoder.h"
#include "forum_test_support.h"
#include "foundation/clock.h"
#include "foundation/paths.h"
#include "loopback_server.h"
#include "ui/forums/external_links.h"
#include "ui/forums/music_folder_search.h"
#include "ui/forums/song_search_view_controller.h"
#include "ui/forums/store_search.h"
#include "ui/platform/alert.h"
#include "ui/platform/scheduler.h"

namespace ui::forums {
namespace {

using test::FakeLinks;
using test::LoopbackServer;
using test::waitFor;

// Stands in for the sound output: it makes no sound, logs the calls in order and lets a test
// choose how a start fails, at once through `refusal` or afterwards through `lateRefusal`.
class FakePreview final : public PreviewPlayer {
public:
    // The call is logged before the refusal is looked at, so a refused attempt appears in the log
    // too, and `playing` keeps its earlier value then.
    foundation::Status play(const QString& path) override {
        log.append("play " + QFileInfo(path).fileName());
        if (!refusal.isEmpty()) {
            return foundation::makeError(refusal);
        }
        playing = true;
        return {};
    }
    void stop() override {
        log.append("stop");
        playing = false;
    }
    bool isPlaying() const override { return playing; }
    // Stays empty unless a test sets it, which means that the device has reported no failure since
    // play() returned.
    std::optional<foundation::Error> startFailure() const override { return lateRefusal; }
    QStringList log;
    // Tests also clear this directly, to act out a preview that ends without a call to stop().
    bool playing = false;
    QString refusal;                               // the error key every play answers, when set
    std::optional<foundation::Error> lateRefusal;  // the device's answer after play()
};

// A real PNG rather than arbitrary bytes, since the rows show an image only when the artwork can
// be decoded.
QByteArray png() {
    QImage image(8, 8, QImage::Format_RGB32);
    image.fill(Qt::red);
    QByteArray bytes;
    QBuffer buffer(&bytes);
    buffer.open(QIODevice::WriteOnly);
    image.save(&buffer, "PNG");
    return bytes;
}

// Builds a store answer of `count` tracks whose titles and links differ by their index. Only
// tracks 0 and 1 carry artwork, so a test can tell rows with an image from rows without one and
// count the downloads. With a count of 0 the result list is empty but the answer is still well
// formed.
QByteArray storeAnswer(int count, const QUrl& artwork) {
    QJsonArray results;
    for (int i = 0; i < count; ++i) {
        results.append(QJsonObject{
            {"trackName",
             QStringLiteral("Blue Bossa take %1 with a title far longer than forty").arg(i)},
            {"artistName", "The Quartet"},
            {"collectionName", "Live"},
            {"artworkUrl100", i < 2 ? artwork.toString() : QString()},
            {"trackViewUrl", QStringLiteral("https://store.example/track?i=%1").arg(i)}});
    }
    return QJsonDocument(QJsonObject{{"resultCount", count}, {"results", results}}).toJson();
}

// A WAV file of a few samples of silence, tagged when a title is given.
void writeRecording(const QString& path, const QString& title = {}, const QString& artist = {},
                    const QString& album = {}) {
    QFile file(path);
    // A failed ASSERT in this helper leaves only the helper: the calling test goes on and fails
    // later, on the missing recording.
    ASSERT_TRUE(file.open(QIODevice::WriteOnly));
    const quint32 samples = 64;
    QByteArray wav;
    // Both helpers append the number's bytes as they lie in memory, which on a little-endian
    // machine is the order WAV uses.
    const auto u32 = [&](quint32 v) { wav.append(reinterpret_cast<const char*>(&v), 4); };
    const auto u16 = [&](quint16 v) { wav.append(reinterpret_cast<const char*>(&v), 2); };
    wav += "RIFF";
    // The RIFF size counts what follows this field: 4 bytes for "WAVE", 24 for the format chunk
    // and 8 for the data chunk's header make 36, plus 64 samples of 2 bytes, so 164.
    u32(36 + samples * 2);
    wav += "WAVEfmt ";
    // The format chunk is 16 bytes long: PCM, one channel, 44100 samples a second, 88200 bytes a
    // second (44100 times 2), 2 bytes for each sample frame and 16 bits a sample. These have to
    // agree with each other and with the data size if `samples` or the format is changed.
    u32(16);
    u16(1);
    u16(1);
    u32(44100);
    u32(88200);
    u16(2);
    u16(16);
    wav += "data";
    u32(samples * 2);
    wav += QByteArray(samples * 2, '\0');
    file.write(wav);
    // Closed before tagging, so that all bytes are on disk when TagLib opens the same file by its
    // name.
    file.close();
    // The title decides whether any tag is written: an artist or album given without a title is
    // dropped.
    if (!title.isEmpty()) {
        TagLib::FileRef ref(QFile::encodeName(path).constData());
        ASSERT_FALSE(ref.isNull());
        ref.tag()->setTitle(TagLib::String(title.toStdString(), TagLib::String::UTF8));
        ref.tag()->setArtist(TagLib::String(artist.toStdString(), TagLib::String::UTF8));
        ref.tag()->setAlbum(TagLib::String(album.toStdString(), TagLib::String::UTF8));
        ASSERT_TRUE(ref.save());
    }
}

// Gives each test its own server, links, clock and empty music folder. The screens get pointers to
// these members, so a screen has to be destroyed before the fixture, as the local ones in the
// tests are.
class SongSearchTest : public ::testing::Test {
protected:
    void SetUp() override {
        server.serve("/art.png", {200, "image/png", png(), {}, false, false});
        addresses = SongSearchAddresses::built();
        addresses.storeSearch = server.url("/search?entity=song&attribute=songTerm&term=");
        // Shows up again as "at=abc123" in the store link that a tapped track opens.
        addresses.affiliateToken = "abc123";
        // Ends in an open query value, to which the screen appends the words it searches for.
        addresses.videoSearch = QUrl("https://video.example/results?search_query=");
        addresses.webSearch = QUrl("https://search.example/search?q=");
        ASSERT_TRUE(music.isValid());
    }

    // The screen's services: the loopback store, the fake links, `player` for previews
    // and the scratch music folder.
    SongSearchServices services(PreviewPlayer& player) {
        // The player is a parameter so that a test can pass its own in place of the fixture's
        // `preview`; the caller keeps it alive for as long as the screen.
        SongSearchServices out;
        out.addresses = addresses;
        out.network = &network;
        out.links = &links;
        out.preview = &player;
        out.scheduler = &scheduler;
        out.musicFolder = music.path();
        return out;
    }
    // The store search is already running when this returns, so "/search" must have its answer
    // before the call.
    std::unique_ptr<SongSearchViewController> open(const QString& searchText = "Blue Bossa") {
        auto screen = std::make_unique<SongSearchViewController>(searchText, services(preview));
        screen->resize(540, 620);
        screen->show();
        return screen;
    }

    LoopbackServer server;
    QNetworkAccessManager network;
    SongSearchAddresses addresses;
    FakeLinks links;
    FakePreview preview;
    // Declared ahead of the scheduler that is built from it, as members are initialised in the
    // order of their declaration.
    foundation::ManualClock clock;
    ui::platform::Scheduler scheduler{clock};
    QTemporaryDir music;
};

// Serves one track more than the limit, so that 300 rows prove the cut, then follows one track
// from its row text to the link it opens.
TEST_F(SongSearchTest, TheStoreListsAtMostThreeHundredTracksWithTheirArtwork) {
    server.serve(
        "/search",
        {200, "application/json", storeAnswer(301, server.url("/art.png")), {}, false, false});
    auto screen = open();
    EXPECT_TRUE(screen->isSearching(SongSearchViewController::Store));
    // The request needs the event loop, which runs inside waitFor; until then the section still
    // counts as searching.
    ASSERT_TRUE(waitFor([&] { return !screen->isSearching(SongSearchViewController::Store); }));
    ASSERT_EQ(screen->rowCount(SongSearchViewController::Store), 300);
    // Titles are cut at 40 characters, so this row ends in "far longe".
    EXPECT_EQ(screen->rowText(SongSearchViewController::Store, 0),
              QString("Blue Bossa take 0 with a title far longer than forty").left(40));
    EXPECT_EQ(screen->rowDetail(SongSearchViewController::Store, 0), "The Quartet\nLive");
    // A screen reader reads the row as one line.
    const QAbstractItemModel& model = *screen->table()->model();
    // The sections are the top rows of the model and the tracks are their children, hence the
    // nested index. The line break of the visible detail becomes a comma in the spoken text.
    EXPECT_EQ(model.index(0, 0, model.index(SongSearchViewController::Store, 0))
                  .data(Qt::AccessibleTextRole)
                  .toString(),
              QString("Blue Bossa take 0 with a title far longer than forty").left(40) +
                  ", The Quartet, Live");
    // The images are fetched apart from the track list and come later, so they need a wait of
    // their own.
    ASSERT_TRUE(waitFor([&] {
        return screen->rowHasImage(SongSearchViewController::Store, 0) &&
               screen->rowHasImage(SongSearchViewController::Store, 1);
    }));
    EXPECT_FALSE(screen->rowHasImage(SongSearchViewController::Store, 2));
    // Both rows name the same picture, yet each of them asks for it.
    EXPECT_EQ(server.hits("/art.png"), 2);
    EXPECT_EQ(server.hits("/search"), 1);

    screen->tapRow(SongSearchViewController::Store, 3);
    ASSERT_EQ(links.opened.size(), 1);
    // The track's link already has a query, so the affiliate values are joined to it with "&".
    EXPECT_EQ(links.opened[0].toString(),
              "https://store.example/track?i=3&at=abc123&ct=ZorviProIOS");
}

// Covers the two ways to fail, silence and an error status, first on the search alone and then on
// the screen.
TEST_F(SongSearchTest, AStoreThatDoesNotAnswerTimesOutWithAnErrorRowAndRetry) {
    server.serve("/search", {200, "application/json", {}, {}, false, true});
    StoreSearch search(network, addresses);
    // Shortened so that the failure comes well within the 5000 ms wait below.
    search.setTimeoutMs(300);
    QSignalSpy failed(&search, &StoreSearch::failed);
    search.start("Blue Bossa");
    ASSERT_TRUE(waitFor([&] { return failed.count() == 1; }, 5000));

    // The screen: an error row and Retry; Retry asks again and lists the answer.
    server.serve("/search", {500, "text/plain", "down", {}, false, false});
    auto screen = open();
    ASSERT_TRUE(waitFor([&] { return !screen->isSearching(SongSearchViewController::Store); }));
    // A failed search takes two rows: the message at 0 and the Retry that is tapped at 1.
    ASSERT_EQ(screen->rowCount(SongSearchViewController::Store), 2);
    EXPECT_EQ(screen->rowText(SongSearchViewController::Store, 0), "The store did not answer");
    EXPECT_EQ(screen->rowText(SongSearchViewController::Store, 1), "Retry");
    // Replaces the answer before the tap, since Retry sends its request at once. An answer without
    // tracks is no failure: it gives the single row "No results" and no Retry.
    server.serve("/search", {200, "application/json", storeAnswer(0, {}), {}, false, false});
    screen->tapRow(SongSearchViewController::Store, 1);
    EXPECT_TRUE(screen->isSearching(SongSearchViewController::Store));
    ASSERT_TRUE(waitFor([&] { return !screen->isSearching(SongSearchViewController::Store); }));
    ASSERT_EQ(screen->rowCount(SongSearchViewController::Store), 1);
    EXPECT_EQ(screen->rowText(SongSearchViewController::Store, 0), "No results");
}

// The body is valid JSON, because spaces may precede the "{}", so its size is the one thing left
// to refuse it for.
TEST_F(SongSearchTest, AnAnswerOverTheSizeLimitIsRefused) {
    server.serve("/search", {200,
                             "application/json",
                             QByteArray(kMaxStoreAnswerBytes + 1024, ' ') + "{}",
                             {},
                             false,
                             false});
    StoreSearch search(network, addresses);
    QSignalSpy failed(&search, &StoreSearch::failed);
    QSignalSpy finished(&search, &StoreSearch::finished);
    search.start("x");
    // Waits for whichever signal comes first, so a wrongly accepted answer fails the next check
    // instead of running into the wait's time limit.
    ASSERT_TRUE(waitFor([&] { return failed.count() + finished.count() == 1; }));
    EXPECT_EQ(failed.count(), 1);
}

// The web rows need no store answer and are there at once. "Don't Blame Me" loses its apostrophe,
// gains the word "song" and is joined with plus signs.
TEST_F(SongSearchTest, TheWebRowsSearchTheTextWithoutApostrophes) {
    server.serve("/search", {200, "application/json", storeAnswer(0, {}), {}, false, false});
    auto screen = open("Don't Blame Me");
    ASSERT_EQ(screen->rowCount(SongSearchViewController::Web), 2);
    EXPECT_EQ(screen->rowText(SongSearchViewController::Web, 0), "YouTube");
    screen->tapRow(SongSearchViewController::Web, 0);
    screen->tapRow(SongSearchViewController::Web, 1);
    ASSERT_EQ(links.opened.size(), 2);
    EXPECT_EQ(links.opened[0].toString(),
              "https://video.example/results?search_query=Dont+Blame+Me+song");
    // Compared in its encoded form, in which the joining plus signs of this address stand as
    // "%2B".
    EXPECT_EQ(links.opened[1].toString(QUrl::FullyEncoded),
              "https://search.example/search?q=Dont%2BBlame%2BMe%2Bsong");
}

// The folder holds a match by file name, a match by tag alone in a subfolder, a recording that
// matches in neither, and a text file whose name matches but which is no recording.
TEST_F(SongSearchTest, TheMusicFolderIsSearchedByFileNameAndTagAndPreviewsFollowTheTaps) {
    server.serve("/search", {200, "application/json", storeAnswer(0, {}), {}, false, false});
    QDir(music.path()).mkpath("Jazz/Live");
    writeRecording(music.filePath("Blue Bossa.wav"));
    writeRecording(music.filePath("Jazz/Live/track01.wav"), "Blue Bossa (live)", "The Quartet",
                   "Live");
    writeRecording(music.filePath("Jazz/other.wav"), "Autumn Leaves", "Someone", "Fall");
    QFile notes(music.filePath("Blue Bossa notes.txt"));
    ASSERT_TRUE(notes.open(QIODevice::WriteOnly));
    notes.write("Blue Bossa");
    notes.close();

    // The search ignores case. An untagged recording takes its title from the file name without
    // the extension.
    const QList<MusicFile> found = searchMusicFolder(music.path(), "blue bossa");
    ASSERT_EQ(found.size(), 2);
    EXPECT_EQ(found[0].title, "Blue Bossa");
    EXPECT_EQ(found[1].title, "Blue Bossa (live)");
    EXPECT_EQ(found[1].artist, "The Quartet");
    EXPECT_EQ(found[1].album, "Live");

    auto screen = open();
    // The section counts as searching from the opening of the screen until it is given the title
    // to look for.
    EXPECT_TRUE(screen->isSearching(SongSearchViewController::MusicFolder));
    screen->configureMediaPlayerWithTitle("Blue Bossa");
    ASSERT_EQ(screen->rowCount(SongSearchViewController::MusicFolder), 2);
    EXPECT_EQ(screen->rowDetail(SongSearchViewController::MusicFolder, 1), "The Quartet - Live");

    screen->tapRow(SongSearchViewController::MusicFolder, 0);
    EXPECT_EQ(screen->playingRow(), 0);
    // A tap on another row stops the running preview before it starts the new one; a tap on the
    // playing row only stops it. The log below checks that order.
    screen->tapRow(SongSearchViewController::MusicFolder, 1);
    EXPECT_EQ(screen->playingRow(), 1);
    screen->tapRow(SongSearchViewController::MusicFolder, 1);
    EXPECT_EQ(screen->playingRow(), -1);
    EXPECT_EQ(preview.log,
              (QStringList{"play Blue Bossa.wav", "stop", "play track01.wav", "stop"}));
    clock.advance(400);

    // Starts a preview again, as the last tap had stopped it and hiding the screen would have
    // nothing to end.
    screen->tapRow(SongSearchViewController::MusicFolder, 0);
    screen->hide();  // closing the screen ends its preview
    EXPECT_FALSE(preview.playing);
}

// Without a sound device the play icon says why instead of doing nothing.
TEST_F(SongSearchTest, APreviewThatCannotPlaySaysWhy) {
    server.serve("/search", {200, "application/json", storeAnswer(0, {}), {}, false, false});
    writeRecording(music.filePath("Blue Bossa.wav"));
    // The player answers with an error key, while the alert is expected to show the readable
    // message for it.
    preview.refusal = "audio.error.no_output_device";
    auto screen = open();
    screen->configureMediaPlayerWithTitle("Blue Bossa");
    ASSERT_EQ(screen->rowCount(SongSearchViewController::MusicFolder), 1);

    screen->tapRow(SongSearchViewController::MusicFolder, 0);
    // A refused start must not leave the row marked as playing.
    EXPECT_EQ(screen->playingRow(), -1);
    const QList<ui::platform::Alert*> alerts = screen->findChildren<ui::platform::Alert*>();
    ASSERT_EQ(alerts.size(), 1);
    EXPECT_TRUE(alerts[0]->isVisible());
    EXPECT_EQ(alerts[0]->title(), "Blue Bossa");
    EXPECT_EQ(alerts[0]->message(), "no audio output device");
}

// A device slower than the preview's wait refuses after play() returned: the play icon
// says why then, once; a preview that plays on is watched until it ends, and says nothing.
TEST_F(SongSearchTest, APreviewRefusedLateSaysWhy) {
    server.serve("/search", {200, "application/json", storeAnswer(0, {}), {}, false, false});
    writeRecording(music.filePath("Blue Bossa.wav"));
    auto screen = open();
    screen->configureMediaPlayerWithTitle("Blue Bossa");
    ASSERT_EQ(screen->rowCount(SongSearchViewController::MusicFolder), 1);
    // The alerts are children of the screen, so they can be counted without a hook in the screen.
    const auto alerts = [&] { return screen->findChildren<ui::platform::Alert*>().size(); };

    screen->tapRow(SongSearchViewController::MusicFolder, 0);
    EXPECT_EQ(screen->playingRow(), 0);
    // Lets the scheduler run the screen's look at the player, which finds it playing.
    clock.advance(1000);
    EXPECT_EQ(alerts(), 0);  // it plays: nothing to say
    // Both are set before the clock moves: the screen has to see a preview that has stopped and a
    // reason for it. A stop without a reason is an ordinary end.
    preview.playing = false;
    preview.lateRefusal = foundation::makeError("audio.error.no_output_device");
    clock.advance(1000);
    EXPECT_EQ(screen->playingRow(), -1);
    ASSERT_EQ(alerts(), 1);
    const ui::platform::Alert* alert = screen->findChildren<ui::platform::Alert*>().value(0);
    EXPECT_EQ(alert->title(), "Blue Bossa");
    EXPECT_EQ(alert->message(), "no audio output device");
    clock.advance(2000);
    EXPECT_EQ(alerts(), 1);  // said once
}

// Tells a folder without recordings from one whose recordings do not match. The second call reads
// the folder afresh, so a file added meanwhile changes the message.
TEST_F(SongSearchTest, AnEmptyMusicFolderSaysSo) {
    server.serve("/search", {200, "application/json", storeAnswer(0, {}), {}, false, false});
    auto screen = open();
    screen->configureMediaPlayerWithTitle("Blue Bossa");
    ASSERT_EQ(screen->rowCount(SongSearchViewController::MusicFolder), 1);
    EXPECT_EQ(screen->rowText(SongSearchViewController::MusicFolder, 0),
              "The music folder holds no music");
    writeRecording(music.filePath("Other.wav"));
    screen->configureMediaPlayerWithTitle("Blue Bossa");
    EXPECT_EQ(screen->rowText(SongSearchViewController::MusicFolder, 0), "No results");
}

// A preview that decodes what it is given as the program's sound output does, and keeps
// how much sound it got.
class DecodingPreview final : public PreviewPlayer {
public:
    // Decodes at most kMaxPreviewSeconds of the file. A failure is returned to the screen as the
    // decoder gave it, with `frames` at 0 and a "cannot play" entry in the log.
    foundation::Status play(const QString& path) override {
        auto decoded = audio::decodeRecording(path, audio::FilePreview::kMaxPreviewSeconds);
        frames = decoded.ok() ? decoded.value().frames() : 0;
        playing = decoded.ok();
        log.append((playing ? "play " : "cannot play ") + QFileInfo(path).fileName());
        if (!playing) {
            return decoded.error();
        }
        return {};
    }
    void stop() override { playing = false; }
    bool isPlaying() const override { return playing; }
    QStringList log;
    size_t frames = 0;
    bool playing = false;
};

// Half a second of a tone as AAC in .m4a, with a title tag when one is given (made by the
// ffmpeg program, as a music program would).
void writeM4a(const QString& path, const QString& title = {}) {
    QStringList arguments{
        "-v", "error", "-y", "-f", "lavfi", "-i", "sine=frequency=440:duration=0.5", "-c:a", "aac"};
    if (!title.isEmpty()) {
        // As with writeRecording, the title decides: without one the file gets no artist either.
        arguments << "-metadata"
                  << "title=" + title << "-metadata"
                  << "artist=The Trio";
    }
    // The output path goes last, because ffmpeg applies options to the file that follows them.
    arguments << path;
    QProcess ffmpeg;
    ffmpeg.start("ffmpeg", arguments);
    // Also false when the program cannot be started, so a machine without ffmpeg fails here.
    ASSERT_TRUE(ffmpeg.waitForFinished(30000));
    ASSERT_EQ(ffmpeg.exitCode(), 0) << ffmpeg.readAllStandardError().toStdString();
}

// Recordings in .m4a (AAC) are found by their tags and their names like any other, and
// their preview plays the decoded sound.
TEST_F(SongSearchTest, AnM4aRecordingIsFoundByTagOrNameAndItsPreviewPlays) {
    server.serve("/search", {200, "application/json", storeAnswer(0, {}), {}, false, false});
    writeM4a(music.filePath("take2.m4a"), "Blue Bossa (studio)");
    writeM4a(music.filePath("Blue Bossa rehearsal.m4a"));
    writeM4a(music.filePath("other.m4a"), "Autumn Leaves");

    // "take2.m4a" can only be found by its tag and the rehearsal only by its name; "other.m4a"
    // matches in neither.
    const QList<MusicFile> found = searchMusicFolder(music.path(), "blue bossa");
    ASSERT_EQ(found.size(), 2);
    EXPECT_EQ(found[0].title, "Blue Bossa rehearsal");
    EXPECT_EQ(found[1].title, "Blue Bossa (studio)");
    EXPECT_EQ(found[1].artist, "The Trio");

    // Declared before the screen that points to it, so that it is destroyed after it. The screen
    // is built by hand because open() passes the fixture's own preview.
    DecodingPreview decoding;
    SongSearchViewController screen("Blue Bossa", services(decoding));
    screen.configureMediaPlayerWithTitle("Blue Bossa");
    ASSERT_EQ(screen.rowCount(SongSearchViewController::MusicFolder), 2);
    // A missing tag leaves no dash behind.
    EXPECT_EQ(screen.rowDetail(SongSearchViewController::MusicFolder, 0), "");
    EXPECT_EQ(screen.rowDetail(SongSearchViewController::MusicFolder, 1), "The Trio");
    screen.tapRow(SongSearchViewController::MusicFolder, 1);
    EXPECT_EQ(decoding.log, QStringList{"play take2.m4a"});
    EXPECT_EQ(screen.playingRow(), 1);
    // Half a second at 44100 frames a second is 22050. AAC works in blocks of 1024 frames and pads
    // the ends, so three blocks (3072 frames) either way are allowed.
    EXPECT_NEAR(double(decoding.frames), 0.5 * 44100, 3 * 1024);

    // The screen with its two recordings, kept when ZORVI_SCREENSHOT_DIR names a folder.
    if (const QString folder = qEnvironmentVariable("ZORVI_SCREENSHOT_DIR"); !folder.isEmpty()) {
        // The other checks do not need the screen to be visible; it is sized and shown here just
        // for the picture.
        screen.resize(540, 620);
        screen.show();
        QCoreApplication::processEvents();
        QDir().mkpath(folder);
        EXPECT_TRUE(screen.grab().save(QDir(folder).filePath(
            QStringLiteral("song_search_m4a@%1x.png").arg(screen.devicePixelRatio()))));
    }
}

}  // namespace
}  // namespace ui::forums
