#pragma once

#include <QString>
#include <QStringList>

#include <optional>

#include "model/song.h"

namespace ui::library {

// A row of a list table: its section and its row within the section.
struct TablePosition {
    int section = 0;
    int row = 0;
    bool operator==(const TablePosition&) const = default;
};

// The two texts a list row shows: the main text and the smaller detail text.
struct ListRow {
    QString text;
    QString detail;
    bool operator==(const ListRow&) const = default;
};

// The operations a song list may supply; a caller holding any list asks supports()
// before it uses one. nextSong and previousSong are supplied by every list handed to
// the song screen.
enum class ListOperation {
    SongForIndexPath,
    ComposerForIndexPath,
    NextSong,
    PreviousSong,
    SetCurrentSong,
    PlaylistIndex,
    ReloadData,
    IsSearching,
    Name,
    NavigationBarName,
};

// The interface of every song list: the rows a list screen shows and the neighbours
// the song screen pages to. An operation a list does not supply answers the neutral
// value (none, the given song, nothing done).
class SongsDataSource {
public:
    virtual ~SongsDataSource() = default;

    virtual bool supports(ListOperation operation) const = 0;

    // Table rows. The section index lists a section's title per entry (empty: none).
    virtual int numberOfSections() const { return 1; }
    virtual int numberOfRows(int section) const = 0;
    virtual std::optional<ListRow> rowAt(TablePosition position) const = 0;
    virtual QStringList sectionIndexTitles() const { return {}; }

    // The song of a row; none past the end of the list.
    virtual std::optional<model::Song> songForIndexPath(TablePosition) const { return {}; }
    virtual std::optional<QString> composerForIndexPath(TablePosition) const { return {}; }

    // The neighbour in displayed order; the given song itself at either end, and for a
    // song the list does not hold. Identity is by title: callers pass their own copy.
    virtual model::Song nextSong(const model::Song& song) { return song; }
    virtual model::Song previousSong(const model::Song& song) { return song; }

    // The song the chart editor has just saved, shown the next time the list comes on
    // screen; none forgets it.
    virtual void setCurrentSong(const std::optional<model::Song>&) {}
    virtual int playlistIndex() const { return 0; }
    virtual void reloadData() {}
    virtual bool isSearching() const { return false; }

    // The playlist key under which the list's per-song settings are stored; none for
    // the lists of the whole library (main-library settings).
    virtual std::optional<QString> name() const { return {}; }
    virtual QString navigationBarName() const { return {}; }

protected:
    SongsDataSource() = default;
    SongsDataSource(const SongsDataSource&) = default;
    SongsDataSource& operator=(const SongsDataSource&) = default;
};

// The detail text of a song row: the composer given name first, or none when the
// composer, in lower case, is "composer unknown".
QString composerDetail(const QString& composer);

}  // namespace ui::library
