#include "ui/library/song_list_model.h"

#include "library/library_keys.h"

namespace ui::library {
namespace {

// Section items carry 0, row items 1 + their section.
constexpr quintptr kSectionItem = 0;

}  // namespace

SongListModel::SongListModel(const SongsDataSource& source, QObject* parent)
    : QAbstractItemModel(parent), m_source(source) {
    const int sections = m_source.numberOfSections();
    for (int section = 0; section < sections; ++section) {
        m_rowCounts.append(m_source.numberOfRows(section));
    }
}

void SongListModel::refresh() {
    beginResetModel();
    m_rowCounts.clear();
    const int sections = m_source.numberOfSections();
    for (int section = 0; section < sections; ++section) {
        m_rowCounts.append(m_source.numberOfRows(section));
    }
    endResetModel();
}

QModelIndex SongListModel::index(int row, int column, const QModelIndex& parent) const {
    if (!hasIndex(row, column, parent)) {
        return {};
    }
    if (!parent.isValid()) {
        return createIndex(row, column, kSectionItem);
    }
    return createIndex(row, column, quintptr(parent.row()) + 1);
}

QModelIndex SongListModel::parent(const QModelIndex& child) const {
    if (!child.isValid() || child.internalId() == kSectionItem) {
        return {};
    }
    return createIndex(int(child.internalId() - 1), 0, kSectionItem);
}

int SongListModel::rowCount(const QModelIndex& parent) const {
    if (!parent.isValid()) {
        return int(m_rowCounts.size());
    }
    if (parent.internalId() != kSectionItem || parent.column() != 0) {
        return 0;
    }
    return m_rowCounts.value(parent.row());
}

int SongListModel::columnCount(const QModelIndex&) const {
    return 1;
}

std::optional<TablePosition> SongListModel::positionOf(const QModelIndex& index) {
    if (!index.isValid() || index.internalId() == kSectionItem) {
        return std::nullopt;
    }
    return TablePosition{int(index.internalId() - 1), index.row()};
}

QVariant SongListModel::data(const QModelIndex& index, int role) const {
    if (!index.isValid() || (role != Qt::DisplayRole && role != kDetailRole)) {
        return {};
    }
    if (const auto position = positionOf(index)) {
        const auto row = m_source.rowAt(*position);
        if (!row) {
            return {};
        }
        return role == Qt::DisplayRole ? row->text : row->detail;
    }
    if (role != Qt::DisplayRole) {
        return {};
    }
    const QString title = m_source.sectionIndexTitles().value(index.row());
    return title == ::library::keys::kIndexSearch ? QString() : title;
}

}  // namespace ui::library
