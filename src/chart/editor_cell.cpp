/*
 * Handles the texts of one editor cell as a uniform set of fields. One table pairs each field with
 * its key, and the occupancy test, the overlay and the conversion to and from the copy-and-paste
 * map all loop over it, so they agree on what a cell holds.
 */
#include "chart/editor_cell.h"

#include <array>

namespace chart {
namespace {

// The copy-and-paste form's keys: what other copies of the program read and write.
struct FieldKey {
    std::optional<QString> EditorCell::*field;
    const char* key;
};
// Holds all 15 fields of EditorCell. A new field needs an entry and a larger count here, or it is
// lost on copying and ignored by isOccupied and overlay.
constexpr std::array<FieldKey, 15> kFieldKeys{{
    {&EditorCell::main, "EDITOR_CELL_KEY_MAIN"},
    {&EditorCell::spaceY, "EDITOR_CELL_KEY_SPACE_Y"},
    {&EditorCell::comma, "EDITOR_CELL_KEY_COMMA"},
    {&EditorCell::quality, "EDITOR_CELL_KEY_QUALITY"},
    {&EditorCell::inversion, "EDITOR_CELL_KEY_INVERSION"},
    {&EditorCell::altRoot, "EDITOR_CELL_KEY_ALT_ROOT"},
    {&EditorCell::altQuality, "EDITOR_CELL_KEY_ALT_QUALITY"},
    {&EditorCell::altInversion, "EDITOR_CELL_KEY_ALT_INVERSION"},
    {&EditorCell::rehearsalMark, "EDITOR_CELL_KEY_REHEARSAL_MARK"},
    {&EditorCell::timeSignature, "EDITOR_CELL_KEY_TIME_SIGNATURE"},
    {&EditorCell::size, "EDITOR_CELL_KEY_SIZE"},
    {&EditorCell::ending, "EDITOR_CELL_KEY_ENDING"},
    {&EditorCell::text, "EDITOR_CELL_KEY_TEXT"},
    {&EditorCell::openingBarline, "EDITOR_CELL_KEY_OPENING_BARLINE"},
    {&EditorCell::closingBarline, "EDITOR_CELL_KEY_CLOSING_BARLINE"},
}};

}  // namespace

EditorCell EditorCell::blank() {
    EditorCell cell;
    cell.main = QStringLiteral(" ");
    return cell;
}

bool EditorCell::isOccupied() const {
    for (const FieldKey& entry : kFieldKeys) {
        // The single blank of a blank cell trims to nothing, so such a cell does not count as
        // occupied.
        const std::optional<QString>& field = this->*entry.field;
        if (field && !field->trimmed().isEmpty()) {
            return true;
        }
    }
    return false;
}

void EditorCell::overlay(const EditorCell& other) {
    for (const FieldKey& entry : kFieldKeys) {
        // Tests presence, not content: a field that is present but empty still replaces the old
        // text.
        if (const std::optional<QString>& field = other.*entry.field) {
            this->*entry.field = field;
        }
    }
}

QVariantMap EditorCell::toFields() const {
    QVariantMap fields;
    for (const FieldKey& entry : kFieldKeys) {
        if (const std::optional<QString>& field = this->*entry.field) {
            fields.insert(QString::fromLatin1(entry.key), *field);
        }
    }
    return fields;
}

std::optional<EditorCell> EditorCell::fromFields(const QVariantMap& fields) {
    // The values are checked first, those under unknown keys included, so one number in the map
    // refuses the whole cell.
    for (const QVariant& value : fields) {
        if (value.typeId() != QMetaType::QString) {
            return std::nullopt;
        }
    }
    EditorCell cell;
    for (const FieldKey& entry : kFieldKeys) {
        const auto it = fields.constFind(QString::fromLatin1(entry.key));
        if (it != fields.cend()) {
            cell.*entry.field = it->toString();
        }
    }
    return cell;
}

EditorCell cellAt(const EditorCellGrid& grid, EditorCellPosition position) {
    const auto it = grid.find(position);
    return it == grid.end() ? EditorCell() : it->second;
}

}  // namespace chart
