#pragma once

#include <QString>

#include "model/song.h"

namespace ui::library {
class SongsDataSource;
}

namespace ui::song {

class SongMenus;

// The edit sheet of the song screen: edit, duplicate, a new song from a chart
// template, removal from the paged playlist and the trash. Removal and trash stop the
// band first, turn the page to a neighbour (or blank the chart when there is none) and
// change the library once the turn is under way.
class SongEditMenu {
public:
    // The page turn of a removal, and of a trash.
    static constexpr double kRemovalPageTurnDelay = 0.2;
    static constexpr double kTrashPageTurnDelay = 0.1;
    // The library change after either, counted from the choice.
    static constexpr double kLibraryChangeDelay = 0.4;

    explicit SongEditMenu(SongMenus& menus) : m_menus(menus) {}

    // The edit button after the menu preparation: the sheet titled after the shown
    // song, or the template sheet straight away when no song is shown.
    void open();
    // Stops the band and asks for the editor on a copy of the shown song; a duplicate
    // takes the next free numbered title.
    void editCurrentSong(bool duplicate);
    // The sheet of the five chart templates.
    void createNewSong();
    void createNewSongFromTemplate(const QString& chart);
    void removeCurrentSongFromPlaylist();
    void trashSong();

private:
    // Turns the page to the next song, else the previous one, after `delay` seconds;
    // blanks the chart at once when the list has no other song.
    void pageAway(::ui::library::SongsDataSource* source, const model::Song& song, double delay);

    SongMenus& m_menus;
};

}  // namespace ui::song
