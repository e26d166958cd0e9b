#pragma once

#include <QAction>
#include <QApplication>
#include <QDir>
#include <QHBoxLayout>
#include <QTemporaryDir>
#include <QToolButton>
#include <QVBoxLayout>
#include <QWidget>

#include <gtest/gtest.h>

#include <memory>
#include <optional>

#include "audio/audio_kit.h"
#include "engine/midi_generator.h"
#include "engine/settings_store.h"
#include "foundation/clock.h"
#include "foundation/localization.h"
#include "foundation/notification_center.h"
#include "library_world.h"
#include "model/catalogues.h"
#include "player/player.h"
#include "styles/style_catalog.h"
#include "ui/library/playlist_data_source.h"
#include "ui/platform/action_sheet.h"
#include "ui/platform/scheduler.h"
#include "ui/platform/share_dialog.h"
#include "ui/song/song_exports.h"
#include "ui/song/song_menu_host.h"
#include "ui/song/song_menus.h"
#include "ui/song/song_view.h"

#include "audio_test_support.h"

namespace ui::song::testing {

// The desktop's share environment, without a desktop: nothing opens, nothing is asked.
class QuietShareEnvironment final : public platform::ShareEnvironment {
public:
    explicit QuietShareEnvironment(QString documents) : m_documents(std::move(documents)) {}
    bool openFile(const QString& path) override {
        opened << path;
        return true;
    }
    std::optional<QString> chooseSavePath(QWidget*, const QString&) override { return {}; }
    QString documentsFolder() const override { return m_documents; }
    QStringList opened;

private:
    QString m_documents;
};

// The song screen as the menus see it: a widget with the two bar commands, a shown
// song from a list, and a real player over the built-in styles and an offline kit.
// What a user would see of it is kept as state: whether the band plays, the tray is
// open, the diagram strips show, the song shown.
class FakeSongScreen final : public QWidget, public SongMenuHost, public ::player::PlayerDisplay {
public:
    FakeSongScreen(foundation::ManualClock& clock, QString temporaryFolder)
        : m_clock(clock), m_temporaryFolder(std::move(temporaryFolder)) {
        resize(900, 700);
        edit.setText("Edit");
        share.setText("Share");
        // The navigation bar's two buttons, top right, where the menus open.
        auto* bar = new QHBoxLayout;
        bar->addStretch();
        for (QAction* command : {&edit, &share}) {
            auto* button = new QToolButton(this);
            button->setDefaultAction(command);
            bar->addWidget(button);
        }
        auto* layout = new QVBoxLayout(this);
        layout->addLayout(bar);
        layout->addStretch();
    }

    // Shows `songMenus`' sheets and does what their signals ask, as the screen does.
    void setMenus(SongMenus* songMenus) {
        menus = songMenus;
        const auto listen = [this, songMenus](auto signal, auto slot) {
            QObject::connect(songMenus, signal, this, slot, Qt::UniqueConnection);
        };
        listen(&SongMenus::stopRequested, &FakeSongScreen::stopPlayback);
        listen(&SongMenus::playRequested, &FakeSongScreen::playButtonPressed);
        listen(&SongMenus::nextSongRequested, &FakeSongScreen::nextSong);
        listen(&SongMenus::previousSongRequested, &FakeSongScreen::previousSong);
        listen(&SongMenus::blankChartRequested, &FakeSongScreen::blankChart);
        listen(&SongMenus::stripBarsForgotten, &FakeSongScreen::clearTitleForGeneratedBarArray);
        listen(&SongMenus::trayCloseRequested, &FakeSongScreen::closePlayerTray);
        listen(&SongMenus::stripsDismissed, &FakeSongScreen::removeChordDiagrams);
    }

    model::Song shownSong() const override { return song; }
    ::ui::library::SongsDataSource* songDataSource() const override { return source; }
    bool isInPlaylist() const override { return inPlaylist; }
    bool isAutomaticPlaylist() const override { return automatic; }
    QString playlistName() const override {
        return source != nullptr && !automatic ? source->name().value_or(QString()) : QString();
    }
    bool chordDiagramsDetailsAreShowing() const override { return detailsShowing; }
    void clearTitleForGeneratedBarArray() { barArrayKept = false; }
    void closePlayerTray() { trayOpen = false; }
    void removeChordDiagrams() { stripsShown = false; }
    ::player::Player* player() override { return m_player.get(); }
    ::player::Player* instantiatePlayer() override {
        if (!m_player) {
            makePlayer();
        }
        playerMadeWhilePlaying = playerMadeWhilePlaying || bandPlaying;
        m_player->setSong(song);
        m_player->setPlaylist(playlistName());
        m_player->playerWillAppear();
        return m_player.get();
    }
    void stopPlayback() {
        bandPlaying = false;
        if (m_player) {
            m_player->stop();
        }
    }
    void playButtonPressed(const PlayRequest&) {
        bandPlaying = true;
        if (m_player) {
            m_player->play();
        }
    }
    void nextSong() { page(true); }
    void previousSong() { page(false); }
    void blankChart() { displaySong(std::nullopt); }
    void displaySong(const std::optional<model::Song>& shown) {
        changedSongWhilePlaying = changedSongWhilePlaying || bandPlaying;
        song = shown.value_or(model::Song{});
    }
    // The screen as a user finds it before a menu opens: the band playing, the tray
    // open, the strips showing, the bar array kept.
    void setBusy() {
        bandPlaying = trayOpen = stripsShown = barArrayKept = true;
        changedSongWhilePlaying = playerMadeWhilePlaying = false;
    }
    std::optional<QByteArray> songAsPdf() override {
        if (!chartView) {
            return std::nullopt;
        }
        chartView->setSong(song);
        chartView->setSizeY(static_cast<float>(song.visualHeight()));
        return songViewAsPdf(*chartView);
    }
    QAction* editCommand() const override { return const_cast<QAction*>(&edit); }
    QAction* shareCommand() const override { return const_cast<QAction*>(&share); }
    QWidget* menuParent() const override { return const_cast<FakeSongScreen*>(this); }

    // PlayerDisplay, passed on to the menus as the screen does.
    void presentExportScreen() override { menus->presentExportScreen(); }
    void updateExportScreen(const ::player::ExportScreenState& s) override {
        menus->updateExportScreen(s);
    }
    void dismissExportScreen() override { menus->dismissExportScreen(); }
    void shareAudioFileAtPath(const QString& path) override { menus->shareAudioFileAtPath(path); }
    void showFailure(const foundation::Error& e) override { menus->showExportFailure(e); }

    model::Song song;
    ::ui::library::SongsDataSource* source = nullptr;
    bool inPlaylist = false;
    bool automatic = false;
    bool detailsShowing = false;
    // The chart page's view, for the PDF; none: no page.
    SongView* chartView = nullptr;
    bool bandPlaying = false;
    bool trayOpen = false;
    bool stripsShown = false;   // the chord diagrams' strips
    bool barArrayKept = false;  // the bars generated for the shown title
    // The song shown changed, or the player was made for an export or a recording,
    // while the band still played (a user would hear it go on).
    bool changedSongWhilePlaying = false;
    bool playerMadeWhilePlaying = false;
    QAction edit, share;
    SongMenus* menus = nullptr;
    audio::AudioKit kit{audio_test::headlessKit()};
    foundation::NotificationCenter playerCenter;
    engine::MemorySettingsStore store;
    engine::MidiGenerator generator{styles::builtinStyles(), store};
    QVariantMap settings;

private:
    void page(bool forward) {
        changedSongWhilePlaying = changedSongWhilePlaying || bandPlaying;
        if (source != nullptr) {
            song = forward ? source->nextSong(song) : source->previousSong(song);
        }
    }
    void makePlayer() {
        ::player::PlayerPersistence persistence;
        persistence.value = [](const QString&, const QString&,
                               const QString&) -> std::optional<QString> { return {}; };
        persistence.setValue = [](const QString&, const QString&, const QString&, const QString&) {
        };
        m_player = std::make_unique<::player::Player>(::player::Player::Environment{
            kit,
            playerCenter,
            m_clock,
            generator,
            styles::builtinStyles(),
            store,
            [this](const QString& key) { return settings.value(key); },
            persistence,
            m_temporaryFolder,
            "x86_64",
            model::stylesCatalogue(),
            {},
            {}});
        m_player->setDisplay(this);
    }

    foundation::ManualClock& m_clock;
    QString m_temporaryFolder;
    std::unique_ptr<::player::Player> m_player;
};

// A library with a playlist, the fake screen on its first song and the menus over
// both, on a hand-driven clock.
class SongMenusFixture : public ::testing::Test {
protected:
    void SetUp() override {
        using ::library::testing::record;
        world.store("PLAYLIST_NAMES", QStringList{"Gigs", "Practice"});
        world.store("PLAYLISTS_ARRAY", QVariantList{QStringList{"Autumn Leaves", "Solar", "Doxy"},
                                                    QStringList{"Solar"}});
        world.writeLibraryFile({
            record("Autumn Leaves", "Kosma Joseph", "Medium Swing", "G-",
                   "[T44C-7   |F7   |Bb^7   |Eb^7   Z"),
            record("Solar", "Davis Miles", "Medium Swing", "C-", "[T44C-^7   |G-7 C7 Z"),
            record("Doxy", "Rollins Sonny", "Medium Swing", "Bb", "[T44Bb7   |Ab7   Z"),
            record("Example, The", "Someone", "Bossa Nova", "F", "[T44F^7   |C7   Z"),
            record("My Tune", "Me", "Medium Swing", "C", "[T44C^7   |G7   Z"),
            record("My Tune 1", "Me", "Medium Swing", "C", "[T44C^7   |G7   Z"),
        });
        book = world.open();
        temporary = home.filePath("tmp");
        screen = std::make_unique<FakeSongScreen>(clock, temporary);
        shareEnvironment = std::make_unique<QuietShareEnvironment>(home.filePath("Documents"));
        menus = std::make_unique<SongMenus>(
            *screen, SongMenuServices{*book, world.defaults(), center, scheduler, *shareEnvironment,
                                      temporary});
        screen->setMenus(menus.get());
        screen->show();
    }
    void TearDown() override {
        menus.reset();
        screen.reset();
    }

    // Shows `title` as a song of the playlist `playlist` (none: the main library).
    void showFromPlaylist(const QString& title, const QString& playlist) {
        source = std::make_unique<::ui::library::PlaylistDataSource>(
            ::ui::library::ListServices{*book, world.defaults(), center, strings}, playlist);
        screen->source = source.get();
        screen->inPlaylist = true;
        screen->song = *book->song(title);
    }
    void showFromLibrary(const QString& title) {
        screen->source = nullptr;
        screen->inPlaylist = false;
        screen->song = *book->song(title);
    }

    // The sheet the menus show now, and its item titles.
    platform::ActionSheet* sheet() const { return menus->actionSheet(); }
    QStringList items() const {
        QStringList out;
        for (int i = 0; sheet() != nullptr && i < sheet()->itemCount(); ++i) {
            out << sheet()->itemTitle(i);
        }
        return out;
    }
    // Chooses the item titled `title` of the open sheet, then lets the next turn run.
    void choose(const QString& title) {
        ASSERT_NE(sheet(), nullptr);
        const int index = static_cast<int>(items().indexOf(title));
        ASSERT_GE(index, 0) << title.toStdString() << " in " << items().join(", ").toStdString();
        // As a click does: the menu closes, then the item runs.
        if (QAction* action = sheet()->menuAction(index)) {
            action->trigger();
        } else {
            sheet()->dismissWithIndex(index);
        }
        turn();
    }
    // What opening a menu did to the screen set busy: the tray, the strips and the
    // kept bars went; the band plays on.
    void expectClearedForAMenu() const {
        EXPECT_FALSE(screen->trayOpen);
        EXPECT_FALSE(screen->stripsShown);
        EXPECT_FALSE(screen->barArrayKept);
        EXPECT_TRUE(screen->bandPlaying);
    }
    // What a choice that only stops the band did to the screen set busy: the same song,
    // the tray, the strips and the bars as they were.
    void expectOnlyTheBandStopped(const QString& title) const {
        EXPECT_FALSE(screen->bandPlaying);
        EXPECT_EQ(screen->song.title, title);
        EXPECT_TRUE(screen->trayOpen);
        EXPECT_TRUE(screen->stripsShown);
        EXPECT_TRUE(screen->barArrayKept);
    }
    // One turn of the event loop (the "next turn" steps run).
    void turn() {
        QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
        QCoreApplication::processEvents();
        clock.advance(1);
        QCoreApplication::processEvents();
    }

    ::library::testing::LibraryWorld world;
    std::unique_ptr<::library::SongBook> book;
    QTemporaryDir home;
    QString temporary;
    foundation::ManualClock clock;
    platform::Scheduler scheduler{clock};
    foundation::NotificationCenter center;
    foundation::Localization strings{foundation::Localization::stringFiles()};
    std::unique_ptr<FakeSongScreen> screen;
    std::unique_ptr<QuietShareEnvironment> shareEnvironment;
    std::unique_ptr<SongMenus> menus;
    std::unique_ptr<::ui::library::PlaylistDataSource> source;
};

}  // namespace ui::song::testing
