#pragma once

#include "model/chart_parser.h"
#include "model/error_sink.h"

#include <QString>
#include <QStringList>

namespace model::test {

// Remembers every key it is shown.
class RecordingErrorSink : public ErrorSink {
public:
    void displayErrorMessage(const QString& key) override { keys.append(key); }
    QStringList keys;
};

Song songWithChart(const QString& chart, const QString& key = QStringLiteral("C"));

// The chord symbols of every bar, bars joined by " | ", chords by " ": "C7 F | G".
QString chordsOf(const QList<Measure>& bars);

// The parse with the given options; fails the calling test when the parse fails.
QList<Measure> parseBars(const QString& chart, bool unfold = false, int keyDiff = 0,
                         const QString& key = QStringLiteral("C"));

}  // namespace model::test
