#include "ui/editor/editor_helper.h"

#include "model/catalogues.h"
#include "model/chart_lexer.h"
#include "model/song.h"

#include <algorithm>
#include <optional>
#include <vector>

namespace ui::editor {
namespace {

using chart::EditorCell;
using chart::EditorCellPosition;
using chart::fieldText;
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
        const QString main = fieldText(m_cell.main);
        return m_alternate && !m_cell.altRoot && !main.isEmpty() &&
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
                !chart::cellAt(m_parts.cellGrid, {kColumns, m_y - 1}).closingBarline) {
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
                m_parts.cellGrid.try_emplace({x, y}, EditorCell::blank());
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
        const EditorCellPosition position{(it.key() - 1) % kColumns + 1,
                                          (it.key() - 1) / kColumns + 1};
        const auto cell = m_parts.cellGrid.find(position);
        if (cell != m_parts.cellGrid.end()) {
            m_parts.sources.insert_or_assign(position,
                                             EditorCellSource{it.value(), cellText(cell->second)});
        }
    }
}

void GridReader::store() {
    m_parts.cellGrid.insert_or_assign({m_x, m_y}, m_cell);
    m_cell = EditorCell();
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
    m_parts.cellGrid[previous()].closingBarline = QString(c);
}

void GridReader::appendMark(const QString& mark) {
    m_cell.rehearsalMark = fieldText(m_cell.rehearsalMark) + mark;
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
            m_cell.main = QStringLiteral(" ");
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
            m_cell.ending = QString(c) + at(m_i);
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
            m_cell.timeSignature = m_lexer.text(t.span).toString();
            m_i = t.span.end();
            return;
        case ChartTokenKind::CellSymbol:
            if (unclosedAlternate()) {
                m_alternate = false;
                store();  // the chord keeps its cell; the symbol takes the next
            }
            m_cell.main = QString(c);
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
            m_cell.size = QString(c);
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
            m_cell.openingBarline = QString(c);
            return;
        default:  // "]", "}", "Z"
            setPreviousClosing(c);
            return;
    }
}

void GridReader::singleBarline() {
    if (m_x == 1 && m_y >= 2) {
        EditorCell& last = m_parts.cellGrid[{kColumns, m_y - 1}];
        if (last.closingBarline) {
            m_cell.openingBarline = QStringLiteral("|");
        } else {
            last.closingBarline = QStringLiteral("|");
        }
        return;
    }
    m_cell.openingBarline = QStringLiteral("|");
}

void GridReader::staffText(const model::ChartToken& t) {
    if (t.complete) {
        m_cell.text = m_lexer.text(t.argument).toString();
        m_i = t.span.end();
        return;
    }
    // An unclosed text runs to the end of the chart, as it does when the chart is played.
    const qsizetype end = std::max(m_i, trailingBlanks());
    m_cell.text = m_text.mid(m_i, end - m_i);
    m_i = end;
}

void GridReader::spaceY(const model::ChartToken& t) {
    const qsizetype count = t.span.length;
    m_cell.spaceY = QString(count, u'Y');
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
    const auto stored = m_parts.cellGrid.find({m_x, m_y});
    if (stored != m_parts.cellGrid.end()) {
        EditorCell cell = stored->second;
        cell.comma.reset();  // the chord now ends at its alternate
        cell.overlay(m_cell);
        m_cell = cell;
    }
}

void GridReader::chord(const model::ChartToken& t) {
    const QString root = m_lexer.text(t.root).toString();
    m_i = t.root.end();
    const QString chordQuality = quality(t);
    const QString chordBass = bass(t);
    (m_alternate ? m_cell.altRoot : m_cell.main) = root;
    (m_alternate ? m_cell.altQuality : m_cell.quality) = chordQuality;
    if (!chordBass.isEmpty()) {
        (m_alternate ? m_cell.altInversion : m_cell.inversion) = chordBass;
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
            m_cell.comma = QStringLiteral(",");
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

void appendField(QString& text, const std::optional<QString>& field) {
    if (field) {
        text.append(*field);
    }
}

QString cellText(const EditorCell& cell) {
    QString text;
    for (const auto* field : {&cell.spaceY, &cell.openingBarline, &cell.rehearsalMark,
                              &cell.timeSignature, &cell.ending}) {
        appendField(text, *field);
    }
    if (cell.text) {
        text.append(u'<' + *cell.text + u'>');
    }
    for (const auto* field : {&cell.size, &cell.main, &cell.quality, &cell.inversion}) {
        appendField(text, *field);
    }
    // An alternate chord with no chord of its own in the cell stands over a blank: alone,
    // its "(" would take back the cell before.
    if (cell.altRoot && fieldText(cell.main).isEmpty()) {
        text.append(u' ');
    }
    if (cell.altRoot) {
        text.append(u'(');
        for (const auto* field : {&cell.altRoot, &cell.altQuality, &cell.altInversion}) {
            appendField(text, *field);
        }
        text.append(u')');
    }
    appendField(text, cell.comma);
    appendField(text, cell.closingBarline);
    return text;
}

// True when the cell's text ends in a root or a plain quality, which would take in the
// next character unless that is a quality terminator.
bool endsInOpenChord(const EditorCell& cell) {
    const QString main = fieldText(cell.main);
    const QString quality = fieldText(cell.quality);
    const auto has = [](const std::optional<QString>& field) {
        return !fieldText(field).isEmpty();
    };
    return !main.isEmpty() && model::Song::isChordRoot(main.front()) && !quality.endsWith(u'*') &&
           !has(cell.inversion) && !has(cell.altRoot) && !has(cell.comma) &&
           !has(cell.closingBarline);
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
    // Every line the grid holds, lines past 13 too, in reading order.
    for (const auto& [position, cell] : cellGrid) {
        if (position.column < 1 || position.column > kColumns || position.row < 1) {
            continue;
        }
        QString written = cellText(cell);
        if (sources != nullptr) {
            const auto source = sources->find(position);
            if (source != sources->end() && source->second.canonical == written) {
                written = source->second.raw;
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
