/*
 * Makes a row's detail text, blank for an unknown composer in any letter case.
 */
#include "ui/library/songs_data_source.h"

namespace ui::library {

QString composerDetail(const QString& composer) {
    if (composer.toLower() == QLatin1StringView("composer unknown")) {
        return {};
    }
    return model::Song::flippedComposerNames(composer);
}

}  // namespace ui::library
