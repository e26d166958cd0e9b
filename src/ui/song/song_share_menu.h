#pragma once

#include <functional>

namespace ui::song {

class SongMenus;

// The share sheet of the song screen and its two sub-sheets: the chart (song-link
// page, PDF, forum code, MusicXML) and the audio (WAV, AAC, MIDI, a recording), then
// adding to a playlist and the song search.
class SongShareMenu {
public:
    explicit SongShareMenu(SongMenus& menus) : m_menus(menus) {}

    // The share button after the menu preparation; nothing when no song is shown.
    void open();
    void shareSong();
    void shareAudio();
    // The forum code onto the clipboard, then the forum browser; nothing without code.
    void shareToForum();
    // Stops the band and asks for the song search on the cleaned title.
    void findSong();

private:
    // Runs `step` on the next turn of the event loop, while the menus live.
    void later(std::function<void()> step);

    SongMenus& m_menus;
};

}  // namespace ui::song
