/*
 * Turns the editor's grid for a chart into lines of text that can be compared. Cells and sources
 * first go into maps sorted by their key string, so the text does not depend on the order in which
 * the parts list them. Cells that hold nothing but a blank main value are gathered on the way and
 * written as one line of index runs, after the cells that are written in full.
 */
#include "grid_reader_transcript.h"

#include "chart/editor_surface.h"
#include "ui/editor/editor_helper.h"

#include <QMap>
#include <QStringList>

#include <algorithm>

namespace chart_transcript {
namespace {

// A null string gives ~ and an empty one gives a pair of quotes, so a field that was never set
// stays distinct from one set to nothing.
QString field(const QString& text) {
    return text.isNull() ? QStringLiteral("~") : u'"' + text + u'"';
}

}  // namespace

// The cell index of a "cell%i-%i" key, or -1.
int cellIndex(const QString& key) {
    const QStringList parts = key.mid(4).split(u'-');
    bool column = false;
    bool line = false;
    // Without exactly two parts neither flag is set, so the key yields -1. For "cell3-2" the parts
    // are 3 and 2, which gives 3 + 16 * 1 = 19.
    const int x = parts.size() == 2 ? parts[0].toInt(&column) : 0;
    const int y = parts.size() == 2 ? parts[1].toInt(&line) : 0;
    return key.startsWith(QStringLiteral("cell")) && column && line ? x + 16 * (y - 1) : -1;
}

// Sorted indexes as runs: "3-10 12".
QString runs(QList<int> indexes) {
    // The run search below needs ascending order, but key order is that of strings, where
    // "cell10-1" comes before "cell2-1".
    std::sort(indexes.begin(), indexes.end());
    QString text;
    for (qsizetype i = 0; i < indexes.size();) {
        qsizetype j = i;
        while (j + 1 < indexes.size() && indexes[j + 1] == indexes[j] + 1) {
            ++j;
        }
        // Each run brings its own leading space, so 3, 4, 5, 12 becomes " 3-5 12" and an empty
        // list adds nothing after the caller's label.
        text += u' ' + QString::number(indexes[i]);
        if (j > i) {
            text += u'-' + QString::number(indexes[j]);
        }
        i = j + 1;
    }
    return text;
}

QString gridReaderTranscript(const ui::editor::EditorGridParts& parts) {
    QString text;
    QList<int> blanks;  // the cells holding only an empty main value, as runs
    // Each cell by its key and in its copy-and-paste form, in the keys' order.
    QVariantMap grid;
    for (const auto& [position, cell] : parts.cellGrid) {
        grid.insert(chart::editorCellKey(position), cell.toFields());
    }
    for (auto cell = grid.cbegin(); cell != grid.cend(); ++cell) {
        const QVariantMap fields = cell.value().toMap();
        const int index = cellIndex(cell.key());
        // A key that cellIndex cannot parse gives -1 and is written in full, since it has no place
        // in a run.
        if (index > 0 && fields.size() == 1 &&
            fields.contains(QStringLiteral("EDITOR_CELL_KEY_MAIN")) &&
            fields.first().toString() == u" ") {
            blanks.append(index);
            continue;
        }
        text += cell.key() + u':';
        for (auto it = fields.cbegin(); it != fields.cend(); ++it) {
            // The keys without their common "EDITOR_CELL_KEY_".
            text += u' ' + it.key().mid(16) + u'=' + field(it.value().toString());
        }
        text += u'\n';
    }
    text += QStringLiteral("blank") + runs(blanks) + QStringLiteral("\nspaceY");
    for (const int index : parts.spaceYArray) {
        text += u' ' + QString::number(index);
    }
    text += u'\n';
    QMap<QString, ui::editor::EditorCellSource> sources;
    for (const auto& [position, source] : parts.sources) {
        sources.insert(chart::editorCellKey(position), source);
    }
    for (auto source = sources.cbegin(); source != sources.cend(); ++source) {
        text += QStringLiteral("source ") + source.key() + u' ' + field(source->raw) + u' ' +
                field(source->canonical) + u'\n';
    }
    return text;
}

QString gridReaderTranscript(const QString& chart) {
    return gridReaderTranscript(
        ui::editor::EditorHelper::createEditorCellGridForChordProgression(chart));
}

}  // namespace chart_transcript
