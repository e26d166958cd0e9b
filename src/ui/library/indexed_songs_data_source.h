#pragma once

#include <QList>
#include <QString>

#include "ui/library/root_list_source.h"
#include "ui/library/songs_data_source.h"

namespace library {
class SongBook;
}

namespace ui::library {

// The songs the library files under one key of an index, in the index's order (by
// title, case-insensitive, localised). The list keeps no copy: every call reads the
// library's current index, so a trash, an edit or an import shows without a reload.
class IndexedSongsDataSource : public SongsDataSource {
public:
    bool supports(ListOperation operation) const override;

    int numberOfRows(int section) const override;
    std::optional<ListRow> rowAt(TablePosition position) const override;
    // The section is ignored: the list has one.
    std::optional<model::Song> songForIndexPath(TablePosition position) const override;
    model::Song nextSong(const model::Song& song) override;
    model::Song previousSong(const model::Song& song) override;

    const QString& key() const { return m_key; }
    // The row of the first song titled `title`; none when the list has no such song.
    std::optional<int> rowOf(const QString& title) const;

protected:
    IndexedSongsDataSource(const ::library::SongBook& book, QString key);
    const ::library::SongBook& book() const { return m_book; }
    virtual QList<model::Song> songs() const = 0;

private:
    // The song `step` rows from the given one's title, else the given song.
    model::Song neighbour(const model::Song& song, int step) const;

    const ::library::SongBook& m_book;
    const QString m_key;
};

// The songs of one composer. The key is the composer text exactly as songs store it
// (family name first: "Doe Jane").
class ComposerDataSource final : public IndexedSongsDataSource {
public:
    ComposerDataSource(const ::library::SongBook& book, QString selectedComposer);
    // The composer given name first ("Jane Doe"); other than two words: unchanged.
    QString navigationBarName() const override;

protected:
    QList<model::Song> songs() const override;
};

// The songs of one style. The key is a style name of the library's style index.
class SongsWithStyleDataSource final : public IndexedSongsDataSource {
public:
    SongsWithStyleDataSource(const ::library::SongBook& book, QString selectedStyle);
    QString navigationBarName() const override { return key(); }

protected:
    QList<model::Song> songs() const override;
};

// The rows of the styles list: every style of the library, with its song count. It is
// never handed to the song screen, so it pages nowhere.
class StylesSortedByNameDataSource final : public RootListSource {
public:
    explicit StylesSortedByNameDataSource(const ::library::SongBook& book);

    bool supports(ListOperation operation) const override;
    int numberOfRows(int section) const override;
    // The style name and its count ("%i", also for 1).
    std::optional<ListRow> rowAt(TablePosition position) const override;
    // The style of a row (the styles list opens its song list with it).
    std::optional<QString> styleAt(int row) const;
    // The row of a style name exactly as the index keys it; none for another text.
    std::optional<int> rowOf(const QString& style) const;
    // The row of a song's style text, written the way the index keys it ("bossa nova"
    // and "Bossa Nova" are one style); none for a style the library does not list.
    std::optional<int> rowOfSongStyle(const QString& style) const;
    // Remembers the row of the song's style (normalised as the index keys it).
    void setCurrentSong(const std::optional<model::Song>& song) override;
    std::optional<TablePosition> rowOfSong(const model::Song& song) const override;

private:
    const ::library::SongBook& m_book;
};

}  // namespace ui::library
