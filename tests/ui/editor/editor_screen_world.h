/*
 * Puts the song editor on screen over a two-song library, with an in-memory pasteboard and a clock
 * the test moves. A test opens a song, acts on the returned screen, lets settle() run timers and
 * Qt events, then reads the chart from the screen or from the book. The screen is handed pointers
 * to this object's members, so the world has to outlive it.
 */
#pragma once

#include "foundation/clock.h"
#include "foundation/notification_center.h"
#include "library_world.h"
#include "ui/editor/chart_editor_keyboard.h"
#include "ui/editor/song_editor_view_controller.h"
#include "ui/events/app_events.h"
#include "ui/platform/scheduler.h"

#include <QSignalSpy>
#include <QTest>

#include <memory>

namespace ui::editor::testing {

class ScratchPasteboard final : public chart::EditorPasteboard {
public:
    std::optional<QByteArray> editorData() const override { return data; }
    void setEditorData(const QByteArray& d) override { data = d; }
    // Unset until something is copied; public, so a test can fill or read it directly.
    std::optional<QByteArray> data;
};

// A library of a few songs and the editor screen over one of them, on a hand-driven clock,
// with the announcements counted.
class EditorScreenWorld {
public:
    EditorScreenWorld() {
        using ::library::testing::record;
        library.writeLibraryFile({record("Blue Tune", "Doe Jane", "Medium Swing", "C",
                                         "[T44C^7   |A-7   |D-7/G   |G7   Z "),
                                  record("Other Song", "Roe Rick", "Bossa Nova", "F")});
        book = library.open();
    }

    SongEditorViewController& open(const model::Song& song,
                                   std::optional<QString> playlist = std::nullopt) {
        EditorServices services;
        services.book = book.get();
        services.defaults = &library.defaults();
        services.center = &center;
        services.scheduler = &scheduler;
        services.events = &events;
        services.pasteboard = &pasteboard;
        // A second open() replaces the screen, so references returned earlier dangle from here on.
        screen = std::make_unique<SongEditorViewController>(song, std::move(playlist), services);
        screen->setCloser([this] { ++closes; });
        screen->resize(700, 900);
        screen->show();
        settle();
        return *screen;
    }
    // The title must be in the library, because the lookup is dereferenced; storedChart() also
    // accepts a missing one.
    SongEditorViewController& openTitled(const QString& title) { return open(*book->song(title)); }

    // Lets the fields settle and the events run.
    void settle(qint64 ms = 200) {
        // The clock moves first, so Qt events posted by timers that fall due are delivered in the
        // same call.
        clock.advance(ms);
        QCoreApplication::processEvents();
    }
    // Needs an open screen: the pointer is null before open() and after a test releases it.
    QString chart() const { return screen->song().chordProgression; }
    QString storedChart(const QString& title) const {
        const auto song = book->song(title);
        return song ? song->chordProgression : QString("<none>");
    }

    ::library::testing::LibraryWorld library;
    std::unique_ptr<::library::SongBook> book;
    foundation::NotificationCenter center;
    foundation::ManualClock clock;
    platform::Scheduler scheduler{clock};
    events::AppEvents events{center};
    ScratchPasteboard pasteboard;
    QSignalSpy edited{&events, &events::AppEvents::songEdited};
    QSignalSpy added{&events, &events::AppEvents::newSongFinishedEditing};
    int closes = 0;
    // Declared last so that it is destroyed first, while the services it points to still exist.
    std::unique_ptr<SongEditorViewController> screen;
};

}  // namespace ui::editor::testing
