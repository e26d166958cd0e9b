/*
 * Puts the song screen in a shown navigation stack over a temporary library, and lets a test move
 * time by hand. SetUp() fills the book, copies its songs into the list in table order, and only
 * then builds the screen from services that the fixture owns. A test then calls open() to show a
 * song, starts playback through the screen, and advances sound and clock together with playFor()
 * or startSounding(). The scheduler and animator are built on the same manual clock that those
 * calls advance.
 */
#pragma once

#include <QCoreApplication>
#include <QSignalSpy>
#include <QTemporaryDir>

#include <gtest/gtest.h>

#include <memory>
#include <optional>

#include "audio/audio_kit.h"
#include "audio/audio_test_support.h"
#include "foundation/clock.h"
#include "foundation/defaults.h"
#include "foundation/notification_center.h"
#include "library/song_book.h"
#include "player/player.h"
#include "ui/events/app_events.h"
#include "ui/library/songs_data_source.h"
#include "ui/platform/animator.h"
#include "ui/platform/navigation_controller.h"
#include "ui/platform/scheduler.h"
#include "ui/song/song_playback.h"
#include "ui/song/song_view_controller.h"

namespace song_screen_test {

// A list of songs in a fixed order, as the song screen pages through one.
class ListSource final : public ui::library::SongsDataSource {
public:
    QList<model::Song> songs;
    std::optional<QString> listName;
    int reloads = 0;

    bool supports(ui::library::ListOperation operation) const override {
        using Op = ui::library::ListOperation;
        // The name counts as supported only while listName holds a value, so a test can switch it
        // on by setting the field.
        return operation == Op::NextSong || operation == Op::PreviousSong ||
               operation == Op::ReloadData || (operation == Op::Name && listName);
    }
    int numberOfRows(int) const override { return static_cast<int>(songs.size()); }
    std::optional<ui::library::ListRow> rowAt(ui::library::TablePosition) const override {
        return std::nullopt;
    }
    model::Song nextSong(const model::Song& song) override { return step(song, 1); }
    model::Song previousSong(const model::Song& song) override { return step(song, -1); }
    void reloadData() override { ++reloads; }
    std::optional<QString> name() const override { return listName; }

private:
    // Finds the song by title alone, so titles in the list must be unique: the first match wins.
    // Stepping past either end, or from a title not in the list, returns the given song. From
    // Charlie, the last of three, a step of 1 gives j = 3, which is not below the size, so Charlie
    // comes back.
    model::Song step(const model::Song& song, int by) const {
        for (qsizetype i = 0; i < songs.size(); ++i) {
            if (songs[i].title == song.title) {
                const qsizetype j = i + by;
                return j >= 0 && j < songs.size() ? songs[j] : song;
            }
        }
        return song;
    }
};

// The real song screen on a library of its own, a headless audio layer that nothing
// pulls but playFor(), and a hand-driven clock.
class SongScreenFixture : public ::testing::Test {
protected:
    void SetUp() override {
        ASSERT_TRUE(dir.isValid());
        book = std::make_unique<library::SongBook>(defaults, dir.path());
        for (const auto& [title, key, chart] : kSongs) {
            ASSERT_TRUE(book->addUserSong(title, "Me", "Medium Swing", "4/4", key, chart));
        }
        book->sortEverything();
        for (const auto& entry : kSongs) {
            list.songs.append(*book->song(std::get<0>(entry)));
        }
        // Set before the screen is built on these same defaults, so it cannot see an earlier
        // value.
        defaults.setInteger("COUNT_IN_BARS", 0);
        screen = new ui::song::SongViewController(ui::song::SongScreenServices{
            *book, defaults, events, clock, scheduler, animator, [this] { return &kit; }});
        stack = std::make_unique<ui::platform::NavigationController>(screen);
        stack->resize(900, 700);
        stack->show();
        QCoreApplication::processEvents();
    }

    const model::Song& song(int i) const { return list.songs[i]; }
    // A failed assertion here leaves only open(), and the calling test carries on.
    void open(int i) { ASSERT_TRUE(screen->showSongFromList(song(i), &list, {})); }

    ::player::Player& player() { return *screen->playback().player(); }

    // Plays `ms` of sound: the mixer renders and the clock runs alongside.
    void playFor(int ms) {
        // Time moves in whole steps of 10 ms, so 25 runs as 30.
        for (int done = 0; done < ms; done += 10) {
            // Without an output object nothing is rendered, but the clock still advances.
            if (auto* system = kit.outputSystemObject()) {
                std::vector<float> block(480);
                system->render(block.data(), 240);
            }
            clock.advance(10);
        }
    }

    // Through the generation (0.1 s after the press) to the first sound (0.5 s later).
    void startSounding() {
        clock.advance(100);
        playFor(600);
    }

    static inline const std::tuple<QString, QString, QString> kSongs[] = {
        {"Alpha", "C", "[T44C^7 |A-7 |D-7 |G7 Z"},
        {"Bravo", "F", "[T44F^7 |Bb7 |C7 |F^7 Z"},
        {"Charlie", "Bb", "[T44Bb^7 |G-7 |C-7 |F7 Z"},
    };

    // Members are initialised in this order, and later ones use earlier ones: defaults needs the
    // directory's path, the animator needs the scheduler.
    QTemporaryDir dir;
    foundation::Defaults defaults{dir.filePath("defaults.plist")};
    std::unique_ptr<library::SongBook> book;
    foundation::NotificationCenter center;
    ui::events::AppEvents events{center};
    foundation::ManualClock clock;
    ui::platform::Scheduler scheduler{clock};
    ui::platform::Animator animator{scheduler};
    audio::AudioKit kit{audio_test::headlessKit()};
    ListSource list;
    ui::song::SongViewController* screen = nullptr;  // the stack's root
    // Declared last so that it is destroyed first, while the services its screen was given still
    // exist.
    std::unique_ptr<ui::platform::NavigationController> stack;
};

}  // namespace song_screen_test
