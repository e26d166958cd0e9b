#include "ui/editor/editor_helper.h"

#include "model/catalogues.h"
#include "model/chart_lexer.h"
#include "model/song.h"
#include "ui/editor/editor_cell_keys.h"

#include <algorithm>
#include <optional>
#include <vector>

namespace ui::editor {
namespace {

using chart::EditorCell;
using chart::editorCellKey;
using chart::EditorCellPosition;
constexpr int kColumns = chart::EditorGeometry::kCellsPerRow;
constexpr int kLines = chart::EditorGeometry::kWrittenRows;

QString cellText(const EditorCell& cell);

// One left-to-right pass over a chart text; lives for one call.
class GridReader {
public:
    explicit GridReader(const QString& text);
    EditorGridParts run();

private:
    QChar at(qsizetype i) const { return i < m_text.size() ? m_text.at(i) : QChar(); }
    // Where the trailing blanks of the text begin: an unclosed text or quality ends there,
    // so the blanks still store the cell.
    qsizetype trailingBlanks() const;
    void token(const model::ChartToken& t);
    void barLine(QChar c);
    // Whether the token after the one read opens an alternate chord.
    bool alternateFollows() const {
        return model::ChartLexer::kindOf(at(m_i)) == model::ChartTokenKind::AlternateOpen;
    }
    // Whether a "(" after the working cell's chord opened an alternate that never came:
    // what follows must not overwrite the chord.
    bool unclosedAlternate() const {
        const QString main = m_cell.value(kCellMain).toString();
        return m_alternate && !m_cell.contains(kCellAltRoot) && !main.isEmpty() &&
               model::Song::isChordRoot(main.front());
    }
    void store();
    void appendMark(const QString& mark);
    EditorCellPosition previous() const;
    void setPreviousClosing(QChar c);
    void singleBarline();
    void staffText(const model::ChartToken& t);
    void spaceY(const model::ChartToken& t);
    void takeBack();
    void chord(const model::ChartToken& t);
    QString quality(const model::ChartToken& t);
    QString bass(const model::ChartToken& t);
    void chordEnd();
    // The cell a token starting now goes to (a closing bar line: the cell before).
    int targetOf(const model::ChartToken& t) const;
    void collectSources();

    // The characters [start, end) of one token and the index of the cell they went to.
    struct Range {
        qsizetype start;
        qsizetype end;
        int cell;
    };
    std::vector<Range> m_ranges;
    QString m_text;
    model::ChartLexer m_lexer;
    qsizetype m_i = 0;  // the offset after the token being read
    EditorCell m_cell;
    int m_x = 1;
    int m_y = 1;
    bool m_alternate = false;
    bool m_stopped = false;
    EditorGridParts m_parts;
};

// The text ends in two blanks, so that every token but a "T" finds its characters.
QString padded(QString text) {
    while (!text.endsWith(QStringLiteral("  "))) {
        text.append(u' ');
    }
    return text;
}

// The editor's own spellings: a "#" or "b" after every root letter, any character after
// "/" as the bass.
constexpr model::ChartLexer::Rules kEditorRules{
    .rootAccidentals = model::ChartLexer::Rules::Accidentals::Any, .anyBassLetter = true};

GridReader::GridReader(const QString& text) : m_text(padded(text)), m_lexer(m_text, kEditorRules) {}

qsizetype GridReader::trailingBlanks() const {
    qsizetype end = m_text.size();
    while (end > 0 && m_text.at(end - 1) == u' ') {
        --end;
    }
    return end;
}

int indexOf(EditorCellPosition cell) {
    return cell.column + kColumns * (cell.row - 1);
}

int GridReader::targetOf(const model::ChartToken& t) const {
    if (t.kind != model::ChartTokenKind::BarLine) {
        return indexOf({m_x, m_y});
    }
    switch (m_text.at(t.span.offset).unicode()) {
        case u']':
        case u'}':
        case u'Z':
            return indexOf(previous());
        case u'|':
            if (m_x == 1 && m_y >= 2 &&
                !m_parts.cellGrid.value(editorCellKey({kColumns, m_y - 1}))
                     .toMap()
                     .contains(kCellClosingBarline)) {
                return indexOf({kColumns, m_y - 1});
            }
            return indexOf({m_x, m_y});
        default:
            return indexOf({m_x, m_y});
    }
}

EditorGridParts GridReader::run() {
    while (m_i < m_text.size() && !m_stopped) {
        m_lexer.seek(m_i);
        const model::ChartToken t = m_lexer.next();
        const qsizetype start = m_i;
        int target = targetOf(t);
        if (t.kind == model::ChartTokenKind::CellSymbol && unclosedAlternate()) {
            ++target;  // the chord keeps its cell, the symbol takes the next
        }
        ++m_i;
        token(t);
        if (t.kind == model::ChartTokenKind::AlternateOpen) {
            target = indexOf({m_x, m_y});  // the cell taken back
        }
        m_ranges.push_back({start, m_i, target});
    }
    collectSources();
    if (m_y <= kLines) {
        for (int y = m_y; y <= kLines; ++y) {
            for (int x = y == m_y ? m_x : 1; x <= kColumns; ++x) {
                const QString key = editorCellKey({x, y});
                if (!m_parts.cellGrid.contains(key)) {
                    m_parts.cellGrid.insert(key, EditorCell{{kCellMain, QStringLiteral(" ")}});
                }
            }
        }
    }
    return std::move(m_parts);
}

void GridReader::collectSources() {
    for (std::size_t i = 1; i < m_ranges.size(); ++i) {
        if (m_ranges[i].cell < m_ranges[i - 1].cell) {
            return;  // out of reading order: canonical spelling only
        }
    }
    QHash<int, QString> raw;
    for (const Range& range : m_ranges) {
        const QStringView text = QStringView(m_text).sliced(range.start, range.end - range.start);
        // A separator standing alone fills nothing; the cells carry their own.
        if (text != u",") {
            raw[range.cell].append(text);
        }
    }
    for (auto it = raw.cbegin(); it != raw.cend(); ++it) {
        const QString key =
            editorCellKey({(it.key() - 1) % kColumns + 1, (it.key() - 1) / kColumns + 1});
        const auto cell = m_parts.cellGrid.constFind(key);
        if (cell != m_parts.cellGrid.cend()) {
            m_parts.sources.insert(key, {it.value(), cellText(cell->toMap())});
        }
    }
}

void GridReader::store() {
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
    return m_y > 1 ? EditorCellPosition{kColumns, m_y - 1} : EditorCellPosition{1, 1};
}

void GridReader::setPreviousClosing(QChar c) {
    const QString key = editorCellKey(previous());
    EditorCell cell = m_parts.cellGrid.value(key).toMap();
    cell.insert(kCellClosingBarline, QString(c));
    m_parts.cellGrid.insert(key, cell);
}

void GridReader::appendMark(const QString& mark) {
    m_cell.insert(kCellRehearsalMark, m_cell.value(kCellRehearsalMark).toString() + mark);
}

void GridReader::token(const model::ChartToken& t) {
    using model::ChartTokenKind;
    // The token's first character tells the members of one kind apart.
    const QChar c = m_text.at(t.span.offset);
    switch (t.kind) {
        case ChartTokenKind::Blank:
            if (unclosedAlternate()) {
                // A "(" that no chord followed: the blank ends the chord's cell.
                m_alternate = false;
                store();
                return;
            }
            m_cell.insert(kCellMain, QStringLiteral(" "));
            if (alternateFollows()) {
                ++m_x;  // the "(" takes it back
            } else {
                store();
            }
            return;
        case ChartTokenKind::RehearsalMark:
            appendMark(QString(c) + at(m_i));
            ++m_i;
            return;
        case ChartTokenKind::BarLine:
            barLine(c);
            return;
        case ChartTokenKind::Ending:
            m_cell.insert(kCellEnding, QString(c) + at(m_i));
            ++m_i;
            return;
        case ChartTokenKind::Navigation:
        case ChartTokenKind::EndSymbol:
            appendMark(QString(c));
            return;
        case ChartTokenKind::TimeSignature:
            if (!t.complete) {
                m_stopped = true;
                return;
            }
            m_cell.insert(kCellTimeSignature, m_lexer.text(t.span).toString());
            m_i = t.span.end();
            return;
        case ChartTokenKind::CellSymbol:
            if (unclosedAlternate()) {
                m_alternate = false;
                store();  // the chord keeps its cell; the symbol takes the next
            }
            m_cell.insert(kCellMain, QString(c));
            if (alternateFollows()) {
                m_alternate = true;
                ++m_i;
            } else {
                store();
            }
            return;
        case ChartTokenKind::StaffText:
            staffText(t);
            return;
        case ChartTokenKind::SizeMark:
            m_cell.insert(kCellSize, QString(c));
            return;
        case ChartTokenKind::VerticalSpace:
            spaceY(t);
            return;
        case ChartTokenKind::AlternateOpen:
            takeBack();
            return;
        case ChartTokenKind::Chord:
            chord(t);
            return;
        case ChartTokenKind::Marker:
        case ChartTokenKind::AlternateClose:
        case ChartTokenKind::Comma:
        case ChartTokenKind::Other:
            return;
    }
}

void GridReader::barLine(QChar c) {
    switch (c.unicode()) {
        case u'|':
            singleBarline();
            return;
        case u'[':
        case u'{':
            m_cell.insert(kCellOpeningBarline, QString(c));
            return;
        default:  // "]", "}", "Z"
            setPreviousClosing(c);
            return;
    }
}

void GridReader::singleBarline() {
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

void GridReader::staffText(const model::ChartToken& t) {
    if (t.complete) {
        m_cell.insert(kCellText, m_lexer.text(t.argument).toString());
        m_i = t.span.end();
        return;
    }
    // An unclosed text runs to the end of the chart, as it does when the chart is played.
    const qsizetype end = std::max(m_i, trailingBlanks());
    m_cell.insert(kCellText, m_text.mid(m_i, end - m_i));
    m_i = end;
}

void GridReader::spaceY(const model::ChartToken& t) {
    const qsizetype count = t.span.length;
    m_cell.insert(kCellSpaceY, QString(count, u'Y'));
    const int index = m_x + kColumns * (m_y - 1);
    for (qsizetype n = 0; n < count; ++n) {
        m_parts.spaceYArray.append(index);
    }
    m_i = t.span.end();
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
        for (auto it = m_cell.cbegin(); it != m_cell.cend(); ++it) {
            cell.insert(it.key(), it.value());
        }
        m_cell = cell;
    }
}

void GridReader::chord(const model::ChartToken& t) {
    const QString root = m_lexer.text(t.root).toString();
    m_i = t.root.end();
    const QString chordQuality = quality(t);
    const QString chordBass = bass(t);
    m_cell.insert(m_alternate ? kCellAltRoot : kCellMain, root);
    m_cell.insert(m_alternate ? kCellAltQuality : kCellQuality, chordQuality);
    if (!chordBass.isEmpty()) {
        m_cell.insert(m_alternate ? kCellAltInversion : kCellInversion, chordBass);
    }
    chordEnd();
}

QString GridReader::quality(const model::ChartToken& t) {
    if (t.customQuality) {
        QString read;
        if (t.complete) {
            read = m_lexer.text({m_i, t.afterQuality - m_i}).toString();
            m_i = t.afterQuality;
        } else {
            // An unclosed free quality runs to the end, closed, as the chart is played.
            const qsizetype end = std::max(m_i + 1, trailingBlanks());
            read = m_text.mid(m_i, end - m_i) + u'*';
            m_i = end;
        }
        return read == QStringLiteral("**") ? QStringLiteral("") : read;
    }
    if (!t.quality.present()) {
        return QStringLiteral("");
    }
    // A star inside would end the free quality early when the text is read again.
    m_i = t.quality.end();
    return model::ChartLexer::spelledQuality(m_lexer.text(t.quality).toString().remove(u'*'));
}

QString GridReader::bass(const model::ChartToken& t) {
    // The quality ended at m_i; a bass is "/" and the character after it.
    if (!t.bass.present() || t.afterQuality != m_i) {
        return {};
    }
    m_i = t.bass.end();
    return m_lexer.text({t.bass.offset - 1, t.bass.length + 1}).toString();
}

void GridReader::chordEnd() {
    switch (model::ChartLexer::kindOf(at(m_i))) {
        case model::ChartTokenKind::Comma:
            m_cell.insert(kCellComma, QStringLiteral(","));
            ++m_i;
            store();
            return;
        case model::ChartTokenKind::AlternateOpen:
            m_alternate = true;
            ++m_i;
            return;
        case model::ChartTokenKind::AlternateClose:
            ++m_i;
            store();
            m_alternate = false;
            return;
        default:
            store();  // the character is read again as a token of its own
            return;
    }
}

void appendField(QString& text, const EditorCell& cell, const QString& key) {
    const auto it = cell.constFind(key);
    if (it != cell.cend()) {
        text.append(it->toString());
    }
}

QString cellText(const EditorCell& cell) {
    QString text;
    for (const QString* key : {&kCellSpaceY, &kCellOpeningBarline, &kCellRehearsalMark,
                               &kCellTimeSignature, &kCellEnding}) {
        appendField(text, cell, *key);
    }
    if (cell.contains(kCellText)) {
        text.append(u'<' + cell.value(kCellText).toString() + u'>');
    }
    for (const QString* key : {&kCellSize, &kCellMain, &kCellQuality, &kCellInversion}) {
        appendField(text, cell, *key);
    }
    // An alternate chord with no chord of its own in the cell stands over a blank: alone,
    // its "(" would take back the cell before.
    if (cell.contains(kCellAltRoot) && cell.value(kCellMain).toString().isEmpty()) {
        text.append(u' ');
    }
    if (cell.contains(kCellAltRoot)) {
        text.append(u'(');
        for (const QString* key : {&kCellAltRoot, &kCellAltQuality, &kCellAltInversion}) {
            appendField(text, cell, *key);
        }
        text.append(u')');
    }
    appendField(text, cell, kCellComma);
    appendField(text, cell, kCellClosingBarline);
    return text;
}

// True when the cell's text ends in a root or a plain quality, which would take in the
// next character unless that is a quality terminator.
bool endsInOpenChord(const EditorCell& cell) {
    const QString main = cell.value(kCellMain).toString();
    const QString quality = cell.value(kCellQuality).toString();
    const auto has = [&cell](const QString& key) { return !cell.value(key).toString().isEmpty(); };
    return !main.isEmpty() && model::Song::isChordRoot(main.front()) && !quality.endsWith(u'*') &&
           !has(kCellInversion) && !has(kCellAltRoot) && !has(kCellComma) &&
           !has(kCellClosingBarline);
}

// A decimal number without sign or leading zeros, at most nine digits; 0 for any other.
int keyNumber(QStringView digits) {
    if (digits.isEmpty() || digits.size() > 9 || digits.front() == u'0') {
        return 0;
    }
    int value = 0;
    for (const QChar c : digits) {
        if (c < u'0' || c > u'9') {
            return 0;
        }
        value = value * 10 + (c.unicode() - u'0');
    }
    return value;
}

// The cell "cell%i-%i" names; none for any other key.
std::optional<EditorCellPosition> positionOfKey(QStringView key) {
    if (!key.startsWith(u"cell")) {
        return std::nullopt;
    }
    const qsizetype dash = key.indexOf(u'-', 4);
    if (dash < 0) {
        return std::nullopt;
    }
    const int column = keyNumber(key.sliced(4, dash - 4));
    const int line = keyNumber(key.sliced(dash + 1));
    if (column < 1 || column > kColumns || line < 1) {
        return std::nullopt;
    }
    return EditorCellPosition{column, line};
}

struct PlacedCell {
    EditorCellPosition position;
    const QVariant* cell;
};

// The grid's cells in reading order, every line the keys name (lines past 13 too).
std::vector<PlacedCell> cellsInReadingOrder(const chart::EditorCellGrid& cellGrid) {
    std::vector<PlacedCell> cells;
    cells.reserve(static_cast<std::size_t>(cellGrid.size()));
    for (auto it = cellGrid.cbegin(); it != cellGrid.cend(); ++it) {
        if (const std::optional<EditorCellPosition> position = positionOfKey(it.key())) {
            cells.push_back({*position, &it.value()});
        }
    }
    std::sort(cells.begin(), cells.end(), [](const PlacedCell& a, const PlacedCell& b) {
        return a.position.row != b.position.row ? a.position.row < b.position.row
                                                : a.position.column < b.position.column;
    });
    return cells;
}

}  // namespace

EditorGridParts EditorHelper::createEditorCellGridForChordProgression(const QString& text) {
    return GridReader(text).run();
}

QString EditorHelper::chordProgressionFromEditorCellGrid(const chart::EditorCellGrid& cellGrid,
                                                         const EditorCellSources* sources) {
    QString text;
    text.reserve(cellGrid.size() * 3);
    bool openChord = false;
    for (const PlacedCell& placed : cellsInReadingOrder(cellGrid)) {
        const EditorCell cell = placed.cell->toMap();
        QString written = cellText(cell);
        if (sources != nullptr) {
            const auto source = sources->constFind(editorCellKey(placed.position));
            if (source != sources->cend() && source->canonical == written) {
                written = source->raw;
            }
        }
        if (written.isEmpty()) {
            continue;
        }
        // The editor keeps separators where they are needed; a grid from elsewhere (a
        // paste, a chart of another source) still must not merge a chord with the
        // token after it.
        if (openChord && !model::Song::isBarLineSpaceOrEdgeSymbol(written.front())) {
            text.append(u',');
        }
        text.append(written);
        openChord = endsInOpenChord(cell);
    }
    qsizetype end = text.size();
    while (end > 0 && text.at(end - 1) == u' ') {
        --end;
    }
    text.truncate(end);
    text.append(text.isEmpty() ? QStringLiteral("  ") : QStringLiteral(" "));
    while (text.contains(QStringLiteral(",,"))) {
        text.replace(QStringLiteral(",,"), QStringLiteral(","));
    }
    return text;
}

}  // namespace ui::editor
