#pragma once

#include <QString>
#include <QVariantMap>

#include <compare>
#include <map>
#include <optional>

namespace chart {

// A cell of the chart editor's grid: column 1 to 16, row from 1. Ordered as the chart
// reads: row by row, each from the left.
struct EditorCellPosition {
    int column = 0;
    int row = 0;
    bool operator==(const EditorCellPosition&) const = default;
    std::strong_ordering operator<=>(const EditorCellPosition& other) const {
        if (const auto byRow = row <=> other.row; byRow != 0) {
            return byRow;
        }
        return column <=> other.column;
    }
};

// What one cell of the editor holds, each field a text the chart reader found (absent
// when it found none; present and empty is a field read as empty).
struct EditorCell {
    std::optional<QString> spaceY = std::nullopt;  // the run of "Y"; blanks before it, empty cells
    std::optional<QString> openingBarline = std::nullopt;
    std::optional<QString> rehearsalMark =
        std::nullopt;  // rehearsal mark, coda, segno, fermata, end mark
    std::optional<QString> timeSignature = std::nullopt;
    std::optional<QString> ending = std::nullopt;
    std::optional<QString> text =
        std::nullopt;  // the staff text without its brackets, "*NN" raise kept
    std::optional<QString> size = std::nullopt;
    std::optional<QString> main =
        std::nullopt;  // " ", a root with its accidental, "p", "n", "x" or "r"
    std::optional<QString> quality = std::nullopt;
    std::optional<QString> inversion = std::nullopt;  // "/" and the bass
    std::optional<QString> altRoot = std::nullopt;
    std::optional<QString> altQuality = std::nullopt;
    std::optional<QString> altInversion = std::nullopt;
    std::optional<QString> comma = std::nullopt;  // "," when the chord ends with a separator
    std::optional<QString> closingBarline = std::nullopt;

    bool operator==(const EditorCell&) const = default;

    // The cell of an unfilled place: a blank main field.
    static EditorCell blank();
    // Whether any field holds more than blanks.
    bool isOccupied() const;
    // Every field set in `other` replaces this cell's.
    void overlay(const EditorCell& other);

    // The editor's copy-and-paste form: "EDITOR_CELL_KEY_..." -> text, the fields set.
    QVariantMap toFields() const;
    // Back from that form; a key it does not know is left out, and any value that is not
    // a text gives none.
    static std::optional<EditorCell> fromFields(const QVariantMap& fields);
};

// A field's text; empty when it is absent.
inline QString fieldText(const std::optional<QString>& field) {
    return field ? *field : QString();
}

// The editor's cells by position, in reading order.
using EditorCellGrid = std::map<EditorCellPosition, EditorCell>;

// The cell at `position`; an empty one where the grid holds none.
EditorCell cellAt(const EditorCellGrid& grid, EditorCellPosition position);

}  // namespace chart
