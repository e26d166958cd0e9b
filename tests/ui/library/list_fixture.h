#pragma once

#include <gtest/gtest.h>

#include <memory>

#include "foundation/localization.h"
#include "foundation/notification_center.h"
#include "library_world.h"
#include "ui/library/songs_data_source.h"

namespace ui::library::testing {

// A library whose titles, composers and styles meet the lists' edge cases: articles
// at the end, a digit, a non-ASCII initial, lower-case initials and styles, an empty
// composer (the load files it as "Composer Unknown"), "Composer Unknown" in two
// spellings, one-, two- and three-word composers. Where an accented initial sorts
// depends on the user's language, so no expectation rests on it.
inline QVariantList listFixtureRecords() {
    using ::library::testing::record;
    return {
        record("Autumn Leaves", "Kosma Joseph", "Medium Swing", "G-"),
        record("All The Things You Are", "Kern Jerome", "Medium Swing", "Ab"),
        record("Girl From Ipanema, The", "Jobim Antonio Carlos", "Bossa Nova", "F"),
        record("Dindi", "Jobim Antonio Carlos", "Ballad Even", "Ab"),
        record("Águas De Março", "Jobim Tom", "Bossa Nova", "Bb"),
        record("blue Bossa", "Dorham Kenny", "bossa nova", "C-"),
        record("Blues For Alice", "Parker Charlie", "Medium Swing", "F"),
        record("2 Degrees East", "", "even 8ths", "D"),
        record("Cherokee", "Noble Ray", "Up Tempo Swing", "Bb"),
        record("Solar", "Composer Unknown", "Medium Swing", "C-"),
        record("Doxy", "COMPOSER UNKNOWN", "Medium Swing", "Bb"),
        record("Evidence", "Monk", "Medium Up Swing", "Eb"),
    };
}

class ListFixture : public ::testing::Test {
protected:
    void SetUp() override {
        world.writeLibraryFile(listFixtureRecords());
        book = world.open();
    }
    model::Song song(const QString& title) const {
        const auto found = book->song(title);
        EXPECT_TRUE(found.has_value()) << title.toStdString();
        return found.value_or(model::Song{});
    }
    // Every row of a one-section list: "text / detail".
    static QStringList rows(const SongsDataSource& source) {
        QStringList out;
        for (int row = 0; row < source.numberOfRows(0); ++row) {
            const auto shown = source.rowAt({0, row});
            out.append(shown ? shown->text + " / " + shown->detail : "<none>");
        }
        return out;
    }
    static QStringList titles(const QList<model::Song>& songs) {
        QStringList out;
        for (const model::Song& s : songs) {
            out.append(s.title);
        }
        return out;
    }

    ::library::testing::LibraryWorld world;
    std::unique_ptr<::library::SongBook> book;
    foundation::NotificationCenter center;
    foundation::Localization strings{{QStringLiteral(":/strings/en/ui_library.json"),
                                      QStringLiteral(":/strings/en/ui_platform.json")}};
};

}  // namespace ui::library::testing
