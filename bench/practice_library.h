#pragma once

#include <QDir>
#include <QString>
#include <QStringList>

#include "foundation/defaults.h"
#include "foundation/paths.h"
#include "library/save_scheduler.h"
#include "library/song_book.h"

namespace bench {

// The library the library benchmarks measure, as a long-time user has it: 10,000 songs
// with titles, 700 composers, five styles and seven keys, 20 playlists of 30 songs and
// 500 transpositions; with `tempos`, 500 stored tempos too. `songs` makes it larger
// (the load's growth).
inline void fillPracticeLibrary(library::SongBook& book, bool tempos, int songs = 10000) {
    const QStringList styles{"Medium Swing", "Bossa Nova", "Even 8ths", "Funk", "Ballad Swing"};
    const QStringList keys{"C", "F", "Bb", "Eb", "G", "D-", "A-"};
    for (int i = 0; i < songs; ++i) {
        book.addUserSong(
            QStringLiteral("Practice Tune %1").arg(i), QStringLiteral("Composer %1").arg(i % 700),
            styles.at(i % styles.size()), "", keys.at(i % keys.size()),
            QStringLiteral("*A[T44C^7   |A-7   |D-7   |G7   ][E-7 A7 |D-7 G7 |C^7 A7 |D-7 G7 Z %1")
                .arg(i));
    }
    book.sortEverything();
    for (int p = 0; p < 20; ++p) {
        const QString name = QStringLiteral("Set %1").arg(p);
        book.createPlaylist(name);
        for (int i = 0; i < 30; ++i) {
            book.addSongToPlaylist(name, QStringLiteral("Practice Tune %1").arg(p * 30 + i));
        }
    }
    for (int i = 0; i < 500; ++i) {
        book.setTransposition(QStringLiteral("Practice Tune %1").arg(i * 7), "", 2, 0);
        if (tempos) {
            book.setPlayerSetting("ZVB_PLAYER_PERSISTENCE_TEMPO", "140",
                                  QStringLiteral("Practice Tune %1").arg(i * 3), "");
        }
    }
    (void)book.savePersistenceData();
}

// The same library with its tempos, saved in the program's home under `root`.
inline void writePracticeLibrary(const QString& root) {
    const foundation::Paths paths = foundation::Paths::underRoot(root);
    QDir().mkpath(paths.documents());
    QDir().mkpath(paths.settings());
    foundation::Defaults defaults(paths.settings() + QStringLiteral("/defaults.plist"));
    library::SongBook::Options options;
    options.retryTimer = library::makeIdleRetryTimer();
    library::SongBook book(defaults, paths.documents(), std::move(options));
    fillPracticeLibrary(book, true);
}

}  // namespace bench
