#pragma once

#include <QString>

#include <optional>

#include "ui/library/songs_data_source.h"

namespace ui::library {

// The rows of a root list of the songs tab (by title, composer or style): a song list
// that may offer a search over its rows and remembers a row to scroll to the next
// time it comes on screen.
class RootListSource : public SongsDataSource {
public:
    // Whether the list has a search field.
    virtual bool hasSearch() const { return false; }
    // Search: editing starts, the text changes (results rebuilt), the search ends.
    virtual void beginSearch() {}
    virtual void setSearchText(const QString&) {}
    virtual void endSearch() {}
    virtual QString searchText() const { return {}; }
    // The letter over a section; none for an untitled section and while searching.
    virtual std::optional<QString> headerTitle(int) const { return std::nullopt; }
    // The row that stands for `song` as the list shows it now (its title, its
    // composer, its style; among the results while searching); none when not shown.
    virtual std::optional<TablePosition> rowOfSong(const model::Song&) const {
        return std::nullopt;
    }

    // The row to scroll to when the list comes on screen again. Its section and row
    // may not exist (the library changed meanwhile): check first.
    const std::optional<TablePosition>& currentSongIndexPath() const {
        return m_currentSongIndexPath;
    }
    void forgetCurrentSongIndexPath() { m_currentSongIndexPath.reset(); }

protected:
    std::optional<TablePosition> m_currentSongIndexPath;
};

}  // namespace ui::library
