#pragma once

#include <QString>
#include <QStringList>

#include <optional>

#include "ui/library/root_list_source.h"

namespace library {
class SongBook;
}

namespace ui::library {

// The rows of the composer list: every composer of the main library in sections by
// initial letter (section 0 the index's search entry, without rows), with the number
// of their songs, and a search over composer names. Composers are the keys the
// library files songs under (family name first) and show given name first.
class ComposerListSource final : public RootListSource {
public:
    explicit ComposerListSource(const ::library::SongBook& book);

    bool supports(ListOperation operation) const override;

    int numberOfSections() const override;
    int numberOfRows(int section) const override;
    // The composer given name first; the song count ("%i"), none for a single song.
    std::optional<ListRow> rowAt(TablePosition position) const override;
    QStringList sectionIndexTitles() const override;
    std::optional<QString> headerTitle(int section) const override;
    std::optional<QString> composerForIndexPath(TablePosition position) const override;
    void setCurrentSong(const std::optional<model::Song>& song) override;
    std::optional<TablePosition> rowOfSong(const model::Song& song) const override;
    bool isSearching() const override { return m_isSearching; }
    std::optional<QString> name() const override { return std::nullopt; }

    // The composer's section and row; none for a composer the list does not show.
    std::optional<TablePosition> positionOf(const QString& composer) const;

    bool hasSearch() const override { return true; }
    void beginSearch() override { m_isSearching = true; }
    void setSearchText(const QString& text) override;
    void endSearch() override { m_isSearching = false; }
    QString searchText() const override { return m_searchText; }
    // The composers whose name, with a trailing ", A" or ", The" moved to the front,
    // holds every word of `text`, ignoring case; in list order.
    void buildSearchArrayFrom(const QString& text);
    const QStringList& searchArray() const { return m_searchArray; }

private:
    QString letterOf(int section) const;

    const ::library::SongBook& m_book;
    bool m_isSearching = false;
    QString m_searchText;
    QStringList m_searchArray;
};

}  // namespace ui::library
