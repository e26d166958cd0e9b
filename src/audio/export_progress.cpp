/*
 * Works out the progress bar and the time left while a song is exported, and the path of its WAV
 * file. Both progress functions measure against one total, the song's length plus that length
 * times the conversion factor, and format the rest through remainingTimeText.
 */
#include "audio/export_progress.h"

#include <QDir>

#include <array>
#include <utility>

namespace audio {
namespace {

constexpr std::array<std::pair<const char*, float>, 6> kAacFactors = {{
    {"iPad2", 0.52f},
    {"iPad3", 0.46f},
    {"iPhone3", 0.39f},
    {"iPhone4", 0.52f},
    {"iPhone5", 0.39f},
    {"iPod5", 0.46f},
}};
constexpr float kOtherDeviceFactor = 0.01f;

}  // namespace

float aacTimeFactor(const QString& platform) {
    for (const auto& [prefix, factor] : kAacFactors)
        if (platform.startsWith(QLatin1String(prefix)))
            return factor;
    return kOtherDeviceFactor;
}

QString remainingTimeText(int ms) {
    // Minutes run on past the hour: 3725000 ms gives 62:05.
    return QString::asprintf("  %02d:%02d", ms / 60000, (ms / 1000) % 60);
}

ExportProgress renderingProgress(int lengthMs, int positionMs, float factor) {
    const float length = float(lengthMs);
    const float total = length + length * factor;
    ExportProgress p;
    // With a length of 200000 ms and a factor of 0.5 the total is 300000, so position 100000 gives
    // a third, with 200000 ms left. A song of no length counts as done instead of dividing by
    // zero.
    p.fraction = total > 0 ? float(positionMs) / total : 1.0f;
    p.remainingMs = int((length - float(positionMs)) + length * factor);
    p.remainingText = remainingTimeText(p.remainingMs);
    return p;
}

ExportProgress conversionProgress(int lengthMs, int convertedMs, float factor) {
    const float length = float(lengthMs);
    const float total = length + length * factor;
    ExportProgress p;
    p.fraction = total > 0 ? float(convertedMs) / total : 1.0f;
    p.remainingMs = int(length + length * factor - float(convertedMs));
    p.remainingText = remainingTimeText(p.remainingMs);
    return p;
}

QString exportWavPath(const QString& temporaryFolder, const QString& fileTitle) {
    // This form splits an accented letter into the plain letter and a combining mark; the loop
    // drops the mark, so "Café" becomes "Cafe".
    const QString decomposed = fileTitle.normalized(QString::NormalizationForm_KD);
    QString ascii;
    for (const QChar c : decomposed) {
        if (c.category() == QChar::Mark_NonSpacing)
            continue;
        // A slash would be taken for a folder in the path. A character outside the 16-bit range is
        // two QChars and so gives two underscores.
        ascii += c.unicode() < 128 && c != QLatin1Char('/') ? c : QLatin1Char('_');
    }
    if (ascii.isEmpty())
        ascii = QStringLiteral("_");
    return QDir(temporaryFolder).filePath(ascii + QStringLiteral(".wav"));
}

}  // namespace audio
