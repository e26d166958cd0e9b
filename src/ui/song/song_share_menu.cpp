/*
 * Builds the share sheet for the shown song and the chart and audio sub-sheets that open from it,
 * and does the forum copy and the song search itself. The other rows hand their work to
 * SongExports or to the playlist menu. A chosen row either runs inside the sheet's own callback or
 * goes through later(), which puts the step on the scheduler with no delay. No song is kept
 * between steps: open(), shareToForum() and findSong() each read the shown song again and do
 * nothing when its title is empty.
 */
#include "ui/song/song_share_menu.h"

#include <QClipboard>
#include <QGuiApplication>

#include "foundation/localization.h"
#include "library/song_book.h"
#include "model/text_helpers.h"
#include "ui/platform/action_sheet.h"
#include "ui/platform/scheduler.h"
#include "ui/song/song_exports.h"
#include "ui/song/song_menu_host.h"
#include "ui/song/song_menus.h"
#include "ui/song/song_playlist_menu.h"

namespace ui::song {
namespace {

using foundation::tr;
using platform::ButtonStyle;

}  // namespace

// m_menus is the context of the call, not this object, which is only captured. SongShareMenu must
// therefore live as long as the menus do, and so must anything else a step captures by reference,
// such as the exports.
void SongShareMenu::later(std::function<void()> step) {
    m_menus.services().scheduler.after(0, &m_menus, std::move(step));
}

void SongShareMenu::open() {
    const model::Song song = m_menus.host().shownSong();
    if (song.title.isEmpty()) {
        return;
    }
    auto* sheet = new platform::ActionSheet(song.titleWithArticleInTheFront(), &m_menus);
    // The rows of this sheet that lead on are deferred, so a sub-sheet is built after the callback
    // of the row that asked for it has returned, not from within it.
    sheet->addItem(tr(QStringLiteral("SHARE_CHORD_CHART")), ButtonStyle::Default, &m_menus,
                   [this] { later([this] { shareSong(); }); });
    sheet->addItem(tr(QStringLiteral("SHARE_AUDIO")), ButtonStyle::Default, &m_menus,
                   [this] { later([this] { shareAudio(); }); });
    sheet->addItem(tr(QStringLiteral("ADD_TO_PLAYLIST")), ButtonStyle::Default, &m_menus,
                   [this] { later([this] { m_menus.playlistMenu().addSongToPlaylist(); }); });
    sheet->addItem(tr(QStringLiteral("__FIND__")), ButtonStyle::Default, &m_menus,
                   [this] { later([this] { findSong(); }); });
    sheet->addItem(tr(QStringLiteral("platform.cancel")), ButtonStyle::Cancel);
    m_menus.showSheet(sheet, m_menus.host().shareCommand());
}

void SongShareMenu::shareSong() {
    SongExports& exports = m_menus.exports();
    auto* sheet = new platform::ActionSheet(tr(QStringLiteral("SHARE_CHORD_CHART")), &m_menus);
    sheet->addItem(tr(QStringLiteral("ZORVI_PRO_FORMAT")), ButtonStyle::Default, &m_menus,
                   [this, &exports] { later([&exports] { exports.shareSongAsHtml(); }); });
    sheet->addItem(QStringLiteral("PDF"), ButtonStyle::Default, &m_menus,
                   [this, &exports] { later([&exports] { exports.shareSongAsPdf(); }); });
    sheet->addItem(tr(QStringLiteral("__FORUMS__")), ButtonStyle::Default, &m_menus,
                   [this] { shareToForum(); });
    sheet->addItem(QStringLiteral("MusicXML"), ButtonStyle::Default, &m_menus,
                   [this, &exports] { later([&exports] { exports.shareSongAsMusicXml(); }); });
    sheet->addItem(tr(QStringLiteral("platform.cancel")), ButtonStyle::Cancel);
    m_menus.showSheet(sheet, m_menus.host().shareCommand());
}

void SongShareMenu::shareAudio() {
    SongExports& exports = m_menus.exports();
    auto* sheet = new platform::ActionSheet(tr(QStringLiteral("SHARE_AUDIO")), &m_menus);
    // WAV and AAC start inside the row's callback, while MIDI and the recording dialog wait for
    // the scheduler.
    sheet->addItem(QStringLiteral("WAV"), ButtonStyle::Default, &m_menus,
                   [&exports] { exports.shareAudioAsWav(); });
    sheet->addItem(QStringLiteral("AAC"), ButtonStyle::Default, &m_menus,
                   [&exports] { exports.shareAudioAsAac(); });
    sheet->addItem(QStringLiteral("MIDI"), ButtonStyle::Default, &m_menus,
                   [this, &exports] { later([&exports] { exports.shareAudioAsMidi(); }); });
    // The desktop's way to the recording dialog: the take is shared like the others.
    sheet->addItem(tr(QStringLiteral("song.menu.record")), ButtonStyle::Default, &m_menus,
                   [this, &exports] { later([&exports] { exports.showRecordingDialog(); }); });
    sheet->addItem(tr(QStringLiteral("platform.cancel")), ButtonStyle::Cancel);
    m_menus.showSheet(sheet, m_menus.host().shareCommand());
}

void SongShareMenu::shareToForum() {
    SongMenuHost& host = m_menus.host();
    const model::Song song = host.shownSong();
    if (song.title.isEmpty()) {
        return;
    }
    const QString code =
        m_menus.services().book.exchange().forumCodeForSong(song, host.playlistName());
    // The clipboard is touched only once there is a code, so a song that gives none leaves the
    // user's copied text as it was.
    if (code.isEmpty()) {
        return;
    }
    QGuiApplication::clipboard()->setText(code);
    // The text is set before the signal is queued, so whoever answers forumShareRequested finds
    // the code ready to paste.
    later([this] { Q_EMIT m_menus.forumShareRequested(); });
}

void SongShareMenu::findSong() {
    SongMenuHost& host = m_menus.host();
    const model::Song song = host.shownSong();
    if (song.title.isEmpty()) {
        return;
    }
    // The title was copied into `song` above, so a slot that changes the shown song while stopping
    // cannot change what is searched for.
    Q_EMIT m_menus.stopRequested();
    Q_EMIT m_menus.findSongRequested(model::cleanTitleForSearchOnTheWeb(song.title));
}

}  // namespace ui::song
