#pragma once

#include <QString>

namespace audio {

// Estimated AAC conversion time as a fraction of the song's length, by the device
// model text (first matching prefix); the desktop is "anything else".
float aacTimeFactor(const QString& platform);

// What the export's progress screen shows.
struct ExportProgress {
    float fraction = 0;     // the progress bar, 0..1
    int remainingMs = 0;    // rest of the rendering plus the estimated conversion
    QString remainingText;  // "  MM:SS", to follow the localised "__TIME_REMAINING__"
};

// While rendering: position P of length L (ms), conversion factor F (0 for WAV).
ExportProgress renderingProgress(int lengthMs, int positionMs, float factor);
// While converting: n estimated milliseconds of conversion done.
ExportProgress conversionProgress(int lengthMs, int convertedMs, float factor);

// "  %02d:%02d" of a time in milliseconds.
QString remainingTimeText(int ms);

// The WAV file of an export: the temporary folder joined with the song's file title
// reduced to ASCII (letters lose their accents, other characters become "_") and
// ".wav". The folder is kept as it is, and the path is never shortened.
QString exportWavPath(const QString& temporaryFolder, const QString& fileTitle);

}  // namespace audio
