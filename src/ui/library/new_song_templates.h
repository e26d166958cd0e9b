#pragma once

#include <QList>
#include <QString>
#include <QStringList>

#include "model/song.h"

namespace ui::library {

// One button of the new-song sheet (titled "__NEW_SONG__", then "__CANCEL__"): the
// key of its title and its chart token string, plain.
struct SongTemplate {
    QString titleKey;
    QString chart;
};

// "__BLANK__", "__32_BARS_AABA__", "__32_BARS_ABAC__", "__48_BARS__", "__96_BARS__",
// in this order: empty 4/4 charts of 1, 32 (AABA with two endings), 32 (ABAC with
// two endings), 48 and 96 bars.
QList<SongTemplate> newSongTemplates();

// "New Song %i" with the smallest i from 1 up that `titles` does not hold (pass every
// title of the library, trashed songs included).
QString freeNewSongTitle(const QStringList& titles);

// The song a template starts: a free title, "Composer Unknown", "Medium Swing", key
// "C", an empty time signature (the chart carries its own) and the chart. It is not
// in the library until the editor saves it.
model::Song newSongFromTemplate(const QStringList& libraryTitles, const QString& chart);

}  // namespace ui::library
