#pragma once

#include <QLatin1StringView>

// The names under which the library keeps its state: the defaults-store keys, the
// keys inside the settings maps, and the library file's record keys. Stored files
// depend on every one of them.
namespace library::keys {

// Defaults store.
inline constexpr QLatin1StringView kTransposedSongTitles{"TRANSPOSED_SONG_TITLES"};
inline constexpr QLatin1StringView kTransposedSongValues{"TRANSPOSED_SONG_VALUES"};
inline constexpr QLatin1StringView kPlaylistNames{"PLAYLIST_NAMES"};
inline constexpr QLatin1StringView kPlaylistsArray{"PLAYLISTS_ARRAY"};
inline constexpr QLatin1StringView kPlaylistsTranspositions{"PLAYLISTS_TRANSPOSITIONS"};
inline constexpr QLatin1StringView kPlayerPersistence{"ZVB_PLAYER_PERSISTENCE"};
inline constexpr QLatin1StringView kChordDiagramsPersistence{"CHORD_DIAGRAMS_PERSISTENCE_DICT"};
inline constexpr QLatin1StringView kMainSongArray{"MAIN_SONG_ARRAY"};
inline constexpr QLatin1StringView kLastViewedSongs{"LAST_VIEWED_SONGS"};
inline constexpr QLatin1StringView kLastImportedSongs{"LAST_IMPORTED_SONGS"};
inline constexpr QLatin1StringView kLastEditedSongs{"LAST_EDITED_SONGS"};
inline constexpr QLatin1StringView kTrashedSongsArray{"TRASHED_SONGS_ARRAY"};

// Older player-setting keys, migrated once by the load and then removed.
inline constexpr QLatin1StringView kOldPlayerStyle{"PLAYER_PERSISTENCE_STYLE"};
inline constexpr QLatin1StringView kOldPlayerTempo{"PLAYER_PERSISTENCE_TEMPO"};
inline constexpr QLatin1StringView kOldPlayerChoruses{"PLAYER_PERSISTENCE_CHORUSES"};

// Player settings: setting key -> playlist key -> title -> text.
inline constexpr QLatin1StringView kPlayerStyle{"ZVB_PLAYER_PERSISTENCE_STYLE"};
inline constexpr QLatin1StringView kPlayerTempo{"ZVB_PLAYER_PERSISTENCE_TEMPO"};
inline constexpr QLatin1StringView kPlayerChoruses{"ZVB_PLAYER_PERSISTENCE_CHORUSES"};
inline constexpr QLatin1StringView kMainLibraryPlaylistKey{"ZVB_MAIN_ZORVIB_LIBRARY"};

// Chord-diagram choices: diagram type -> title -> chord name -> variant number.
inline constexpr QLatin1StringView kDiagramGuitar{"ZVB_CHORD_DIAGRAMS_PERSISTENCE_GUITAR"};
inline constexpr QLatin1StringView kDiagramUkulele{"ZVB_CHORD_DIAGRAMS_PERSISTENCE_UKULELE"};
inline constexpr QLatin1StringView kDiagramPianoOneHand{
    "ZVB_CHORD_DIAGRAMS_PERSISTENCE_PIANO_ONE_HAND"};
inline constexpr QLatin1StringView kDiagramPianoTwoHands{
    "ZVB_CHORD_DIAGRAMS_PERSISTENCE_PIANO_TWO_HANDS"};
inline constexpr QLatin1StringView kDiagramChordScales{
    "ZVB_CHORD_DIAGRAMS_PERSISTENCE_CHORD_SCALES"};

// Library file records.
inline constexpr QLatin1StringView kRecordTitle{"title"};
inline constexpr QLatin1StringView kRecordComposer{"composer"};
inline constexpr QLatin1StringView kRecordStyle{"style"};
inline constexpr QLatin1StringView kRecordKeySignature{"keySignature"};
inline constexpr QLatin1StringView kRecordTimeSignature{"timeSignature"};
inline constexpr QLatin1StringView kRecordChordProgression{"chordProgression"};

// The library file in the documents folder, and the resource song list.
inline constexpr QLatin1StringView kLibraryFileName{"UserSongs.plist"};
inline constexpr QLatin1StringView kExercisesResource{":/exercises/Exercises.plist"};
// The exercises' composer as stored (last name first: it reads "Zorvi Exercises"), and
// the first-name-first form earlier versions stored.
inline constexpr QLatin1StringView kExercisesComposer{"Exercises Zorvi"};
inline constexpr QLatin1StringView kEarlierExercisesComposer{"Zorvi Exercises"};

// The section index's search entry, shown first in every letter list.
inline constexpr QLatin1StringView kIndexSearch{"{search}"};

}  // namespace library::keys
