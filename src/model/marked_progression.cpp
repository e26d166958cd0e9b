/*
 * Builds a chart text with a playback mark on demand, from the shared chart and one bar line
 * position. A position of -1 means the stored text is used as it is.
 */
#include "model/marked_progression.h"

#include <utility>

namespace model {

MarkedProgression::MarkedProgression(QString text) : m_chart(std::move(text)) {}

MarkedProgression MarkedProgression::atBarLine(QString chart, qsizetype barLinePosition) {
    MarkedProgression marked;
    // Checked before chart is moved from; a position outside it leaves -1, and the chart stays
    // unmarked.
    if (barLinePosition >= 0 && barLinePosition < chart.size()) {
        marked.m_barLine = barLinePosition;
    }
    marked.m_chart = std::move(chart);
    return marked;
}

bool MarkedProgression::isEmpty() const {
    return m_barLine < 0 && m_chart.isEmpty();
}

QString MarkedProgression::text() const {
    if (m_barLine < 0) {
        return m_chart;
    }
    const QChar barLine = m_chart.at(m_barLine);
    QString result;
    result.reserve(m_chart.size() + 1);
    result.append(QStringView(m_chart).left(m_barLine + 1));
    result.append(u'M');
    result.append(QStringView(m_chart).mid(m_barLine + 1));
    // A text already marked at this bar line must not end up with two markers.
    if (m_chart.contains(u'M')) {
        // A chart "|MC" marked at 0 becomes "|MMC" and is cut back to "|MC".
        const QString doubled = QString(barLine) + QStringLiteral("MM");
        result.replace(doubled, QString(barLine) + u'M');
    }
    return result;
}

bool MarkedProgression::operator==(const MarkedProgression& other) const {
    // The same position in the same buffer settles it without building either text.
    if (m_barLine == other.m_barLine && m_chart.constData() == other.m_chart.constData() &&
        m_chart.size() == other.m_chart.size()) {
        return true;
    }
    return text() == other.text();
}

}  // namespace model
