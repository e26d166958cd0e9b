/*
 * Presents a song list as a tree of two levels for Qt's views. Counts are answered from the stored
 * m_shape, while data() asks the source for texts at each call, so refresh() or update() has to
 * follow a change in the list before the two agree again. The internal id of an index holds its
 * section, which lets parent() and positionOf() work without a lookup.
 */
#include "ui/library/song_list_model.h"

#include <utility>

#include "library/library_keys.h"

namespace ui::library {
namespace {

// Section items carry 0, row items 1 + their section.
constexpr quintptr kSectionItem = 0;

}  // namespace

SongListModel::SongListModel(const SongsDataSource& source, QObject* parent)
    : QAbstractItemModel(parent), m_source(source), m_shape(readShape()) {}

SongListModel::Shape SongListModel::readShape() const {
    Shape shape;
    const int sections = m_source.numberOfSections();
    const QStringList titles = m_source.sectionIndexTitles();
    for (int section = 0; section < sections; ++section) {
        // value() gives an empty title where the list has fewer titles than sections.
        const QString title = titles.value(section);
        shape.headers.append(title == ::library::keys::kIndexSearch ? QString() : title);
        shape.rowCounts.append(m_source.numberOfRows(section));
    }
    return shape;
}

void SongListModel::refresh() {
    beginResetModel();
    // Read between the two reset calls, so views never meet new counts outside a reset.
    m_shape = readShape();
    endResetModel();
}

bool SongListModel::update() {
    Shape shape = readShape();
    if (shape != m_shape) {
        beginResetModel();
        m_shape = std::move(shape);
        endResetModel();
        return true;
    }
    // The shape is the same, so only texts are announced. One dataChanged covers items of a single
    // parent, hence one for the sections and one for each section with rows.
    const int sections = int(m_shape.rowCounts.size());
    if (sections == 0) {
        return false;
    }
    Q_EMIT dataChanged(index(0, 0), index(sections - 1, 0));
    for (int section = 0; section < sections; ++section) {
        if (const int rows = m_shape.rowCounts.at(section); rows > 0) {
            const QModelIndex parent = index(section, 0);
            Q_EMIT dataChanged(index(0, 0, parent), index(rows - 1, 0, parent));
        }
    }
    return false;
}

QModelIndex SongListModel::index(int row, int column, const QModelIndex& parent) const {
    // Refuses positions outside the stored shape, whatever the source holds by now.
    if (!hasIndex(row, column, parent)) {
        return {};
    }
    if (!parent.isValid()) {
        return createIndex(row, column, kSectionItem);
    }
    // Row 4 of section 2 carries the id 3, and parent() takes 1 off again to reach section 2. The
    // added 1 keeps the rows of section 0 apart from section items.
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
        return int(m_shape.rowCounts.size());
    }
    // Rows have no children; without this a view would look for a section's rows beneath them.
    if (parent.internalId() != kSectionItem || parent.column() != 0) {
        return 0;
    }
    return m_shape.rowCounts.value(parent.row());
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
        // The list may have shrunk since the shape was read; such a row shows nothing until the
        // next refresh.
        if (!row) {
            return {};
        }
        return role == Qt::DisplayRole ? row->text : row->detail;
    }
    // Section items have a title but no detail text.
    if (role != Qt::DisplayRole) {
        return {};
    }
    const QString title = m_source.sectionIndexTitles().value(index.row());
    return title == ::library::keys::kIndexSearch ? QString() : title;
}

}  // namespace ui::library
