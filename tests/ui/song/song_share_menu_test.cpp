/*
 * Drives the share menu the way a user does: a song is shown, the share button is pressed, an item
 * is chosen on the main sheet and another on the sheet that follows. What comes out at the far end
 * is then checked: a file in the temporary folder with a share dialog, text on the clipboard, a
 * signal, a playlist or a running recording. Chart and MIDI exports are done after one turn of the
 * event loop, while WAV and AAC renders need the test clock and the loop driven until they finish.
 * Failures are looked for as visible alerts, together with the absence of a share dialog.
 */
#include <QClipboard>
#include <QFile>
#include <QFileInfo>
#include <QGuiApplication>
#include <QProcess>
#include <QPushButton>
#include <QRegularExpression>
#include <QSignalSpy>
#include <QStandardPaths>
#include <QTest>

#include <chrono>
#include <thread>

#include "audio/midi_file.h"
#include "audio/mix_engine.h"
#include "foundation/durable_file.h"
#include "foundation/localization.h"
#include "song_menus_fixture.h"
#include "ui/events/interface_notifications.h"
#include "ui/platform/alert.h"
#include "ui/platform/progress_overlay.h"
#include "ui/player/recording_dialog.h"
#include "ui/song/song_exports.h"
#include "ui/song/song_playlist_menu.h"
#include "ui/song/song_share_menu.h"

namespace ui::song {
namespace {

using testing::SongMenusFixture;

// A file that cannot be opened gives an empty array, so a missing export shows up as a failed
// comparison in the calling test.
QByteArray bytesOf(const QString& path) {
    QFile file(path);
    file.open(QIODevice::ReadOnly);
    return file.readAll();
}

// Adds a real chart view to the menu fixture, and helpers that answer with an empty or false value
// when no dialog is up, so a test can ask about a share that must not have happened.
class SongShareMenuTest : public SongMenusFixture {
protected:
    // The base set-up has to run first: the view is built from its world, center and scheduler,
    // and the screen it is hung on comes from there too.
    void SetUp() override {
        SongMenusFixture::SetUp();
        chartView = std::make_unique<SongView>(world.defaults(), center, scheduler);
        // The screen gets a bare pointer; the fixture stays the owner.
        screen->chartView = chartView.get();
    }
    void TearDown() override {
        // The hook is set through a free function and is not tied to the fixture. Clearing it here
        // keeps a simulated disk failure from reaching the next test, however the test body ended.
        foundation::setDurableFailureHook({});
        SongMenusFixture::TearDown();
    }
    // Opens the share menu, then the sub-sheet `sub` and chooses `item` in it.
    void share(const QString& sub, const QString& item) {
        // Each choice acts on the sheet that is up at that moment, so the order is fixed: main
        // sheet, sub-sheet, item. The last turn runs what the export put off, after which the
        // dialog or the alert can be checked.
        menus->shareButtonPressed();
        choose(sub);
        choose(item);
        turn();
    }
    QString sharedPath() const {
        return menus->shareDialog() != nullptr ? menus->shareDialog()->filePath() : QString();
    }
    // Whether the share dialog shown offers "Save to Documents".
    bool offersSaveToDocuments() const {
        const platform::ShareDialog* dialog = menus->shareDialog();
        const QPushButton* save =
            dialog ? dialog->button(platform::ShareDialog::Choice::SaveToDocuments) : nullptr;
        // isHidden asks about the button itself; isVisible would also be false whenever a parent
        // is not on the screen.
        return save != nullptr && !save->isHidden();
    }
    // The alerts the menus showed over the screen, by message.
    QStringList alerts() const {
        QStringList out;
        for (const platform::Alert* alert : screen->findChildren<platform::Alert*>()) {
            // An alert that was dismissed but is still a child of the screen is left out, so a
            // count of one means one alert in front of the user.
            if (alert->isVisible()) {
                out << alert->title() + ": " + alert->message();
            }
        }
        return out;
    }
    // The main loop's polls and the player's clock while a render runs off the thread.
    template <typename Done>
    bool runUntil(Done done, int realMsLimit = 30000) {
        // The limit adds up the 2 ms sleeps only, so it bounds the number of turns rather than the
        // real time: 30000 gives at most 15000 turns, each moving the test clock on by 200 ms. The
        // sleep gives the render thread time to work.
        for (int waited = 0; waited < realMsLimit && !done(); waited += 2) {
            clock.advance(200);
            QCoreApplication::processEvents();
            std::this_thread::sleep_for(std::chrono::milliseconds(2));
        }
        // Asked once more, so that a condition met during the very last turn still counts.
        return done();
    }

    std::unique_ptr<SongView> chartView;
};

TEST_F(SongShareMenuTest, TheSheetsAndTheirItems) {
    showFromLibrary("Example, The");
    // Made busy before the press, so that expectClearedForAMenu further down has something that
    // opening the menu must have cleared.
    screen->setBusy();
    menus->shareButtonPressed();
    ASSERT_NE(sheet(), nullptr);
    EXPECT_EQ(sheet()->title(), "The Example");
    EXPECT_EQ(items(), (QStringList{"Share Chord Chart", "Share Audio", "Add to Playlist",
                                    foundation::tr("__FIND__"), "Cancel"}));
    expectClearedForAMenu();
    choose("Share Chord Chart");
    EXPECT_EQ(sheet()->title(), "Share Chord Chart");
    EXPECT_EQ(items(), (QStringList{"Zorvi Pro Format", "PDF", "Forums", "MusicXML", "Cancel"}));
    EXPECT_TRUE(sheet()->isShown());
    // The chart sheet is still up here. The press has to bring the main sheet back, or there would
    // be no "Share Audio" to choose.
    menus->shareButtonPressed();
    choose("Share Audio");
    EXPECT_EQ(sheet()->title(), "Share Audio");
    EXPECT_EQ(items(), (QStringList{"WAV", "AAC", "MIDI", "Record Yourself…", "Cancel"}));
    EXPECT_TRUE(sheet()->isShown());
}

TEST_F(SongShareMenuTest, NoSongNoMenu) {
    // A default-made song, with an empty title, is what the menu sees when nothing is shown.
    screen->song = model::Song{};
    menus->shareButtonPressed();
    EXPECT_EQ(sheet(), nullptr);
}

TEST_F(SongShareMenuTest, BaseNamesAreSafeWithTheArticleInFront) {
    struct Case {
        const char* title;
        const char* base;
    };
    // Each unwanted character becomes one underscore and spaces stay: in "Take 5: A/B" the colon
    // and the slash are replaced, giving "Take 5_ A_B". A trailing article moves to the front and
    // its comma goes.
    const Case cases[] = {{"Take 5: A/B", "Take 5_ A_B"},
                          {"Example, The", "The Example"},
                          {"A=B*C&D+E?", "A_B_C_D_E_"}};
    for (const Case& c : cases) {
        model::Song song;
        song.title = c.title;
        EXPECT_EQ(SongExports::baseName(song), c.base) << c.title;
    }
}

TEST_F(SongShareMenuTest, MusicXmlKeyDifference) {
    struct Case {
        int songKey;
        std::optional<int> stored;
        int difference;
    };
    // The difference counts semitones upwards from the song's key to the stored one, wrapped into
    // 0 to 11: from 5 to 2 is -3, which becomes 9. A stored 12 is no pitch and needs its own case,
    // as plain subtraction would give 12 - 5 = 7 instead of 0.
    const Case cases[] = {
        {5, 2, 9},             // F shown in D
        {5, 12, 0},            // number notation: untransposed
        {5, std::nullopt, 0},  // nothing stored: the song's key
        {2, 5, 3},             // D shown in F
        {0, 11, 11},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(SongExports::musicXmlKeyDifference(c.songKey, c.stored), c.difference)
            << c.songKey << " -> " << c.stored.value_or(-1);
    }
}

// Every chart export lands in the temporary folder under the song's base name, valid
// for its kind, and goes to the share dialog.
TEST_F(SongShareMenuTest, EachChartExportIsAValidFileHandedToTheShareDialog) {
    showFromPlaylist("Doxy", "Gigs");
    // The key is stored after the song is shown, and the MusicXML part below relies on the export
    // still picking it up. It is kept for this song in "Gigs" only, so the song must be shown from
    // that playlist.
    book->setTransposition("Doxy", "Gigs", 5, 10);  // shown in F

    share("Share Chord Chart", "Zorvi Pro Format");
    const QString html = QDir(temporary).filePath("Doxy.html");
    EXPECT_EQ(sharedPath(), html);
    EXPECT_FALSE(offersSaveToDocuments()) << "only audio goes to the documents";
    // The file must be the exchange's page for this song and playlist, byte for byte. The check
    // after it makes sure that the two are not equal merely by both being empty.
    EXPECT_EQ(bytesOf(html), book->exchange().htmlCodeForSong(screen->song, "Gigs").toUtf8());
    EXPECT_TRUE(bytesOf(html).contains("zorvib://"));

    share("Share Chord Chart", "PDF");
    const QString pdf = QDir(temporary).filePath("Doxy.pdf");
    EXPECT_EQ(sharedPath(), pdf);
    EXPECT_FALSE(offersSaveToDocuments()) << "only audio goes to the documents";
    const QByteArray pdfBytes = bytesOf(pdf);
    EXPECT_TRUE(pdfBytes.startsWith("%PDF-"));
    // The lookahead leaves out "/Type /Pages", the node that holds the page tree, so that only
    // real pages are counted. Latin-1 turns each byte into one character, which lets the pattern
    // run over the binary parts as well.
    const QRegularExpression page("/Type\\s*/Page(?!s)");
    EXPECT_EQ(QString::fromLatin1(pdfBytes).count(page), 1);
    // 1280 points wide, four times the chart's height tall.
    const QRegularExpression box("/MediaBox\\s*\\[\\s*0\\s+0\\s+([0-9.]+)\\s+([0-9.]+)");
    const auto found = box.match(QString::fromLatin1(pdfBytes));
    ASSERT_TRUE(found.hasMatch());
    EXPECT_NEAR(found.captured(1).toDouble(), 1280, 1);
    EXPECT_NEAR(found.captured(2).toDouble(), 4 * screen->song.visualHeight(), 1);
    // The PDF must leave the view in its normal mode, since the screen goes on drawing with the
    // same view.
    EXPECT_FALSE(chartView->isPrinting());

    share("Share Chord Chart", "MusicXML");
    const QString xml = QDir(temporary).filePath("Doxy.xml");
    EXPECT_EQ(sharedPath(), xml);
    EXPECT_FALSE(offersSaveToDocuments()) << "only audio goes to the documents";
    // Moved from B flat to F: one flat.
    EXPECT_TRUE(bytesOf(xml).contains("<fifths>-1</fifths>")) << bytesOf(xml).left(2000).data();
    const QString xmllint = QStandardPaths::findExecutable("xmllint");
    ASSERT_FALSE(xmllint.isEmpty()) << "xmllint (libxml2-utils) is needed";
    QProcess lint;
    // With --nonet the validator cannot fetch imported schemas, so the copies in the source tree
    // have to be enough. With --noout it prints only its complaints, which become the failure
    // message when the exit code is not 0.
    lint.start(xmllint,
               {"--noout", "--nonet", "--schema",
                ZORVI_SOURCE_DIR "/tests/library/data/musicxml-4.0-schema/musicxml.xsd", xml});
    ASSERT_TRUE(lint.waitForFinished(60000));
    EXPECT_EQ(lint.exitCode(), 0) << lint.readAllStandardError().toStdString();

    // MIDI sits among the audio items but needs no render: like the chart exports, it is finished
    // after one turn.
    menus->shareButtonPressed();
    choose("Share Audio");
    choose("MIDI");
    turn();
    const QString mid = QDir(temporary).filePath("Doxy.mid");
    EXPECT_EQ(sharedPath(), mid);
    EXPECT_FALSE(offersSaveToDocuments()) << "only audio goes to the documents";
    const auto midi = audio::MidiFile::parse(bytesOf(mid));
    ASSERT_TRUE(midi.ok()) << midi.error().key.toStdString();
    EXPECT_GE(midi->trackCount, 2);
    EXPECT_FALSE(midi->events.empty());
    EXPECT_GT(midi->lengthTicks, 0);
    // Checked once at the end for all four exports, as an alert raised by an earlier one would
    // still be standing.
    EXPECT_TRUE(alerts().isEmpty()) << alerts().join("\n").toStdString();
}

TEST_F(SongShareMenuTest, AFailedWriteIsShownAndNothingIsShared) {
    struct Case {
        const char* name;
        const char* item;
        const char* file;
    };
    const Case cases[] = {{"song-link page", "Zorvi Pro Format", "Solar.html"},
                          {"PDF", "PDF", "Solar.pdf"},
                          {"MusicXML", "MusicXML", "Solar.xml"}};
    showFromLibrary("Solar");
    // The earlier export is written before any export has run, so the folder has to be made here.
    QDir().mkpath(temporary);
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // An earlier export's file stays where the failed write could not replace it.
        const QString path = QDir(temporary).filePath(c.file);
        QFile stale(path);
        ASSERT_TRUE(stale.open(QIODevice::WriteOnly));
        stale.write("an earlier export");
        stale.close();
        // The hook returns the error number a step should fail with, and 0 lets the step go
        // through. Failing only the rename is the hard case: the new file has been written, yet it
        // must not harm the old one or be shared.
        foundation::setDurableFailureHook([](foundation::DurableStep step, const QString&) {
            return step == foundation::DurableStep::Rename ? ENOSPC : 0;
        });
        share("Share Chord Chart", c.item);
        foundation::setDurableFailureHook({});
        EXPECT_EQ(menus->shareDialog(), nullptr);
        ASSERT_EQ(alerts().size(), 1);
        EXPECT_TRUE(alerts().at(0).startsWith("Export Failed: ")) << alerts().at(0).toStdString();
        EXPECT_TRUE(alerts().at(0).contains("No space left on device"))
            << alerts().at(0).toStdString();
        // Dismissed so that the next case counts its own alert and not this one too.
        for (platform::Alert* alert : screen->findChildren<platform::Alert*>()) {
            alert->dismissWithButtonIndex(0);
        }
        EXPECT_EQ(bytesOf(path), "an earlier export");
    }
}

TEST_F(SongShareMenuTest, AnUnwritableTemporaryFolderIsReported) {
    // A folder that cannot be made: its parent is a file.
    QFile blocker(home.filePath("blocker"));
    ASSERT_TRUE(blocker.open(QIODevice::WriteOnly));
    blocker.close();
    // A second set of menus on the same screen, which differs from the fixture's in its temporary
    // folder. Its sheets are therefore reached through it, by index, with 0 being "Share Chord
    // Chart" on the first.
    SongMenus blocked(*screen, SongMenuServices{*book, world.defaults(), center, scheduler,
                                                *shareEnvironment, home.filePath("blocker/tmp")});
    screen->setMenus(&blocked);
    showFromLibrary("Solar");
    blocked.shareButtonPressed();
    ASSERT_NE(blocked.actionSheet(), nullptr);
    blocked.actionSheet()->dismissWithIndex(0);
    turn();
    blocked.actionSheet()->dismissWithIndex(0);  // the song-link page
    turn();
    EXPECT_EQ(blocked.shareDialog(), nullptr);
    EXPECT_EQ(alerts().size(), 1);
    // The fixture's menus go back before the local ones leave scope, so that the screen is not
    // left pointing at a destroyed object.
    screen->setMenus(menus.get());
}

TEST_F(SongShareMenuTest, ForumCodeGoesToTheClipboardThenTheForumOpens) {
    showFromPlaylist("Solar", "Gigs");
    // A known text goes in first, so that a forum code left by another test cannot pass for this
    // one's.
    QGuiApplication::clipboard()->setText("before");
    QSignalSpy forum(menus.get(), &SongMenus::forumShareRequested);
    menus->shareButtonPressed();
    choose("Share Chord Chart");
    // The sheet is dismissed directly by the item's index, so that the clipboard and the still
    // empty signal spy are checked before another turn is run.
    const int index = static_cast<int>(items().indexOf("Forums"));
    sheet()->dismissWithIndex(index);
    // The code is there at once; the browser opens on the next turn.
    EXPECT_EQ(QGuiApplication::clipboard()->text(),
              book->exchange().forumCodeForSong(screen->song, "Gigs"));
    EXPECT_TRUE(QGuiApplication::clipboard()->text().startsWith("[url=zorvib://"));
    EXPECT_TRUE(forum.isEmpty());
    turn();
    EXPECT_EQ(forum.size(), 1);
}

TEST_F(SongShareMenuTest, FindStopsTheBandAndSearchesTheCleanedTitle) {
    struct Case {
        const char* title;
        const char* search;
    };
    // The search text has the article in front and no trailing number: "My Tune 1" is looked up as
    // "My Tune".
    const Case cases[] = {{"Example, The", "The Example"}, {"My Tune 1", "My Tune"}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.title);
        showFromLibrary(c.title);
        QSignalSpy find(menus.get(), &SongMenus::findSongRequested);
        menus->shareButtonPressed();
        // Made busy only once the menu is open, because opening it clears the screen; what stops
        // the band now can only be the choice of Find.
        screen->setBusy();
        choose(foundation::tr("__FIND__"));
        expectOnlyTheBandStopped(c.title);
        ASSERT_EQ(find.size(), 1);
        EXPECT_EQ(find.at(0).at(0).toString(), c.search);
    }
}

// The header and length of a WAV file: the format chunk's rate and channels, and the
// data chunk's frames.
struct WavHeader {
    // Turns true only when a data chunk is found after a format chunk; until then the numbers mean
    // nothing.
    bool valid = false;
    int channels = 0, rate = 0, bits = 0;
    qint64 frames = 0;
};
// Walks the file's chunks from byte 12, past the RIFF mark, the file length and the WAVE mark.
// Chunks of other kinds are stepped over, so data need not follow straight after the format.
WavHeader wavHeader(const QByteArray& bytes) {
    WavHeader h;
    if (bytes.size() < 12 || !bytes.startsWith("RIFF") || bytes.mid(8, 4) != "WAVE") {
        return h;
    }
    // The low byte comes first. The bytes 0x44 0xAC give 68 + 172 * 256 = 44100. Going through
    // quint8 keeps bytes above 127 from turning negative.
    const auto u16 = [&](qsizetype at) {
        return int(quint8(bytes[at])) | int(quint8(bytes[at + 1])) << 8;
    };
    // Widened to 64 bits so that a length with its top bit set stays positive and the walk cannot
    // go backwards.
    const auto u32 = [&](qsizetype at) { return qint64(u16(at)) | qint64(u16(at + 2)) << 16; };
    for (qsizetype at = 12; at + 8 <= bytes.size();) {
        const QByteArray id = bytes.mid(at, 4);
        const qint64 size = u32(at + 4);
        if (id == "fmt ") {
            // Offsets count from the chunk's start: 8 bytes of id and length, 2 of format code,
            // then the channels at 10, the rate at 12 and the bits per sample at 22.
            h.channels = u16(at + 10);
            h.rate = int(u32(at + 12));
            h.bits = u16(at + 22);
        } else if (id == "data" && h.channels > 0) {
            // The stated size is capped by the bytes really present, so a header that promises too
            // much does not add frames. In 16-bit stereo a frame takes 2 * 16 / 8 = 4 bytes, so
            // 400 bytes of data are 100 frames.
            h.frames = std::min<qint64>(size, bytes.size() - at - 8) / (h.channels * h.bits / 8);
            h.valid = true;
        }
        // Chunks start at even offsets: one of 5 bytes takes 8 + 5 + 1 = 14.
        at += 8 + size + (size & 1);
    }
    return h;
}

// The export's screen has a Cancel: a click on it ends the export at its next poll,
// takes the screen away and shares nothing.
TEST_F(SongShareMenuTest, TheExportScreensCancelEndsTheExportAndSharesNothing) {
    showFromLibrary("Solar");
    menus->shareButtonPressed();
    choose("Share Audio");
    choose("WAV");
    ASSERT_NE(screen->player(), nullptr);
    // The export must already be running when the choice returns, otherwise the wait for its end
    // below would be over before it began.
    ASSERT_TRUE(screen->player()->isExporting());
    auto& overlay = platform::ProgressOverlay::of(screen.get());
    ASSERT_EQ(overlay.mode(), platform::ProgressOverlay::Mode::Progress);
    QPushButton* cancel = overlay.cancelButton();
    ASSERT_NE(cancel, nullptr);
    EXPECT_TRUE(cancel->isVisible());
    EXPECT_EQ(cancel->text(), foundation::tr("__CANCEL__"));
    EXPECT_TRUE(overlay.boxRect().contains(cancel->geometry())) << "inside the box";
    // A click that passes the overlay's block of the window's input, as the mouse's does.
    QTest::mouseClick(cancel, Qt::LeftButton);
    // The click only asks for the end. The render notices it at a later poll, so first the player
    // and then the overlay are waited for.
    ASSERT_TRUE(runUntil([&] { return !screen->player()->isExporting(); }));
    ASSERT_TRUE(
        runUntil([&] { return overlay.mode() == platform::ProgressOverlay::Mode::Hidden; }));
    EXPECT_EQ(menus->shareDialog(), nullptr);
    EXPECT_TRUE(sharedPath().isEmpty());
    EXPECT_FALSE(cancel->isVisible());
}

TEST_F(SongShareMenuTest, AudioExportsRenderTheSongWithProgressAndShareIt) {
    showFromLibrary("Solar");
    // Stored under an empty playlist name, which goes with a song shown from the library. A fast
    // tempo makes for a short song to render.
    book->setPlayerSetting("ZVB_PLAYER_PERSISTENCE_TEMPO", QString("240"), "Solar", QString());
    struct Case {
        const char* item;
        const char* file;
    };
    for (const Case& c : {Case{"WAV", "Solar.wav"}, Case{"AAC", "Solar.m4a"}}) {
        SCOPED_TRACE(c.item);
        // The dialog of the WAV pass has to go before the AAC pass starts. The wait below ends as
        // soon as there is a dialog, so an old one would end it at once with the wrong file.
        if (menus->shareDialog() != nullptr) {
            menus->shareDialog()->close();
        }
        turn();
        menus->shareButtonPressed();
        choose("Share Audio");
        screen->setBusy();
        choose(c.item);
        // The band stopped before the export's player was made.
        EXPECT_FALSE(screen->bandPlaying);
        EXPECT_FALSE(screen->playerMadeWhilePlaying);
        ASSERT_NE(screen->player(), nullptr);
        EXPECT_TRUE(screen->player()->isExporting());
        auto& overlay = platform::ProgressOverlay::of(screen.get());
        EXPECT_EQ(overlay.mode(), platform::ProgressOverlay::Mode::Progress);
        // Read while the export is under way, as the measure for the number of frames in the
        // finished file.
        const int lengthMs = int(screen->player()->playback().sound().lengthMs());
        ASSERT_TRUE(runUntil([&] { return menus->shareDialog() != nullptr; }));
        const QString path = QDir(temporary).filePath(c.file);
        EXPECT_EQ(sharedPath(), path);
        EXPECT_TRUE(offersSaveToDocuments());
        EXPECT_FALSE(screen->player()->isExporting());
        EXPECT_TRUE(alerts().isEmpty()) << alerts().join("\n").toStdString();
        const QByteArray bytes = bytesOf(path);
        if (QString(c.item) == "WAV") {
            const WavHeader wav = wavHeader(bytes);
            ASSERT_TRUE(wav.valid);
            EXPECT_EQ(wav.rate, 44100);
            EXPECT_EQ(wav.bits, 16);
            // The export's length holds the tail the last notes ring out in.
            EXPECT_GE(double(wav.frames),
                      (lengthMs - audio::MixEngine::kMaxTailSeconds * 1000) * 44.1 - 300);
            // At 44100 Hz a millisecond is 44.1 frames. A length of 10000 ms allows at most 441000
            // + 300 + 44.1 = 441344.1 frames; the lower bound also takes off the longest tail, as
            // the render may end once the last notes have died away.
            EXPECT_LE(double(wav.frames), lengthMs * 44.1 + 300 + 44.1);
        } else {
            // An M4A file opens with a four-byte box length, followed by the box type "ftyp".
            EXPECT_EQ(bytes.mid(4, 4), "ftyp");
            EXPECT_GT(bytes.size(), 1000);
        }
    }
}

TEST_F(SongShareMenuTest, AnAudioExportThatFailsNeverSharesAnEarlierFile) {
    // A chart the generator refuses: no render, and the earlier take must not pass for
    // its result.
    screen->song = *book->song("Solar");
    // Only the screen's copy loses its chart. The title stays, so the export would still go to
    // "Solar.wav", where the earlier take lies.
    screen->song.chordProgression.clear();
    QDir().mkpath(temporary);
    const QString earlier = QDir(temporary).filePath("Solar.wav");
    QFile file(earlier);
    ASSERT_TRUE(file.open(QIODevice::WriteOnly));
    file.write("RIFF an earlier export");
    file.close();
    menus->exports().shareAudioAsWav();
    turn();
    // The condition is never met, so this simply runs 100 turns, or 20 seconds of the test clock,
    // in which a late share would show itself. The result does not matter.
    runUntil([] { return false; }, 200);
    EXPECT_EQ(menus->shareDialog(), nullptr);
    // The old take has to be gone although no new one was rendered; left in place, it could be
    // shared as this export's result.
    EXPECT_FALSE(QFileInfo::exists(earlier));
    // Handed a path that is gone or empty, the share step refuses it too.
    menus->shareAudioFileAtPath(earlier);
    turn();
    EXPECT_EQ(menus->shareDialog(), nullptr);
    EXPECT_EQ(alerts().size(), 1);
}

TEST_F(SongShareMenuTest, AddToPlaylistListsThePlaylistsAndANewOne) {
    showFromLibrary("Doxy");
    menus->shareButtonPressed();
    choose("Add to Playlist");
    ASSERT_NE(sheet(), nullptr);
    EXPECT_EQ(sheet()->title(), "Add to Playlist");
    EXPECT_EQ(items(), (QStringList{"Gigs", "Practice", "+ New Playlist", "Cancel"}));
    choose("Practice");
    // The song goes to the end of the playlist, after what was there.
    EXPECT_EQ(*book->playlist("Practice"), (QStringList{"Solar", "Doxy"}));
    auto& overlay = platform::ProgressOverlay::of(screen.get());
    EXPECT_EQ(overlay.mode(), platform::ProgressOverlay::Mode::Success);
    EXPECT_EQ(overlay.status(), "Doxy\n↓\nPractice");

    // Twice into one playlist: refused with the error mark, nothing changes.
    menus->playlistMenu().addSongToPlaylistAtIndex(1);
    // Index 1 is "Practice", counted in the order of the sheet, where "Gigs" is 0.
    EXPECT_EQ(*book->playlist("Practice"), (QStringList{"Solar", "Doxy"}));
    EXPECT_EQ(overlay.mode(), platform::ProgressOverlay::Mode::Error);
    EXPECT_EQ(overlay.status(), "The song is already in this playlist.");
}

TEST_F(SongShareMenuTest, TheSongTakesItsSettingsOfTheListItIsShownFrom) {
    // Each song gets settings in one list only: "Solar" in "Gigs", "Doxy" in the library. A new
    // playlist that took them from the wrong list would come out without the expected key.
    book->setTransposition("Solar", "Gigs", 7, 0);
    book->setPlayerSetting("ZVB_PLAYER_PERSISTENCE_TEMPO", QString("180"), "Solar", "Gigs");
    book->setTransposition("Doxy", QString(), 3, 10);
    struct Case {
        const char* name;
        bool fromPlaylist;
        const char* title;
        std::optional<int> key;
    };
    const Case cases[] = {{"from the playlist", true, "Solar", 7},
                          {"from the main library", false, "Doxy", 3}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        if (c.fromPlaylist) {
            showFromPlaylist(c.title, "Gigs");
        } else {
            showFromLibrary(c.title);
        }
        // Called directly with a name, as if the name screen had just returned it, so no menu has
        // to be opened.
        menus->playlistMenu().playlistNameReturned(QString("Set ") + c.name);
        const QString made = QString("Set ") + c.name;
        EXPECT_EQ(*book->playlist(made), QStringList{c.title});
        EXPECT_EQ(book->transposition(c.title, made), c.key);
    }
    // The player settings move over along with the key, not just the transposition.
    EXPECT_EQ(book->playerSetting("ZVB_PLAYER_PERSISTENCE_TEMPO", "Solar", "Set from the playlist"),
              "180");
}

TEST_F(SongShareMenuTest, WithoutPlaylistsTheNameIsAskedAtOnce) {
    for (const QString& name : book->playlistNames()) {
        book->deletePlaylist(name);
    }
    showFromLibrary("Doxy");
    QSignalSpy changed(menus.get(), &SongMenus::playlistsChanged);
    // Two separate announcements are counted, the menus' signal and the center's notification.
    // Each must come exactly once, for the name that makes a playlist and not for the blank one.
    int edited = 0;
    const foundation::ObserverToken token =
        center.addObserver(events::kPlaylistEditDoneNotification, [&](const auto&) { ++edited; });
    menus->shareButtonPressed();
    choose("Add to Playlist");
    auto* name = menus->playlistMenu().nameScreen();
    ASSERT_NE(name, nullptr);
    EXPECT_TRUE(name->isVisible());
    // An empty name makes nothing; a name makes the playlist holding the song.
    name->nameField().setText("   ");
    name->saveAction();
    EXPECT_TRUE(book->playlistNames().isEmpty());
    // With no playlists, index 0 is the entry for a new one, so this asks for a name again. The
    // name screen is fetched anew afterwards rather than reusing the earlier pointer.
    menus->playlistMenu().addSongToPlaylistAtIndex(0);
    name = menus->playlistMenu().nameScreen();
    ASSERT_NE(name, nullptr);
    name->nameField().setText("Sunday");
    name->saveAction();
    EXPECT_EQ(book->playlistNames(), QStringList{"Sunday"});
    EXPECT_EQ(*book->playlist("Sunday"), QStringList{"Doxy"});
    EXPECT_EQ(changed.size(), 1);
    EXPECT_EQ(edited, 1);
    // A taken name is refused rather than filling the other playlist.
    showFromLibrary("Solar");
    menus->playlistMenu().playlistNameReturned("Sunday");
    EXPECT_EQ(*book->playlist("Sunday"), QStringList{"Doxy"});
    EXPECT_EQ(platform::ProgressOverlay::of(screen.get()).mode(),
              platform::ProgressOverlay::Mode::Error);
}

TEST_F(SongShareMenuTest, TheRecordingDialogStartsARecordingWithACountIn) {
    showFromLibrary("Solar");
    world.defaults().setInteger("COUNT_IN_BARS", 3);  // count-in off
    struct Case {
        const char* name;
        bool start;
        qint64 countIn;  // afterwards
    };
    // The order matters, as both cases share one setting: cancelling must leave the 3 in place,
    // and starting then changes it to 2. The other way round, the cancelled case would find a 2.
    const Case cases[] = {{"cancelled", false, 3}, {"started", true, 2}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        menus->shareButtonPressed();
        choose("Share Audio");
        screen->setBusy();
        choose("Record Yourself…");
        // The cast gives null both when there is no dialog and when it is of another class, so the
        // check after it covers the two.
        auto* dialog =
            qobject_cast<ui::player::RecordingDialog*>(menus->exports().recordingDialog());
        ASSERT_NE(dialog, nullptr);
        EXPECT_TRUE(dialog->isVisible());
        EXPECT_FALSE(screen->bandPlaying);
        EXPECT_FALSE(screen->playerMadeWhilePlaying);
        ASSERT_NE(screen->player(), nullptr);
        // An empty wait in place of the calibration's own lets the start go through without a
        // pause.
        dialog->setCalibrationWait([] {});
        (c.start ? dialog->startButton() : dialog->cancelButton())->click();
        turn();
        EXPECT_EQ(world.defaults().integerForKey("COUNT_IN_BARS"), c.countIn);
        // Opening the dialog has stopped the band, so it can only be playing here because the
        // start button set it going again.
        EXPECT_EQ(screen->bandPlaying, c.start);
        EXPECT_EQ(screen->player()->playback().isRecording(), c.start);
        // Stops a recording that was started, so no case leaves the player running behind it.
        screen->player()->stop();
    }
}

}  // namespace
}  // namespace ui::song
