#pragma once

#include <QAbstractItemModel>
#include <QList>
#include <QString>
#include <QStringList>

#include <optional>

#include "ui/kit/table_view_cell.h"
#include "ui/library/songs_data_source.h"

namespace ui::library {

// A Qt item model over a song list, for the list screens' views: the list's
// sections are the top-level items (shown as headers), their rows the children.
// Qt::DisplayRole gives a row's main text or a section's index title (none for the
// search entry), kDetailRole the detail text. The model reads the list on every call; refresh()
// or update() after the list (or the library under it) has changed.
class SongListModel final : public QAbstractItemModel {
public:
    // The role the kit's cells read their detail text from.
    static constexpr int kDetailRole = ui::kit::cell_role::kDetailText;

    // `source` must outlive the model.
    explicit SongListModel(const SongsDataSource& source, QObject* parent = nullptr);

    // Reads the list's shape (its sections and their rows) again; the texts are read
    // when shown.
    void refresh();
    // As refresh(), but a list whose shape has not changed (the same sections with the
    // same headers and row counts) keeps its items: only their texts are announced as
    // changed, so a view keeps its rows' heights and its selection instead of measuring
    // every row again (the library announces a change on every song opened). Returns
    // whether the model was reset.
    bool update();

    QModelIndex index(int row, int column, const QModelIndex& parent = {}) const override;
    QModelIndex parent(const QModelIndex& child) const override;
    int rowCount(const QModelIndex& parent = {}) const override;
    int columnCount(const QModelIndex& parent = {}) const override;
    QVariant data(const QModelIndex& index, int role = Qt::DisplayRole) const override;

    // The list position of a row item; none for a section item or an invalid index.
    static std::optional<TablePosition> positionOf(const QModelIndex& index);

private:
    // The sections' headers and row counts as the list gives them now.
    struct Shape {
        QStringList headers;
        QList<int> rowCounts;
        bool operator==(const Shape&) const = default;
    };
    Shape readShape() const;

    const SongsDataSource& m_source;
    // The shape of the list as refresh() found it: the view asks for counts many
    // times a layout, and a list builds them from the library's index each time.
    Shape m_shape;
};

}  // namespace ui::library
