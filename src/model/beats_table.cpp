/*
 * Fills the beats lookup at construction and maps 6/8 and 12/8 to the quarter-note meters of the
 * same straight length.
 */
#include "model/beats_table.h"

namespace model {

BeatsTable::BeatsTable(bool swing) : m_swing(swing) {
    m_beats = {{"24", 2},   {"34", 3},   {"44", 4},   {"54", 5}, {"64", 6}, {"74", 7},
               {"38", 1.5}, {"58", 2.5}, {"78", 3.5}, {"22", 4}, {"32", 6}};
    // Six eighths are three quarters or two dotted quarters.
    m_beats.insert("68", swing ? 2 : 3);
    m_beats.insert("98", swing ? 3 : 4.5);
    m_beats.insert("12", swing ? 4 : 6);
}

QString simplifiedTimeSignature(const QString& meter) {
    if (meter == QLatin1String("68"))
        return QStringLiteral("34");
    if (meter == QLatin1String("12"))
        return QStringLiteral("64");
    return meter;
}

}  // namespace model
