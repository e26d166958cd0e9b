// The editor's grid reader as it read charts before the chart lexer (the reference of
// grid_reader_compare_test), unchanged but for its names.
#include "legacy/legacy_grid_reader.h"

#include "model/catalogues.h"
#include "model/song.h"
#include "ui/editor/editor_cell_keys.h"

#include <algorithm>

namespace legacy {
namespace {

using namespace ui::editor;

using chart::EditorCell;
using chart::editorCellKey;
using chart::EditorCellPosition;
// Columns and rows count from 1, so the first cell is {1, 1} and the last of a row is {kColumns,
// y}.
constexpr int kColumns = chart::EditorGeometry::kCellsPerRow;
constexpr int kLines = chart::EditorGeometry::kWrittenRows;

bool isQualitySpelling(const QString& quality) {
    return model::chordQualitiesArray().contains(quality);
}

// One left-to-right pass over a chart text; lives for one call.
class GridReader {
public:
    explicit GridReader(const QString& text);
    EditorGridParts run();

private:
    // Past the end this gives a null character, which matches no symbol, so lookahead needs no
    // bounds check of its own.
    QChar at(qsizetype i) const { return i < m_text.size() ? m_text.at(i) : QChar(); }
    // Where the trailing blanks of the text begin: an unclosed text or quality ends there,
    // so the blanks still store the cell.
    qsizetype trailingBlanks() const;
    void token(QChar c);
    void store();
    void appendMark(const QString& mark);
    EditorCellPosition previous() const;
    void setPreviousClosing(QChar c);
    void singleBarline();
    void staffText();
    void spaceY();
    void takeBack();
    void chord(QChar c);
    QString quality();
    QString bass();
    void chordEnd();

    QString m_text;
    // The next unread character; inside token() it is already one past the character being
    // handled.
    qsizetype m_i = 0;
    // The cell being gathered. Bar lines, marks and texts collect here until store() files it at
    // m_x, m_y.
    EditorCell m_cell;
    int m_x = 1;
    int m_y = 1;
    // While set, chord() writes the alternate fields. Only a ")" directly after a chord clears it.
    bool m_alternate = false;
    bool m_stopped = false;
    EditorGridParts m_parts;
};

GridReader::GridReader(const QString& text) : m_text(text) {
    // Pads to at least two closing blanks: "C7" and "C7 " both become "C7  ", and an empty text
    // becomes two blanks. The blanks store whatever cell is still being gathered at the end.
    while (!m_text.endsWith(QStringLiteral("  "))) {
        m_text.append(u' ');
    }
}

qsizetype GridReader::trailingBlanks() const {
    qsizetype end = m_text.size();
    while (end > 0 && m_text.at(end - 1) == u' ') {
        --end;
    }
    return end;
}

EditorGridParts GridReader::run() {
    // The index moves on before the call, so the handlers look ahead from m_i and advance it over
    // whatever more they consume.
    while (m_i < m_text.size() && !m_stopped) {
        const QChar c = m_text.at(m_i);
        ++m_i;
        token(c);
    }
    if (m_y <= kLines) {
        // Fills the rest of the written rows with blank cells, from the cursor on, leaving cells
        // already in the grid alone. Longer charts keep their extra rows and get no filling.
        for (int y = m_y; y <= kLines; ++y) {
            for (int x = y == m_y ? m_x : 1; x <= kColumns; ++x) {
                const QString key = editorCellKey({x, y});
                if (!m_parts.cellGrid.contains(key)) {
                    m_parts.cellGrid.insert(key, EditorCell{{kCellMain, QStringLiteral(" ")}});
                }
            }
        }
    }
    // The result is moved out, so a reader is good for one run only.
    return std::move(m_parts);
}

void GridReader::store() {
    // Replaces anything already filed at this position, which is how a cell reopened by takeBack()
    // gets its new content.
    m_parts.cellGrid.insert(editorCellKey({m_x, m_y}), m_cell);
    m_cell.clear();
    if (++m_x > kColumns) {
        m_x = 1;
        ++m_y;
    }
}

EditorCellPosition GridReader::previous() const {
    if (m_x > 1) {
        return {m_x - 1, m_y};
    }
    // At the very first cell there is none before, so the position itself is returned.
    return m_y > 1 ? EditorCellPosition{kColumns, m_y - 1} : EditorCellPosition{1, 1};
}

void GridReader::setPreviousClosing(QChar c) {
    // A chord is stored as soon as it is read, so a closing bar belongs to the cell behind the
    // cursor: in "C7Z" the cursor is already at cell 2 and the Z goes to cell 1. The map lookup
    // yields a copy, hence the write back.
    const QString key = editorCellKey(previous());
    EditorCell cell = m_parts.cellGrid.value(key).toMap();
    cell.insert(kCellClosingBarline, QString(c));
    m_parts.cellGrid.insert(key, cell);
}

void GridReader::appendMark(const QString& mark) {
    // Marks accumulate in one cell: "*A" followed by "S" gives "*AS".
    m_cell.insert(kCellRehearsalMark, m_cell.value(kCellRehearsalMark).toString() + mark);
}

void GridReader::token(QChar c) {
    switch (c.unicode()) {
        case u' ':
            m_cell.insert(kCellMain, QStringLiteral(" "));
            if (at(m_i) == u'(') {
                // Steps on without storing, since takeBack() steps back by one. In "C7 (Db7)" the
                // cursor goes 2, 3, 2, and Db7 becomes the alternate of the blank cell 2. Not
                // wrapping here also keeps the last column on its own row.
                ++m_x;  // the "(" takes it back
            } else {
                store();
            }
            return;
        case u'*':
            appendMark(QString(c) + at(m_i));
            ++m_i;
            return;
        case u'|':
            singleBarline();
            return;
        case u'[':
        case u'{':
            m_cell.insert(kCellOpeningBarline, QString(c));
            return;
        case u']':
        case u'}':
        case u'Z':
            setPreviousClosing(c);
            return;
        case u'N':
            m_cell.insert(kCellEnding, QString(c) + at(m_i));
            ++m_i;
            return;
        case u'Q':
        case u'S':
        case u'f':
        case u'U':
            appendMark(QString(c));
            return;
        case u'T':
            if (m_text.size() - m_i < 2) {
                m_stopped = true;
                return;
            }
            // Takes the T and the two characters after it: "T44C^7" yields "T44" and leaves the C
            // to be read next.
            m_cell.insert(kCellTimeSignature, m_text.mid(m_i - 1, 3));
            m_i += 2;
            return;
        case u'r':
        case u'p':
        case u'n':
        case u'x':
            m_cell.insert(kCellMain, QString(c));
            if (at(m_i) == u'(') {
                m_alternate = true;
                // The cell stays open, so the alternate chord joins the symbol in it.
                ++m_i;
            } else {
                store();
            }
            return;
        case u'<':
            staffText();
            return;
        case u'l':
        case u's':
            m_cell.insert(kCellSize, QString(c));
            return;
        case u'Y':
            spaceY();
            return;
        case u'(':
            takeBack();
            return;
        default:
            // Characters that are neither a symbol above nor a chord root are skipped without
            // moving the cursor.
            if (model::Song::isChordRoot(c)) {
                chord(c);
            }
            return;
    }
}

void GridReader::singleBarline() {
    // At the start of a later row the bar closes the last cell of the row above. If that cell
    // already has a closing bar, which must not be overwritten, it opens the new row instead.
    if (m_x == 1 && m_y >= 2) {
        const QString key = editorCellKey({kColumns, m_y - 1});
        EditorCell last = m_parts.cellGrid.value(key).toMap();
        if (last.contains(kCellClosingBarline)) {
            m_cell.insert(kCellOpeningBarline, QStringLiteral("|"));
        } else {
            last.insert(kCellClosingBarline, QStringLiteral("|"));
            m_parts.cellGrid.insert(key, last);
        }
        return;
    }
    m_cell.insert(kCellOpeningBarline, QStringLiteral("|"));
}

void GridReader::staffText() {
    const qsizetype close = m_text.indexOf(u'>', m_i);
    if (close >= 0) {
        m_cell.insert(kCellText, m_text.mid(m_i, close - m_i));
        m_i = close + 1;
        return;
    }
    // An unclosed text runs to the end of the chart, as it does when the chart is played.
    const qsizetype end = std::max(m_i, trailingBlanks());
    // Stops before the closing blanks: "<Coda" is padded to "<Coda  ", gives "Coda", and the two
    // blanks are then read as tokens that store the cell.
    m_cell.insert(kCellText, m_text.mid(m_i, end - m_i));
    m_i = end;
}

void GridReader::spaceY() {
    qsizetype end = m_i;
    while (end < m_text.size() && m_text.at(end) == u'Y') {
        ++end;
    }
    // The first Y was consumed by run(), hence the added one: "YYY" gives 3.
    const qsizetype count = end - m_i + 1;
    m_cell.insert(kCellSpaceY, QString(count, u'Y'));
    // Cells are numbered row by row from 1, so row 2 starts at kColumns + 1. The number is listed
    // once for each Y, and repeats therefore carry the size of the space.
    const int index = m_x + kColumns * (m_y - 1);
    for (qsizetype n = 0; n < count; ++n) {
        m_parts.spaceYArray.append(index);
    }
    m_i = end;
}

// "(" opens the alternate chord of the cell before. When that cell was stored already
// (a separator or a bar line stood before the "("), it becomes the working cell again,
// so its chord is not overwritten by the alternate one.
void GridReader::takeBack() {
    if (m_x > 1) {
        --m_x;
    } else if (m_y > 1) {
        m_x = kColumns;
        --m_y;
    }
    m_alternate = true;
    const QString key = editorCellKey({m_x, m_y});
    if (m_parts.cellGrid.contains(key)) {
        EditorCell cell = m_parts.cellGrid.value(key).toMap();
        cell.remove(kCellComma);  // the chord now ends at its alternate
        // What was gathered since the cell was stored, such as a bar line, is laid over it and
        // wins where both have a field.
        for (auto it = m_cell.cbegin(); it != m_cell.cend(); ++it) {
            cell.insert(it.key(), it.value());
        }
        m_cell = cell;
    }
}

void GridReader::chord(QChar c) {
    QString root(c);
    if (at(m_i) == u'#' || at(m_i) == u'b') {
        root.append(at(m_i));
        ++m_i;
    }
    const QString chordQuality = quality();
    const QString chordBass = bass();
    m_cell.insert(m_alternate ? kCellAltRoot : kCellMain, root);
    // The quality is set even when empty, while the bass field exists only when a bass was read.
    m_cell.insert(m_alternate ? kCellAltQuality : kCellQuality, chordQuality);
    if (!chordBass.isEmpty()) {
        m_cell.insert(m_alternate ? kCellAltInversion : kCellInversion, chordBass);
    }
    chordEnd();
}

QString GridReader::quality() {
    const QChar next = at(m_i);
    if (next == u'*') {
        // The search starts after the opening star, which would otherwise match itself. Both stars
        // stay part of the quality.
        const qsizetype close = m_text.indexOf(u'*', m_i + 1);
        QString read;
        if (close >= 0) {
            read = m_text.mid(m_i, close + 1 - m_i);
            m_i = close + 1;
        } else {
            // An unclosed free quality runs to the end, closed, as the chart is played.
            const qsizetype end = std::max(m_i + 1, trailingBlanks());
            read = m_text.mid(m_i, end - m_i) + u'*';
            m_i = end;
        }
        return read == QStringLiteral("**") ? QStringLiteral("") : read;
    }
    if (next == u' ') {
        return QStringLiteral("");
    }
    const qsizetype start = m_i;
    while (m_i < m_text.size() && !model::Song::isBarLineSpaceOrEdgeSymbol(m_text.at(m_i))) {
        ++m_i;
    }
    // A star inside would end the free quality early when the text is read again.
    const QString read = m_text.mid(start, m_i - start).remove(u'*');
    if (read.isEmpty() || isQualitySpelling(read)) {
        // An empty literal and not a null string: the comparison test prints the two differently.
        return read.isEmpty() ? QStringLiteral("") : read;
    }
    // A spelling outside the catalogue is kept as a free quality, so "foo" becomes "*foo*".
    return u'*' + read + u'*';
}

QString GridReader::bass() {
    if (at(m_i) != u'/' || m_i + 1 >= m_text.size()) {
        return {};
    }
    // The slash is kept in the value, as in "/Bb".
    QString read = m_text.mid(m_i, 2);
    m_i += 2;
    if (at(m_i) == u'#' || at(m_i) == u'b') {
        read.append(at(m_i));
        ++m_i;
    }
    return read;
}

void GridReader::chordEnd() {
    const QChar next = at(m_i);
    if (next == u',') {
        // The comma is consumed, so the next chord takes the very next cell: "C7,F7" fills cells 1
        // and 2, whereas in "C7 F7" the blank takes cell 2 and F7 lands in 3.
        m_cell.insert(kCellComma, QStringLiteral(","));
        ++m_i;
        store();
    } else if (next == u'(') {
        // Not stored yet: in "C7(Db7)" both chords end up in one cell, filed at the ")".
        m_alternate = true;
        ++m_i;
    } else if (next == u')') {
        ++m_i;
        store();
        m_alternate = false;
    } else {
        store();  // the character is read again as a token of its own
    }
}

}  // namespace

ui::editor::EditorGridParts createEditorCellGridForChordProgression(const QString& text) {
    return GridReader(text).run();
}

}  // namespace legacy
