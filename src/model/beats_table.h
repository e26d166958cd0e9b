#pragma once

#include <QHash>
#include <QString>

namespace model {

// Beats per bar by meter text ("44", "68", "12" = 12/8). Swing styles count 6/8,
// 9/8 and 12/8 in dotted quarters, straight styles in quarters.
class BeatsTable {
public:
    explicit BeatsTable(bool swing = false);
    // Beats of a meter; 0 for texts outside the table ("Stop").
    double beats(const QString& meter) const { return m_beats.value(meter, 0.0); }
    // The whole-number part.
    int wholeBeats(const QString& meter) const { return static_cast<int>(beats(meter)); }
    bool isSwing() const { return m_swing; }

private:
    QHash<QString, double> m_beats;
    bool m_swing = false;
};

// "68" -> "34", "12" -> "64"; every other meter unchanged.
QString simplifiedTimeSignature(const QString& meter);

}  // namespace model
