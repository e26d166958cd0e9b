#pragma once

#include <QString>
#include <QStringList>

#include <optional>

#include "ui/library/root_list_source.h"

namespace library {
class SongBook;
}

namespace ui::library {

// The rows of the title list and its paging: the main library in sections by the
// initial letter of the title, section 0 being the section index's search entry with
// no rows, and a search over titles and composers. The list keeps no copy of its
// rows; every call reads the library's title index.
class TitleListSource final : public RootListSource {
public:
    explicit TitleListSource(const ::library::SongBook& book);

    bool supports(ListOperation operation) const override;

    // Not searching: one section per entry of the library's letter index; searching:
    // one section of results, without index and headers.
    int numberOfSections() const override;
    int numberOfRows(int section) const override;
    std::optional<ListRow> rowAt(TablePosition position) const override;
    // The search entry, then the letters (empty while searching).
    QStringList sectionIndexTitles() const override;
    // The letter over a section; none for section 0 and while searching.
    std::optional<QString> headerTitle(int section) const override;
    std::optional<model::Song> songForIndexPath(TablePosition position) const override;

    model::Song nextSong(const model::Song& song) override;
    model::Song previousSong(const model::Song& song) override;
    void setCurrentSong(const std::optional<model::Song>& song) override;
    std::optional<TablePosition> rowOfSong(const model::Song& song) const override;
    bool isSearching() const override { return m_isSearching; }
    // The main library.
    std::optional<QString> name() const override { return std::nullopt; }

    // Where a title stands in the list (its letter's section, its row there); none
    // for a title the main library does not list.
    std::optional<TablePosition> positionOf(const QString& title) const;
    // Search: editing starts, the text changes (results rebuilt), the search ends.
    bool hasSearch() const override { return true; }
    void beginSearch() override { m_isSearching = true; }
    void setSearchText(const QString& text) override;
    void endSearch() override;
    QString searchText() const override { return m_searchText; }
    // The titles matching `text`, in the order the list shows them.
    void buildSearchArrayFrom(const QString& text);
    const QStringList& searchArray() const { return m_searchArray; }

private:
    bool searchingWithText() const { return m_isSearching && !m_searchText.isEmpty(); }
    QString letterOf(int section) const;
    model::Song nextInSearch(const model::Song& song);
    model::Song previousInSearch(const model::Song& song);

    const ::library::SongBook& m_book;
    bool m_isSearching = false;
    QString m_searchText;
    QStringList m_searchArray;
};

}  // namespace ui::library
