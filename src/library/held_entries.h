#pragma once

#include <QLatin1StringView>
#include <QString>
#include <QVariant>
#include <QVariantMap>

#include <optional>

#include "library/library_data.h"

// The entries a kept copy of a damaged library holds (library_data.h's HeldEntries) past
// what the playlists and the trash keep of them: the per-song settings of its titles (the
// chosen key, the player's tempo, style and choruses, the chord diagrams), and every entry
// of a title that a new song took since. Such a title's entries are stored apart, under
// kTakenTitlesKey with what the new song was, so that the new song takes none of them and
// they stay held; when the copy is moved back (the title's song is then not the one that
// took it), they go back to its song.
namespace library::held {

// The settings key of the held entries of titles a new song took.
inline constexpr QLatin1StringView kTakenTitlesKey{"KEPT_COPY_TAKEN_TITLES"};

// After the load, from the stored settings: with a kept copy, the per-song settings of
// titles the library lacks leave the settings maps for `data.held`, and the entries
// stored under kTakenTitlesKey are held again. Without one, `data.held` is emptied and the
// entries under kTakenTitlesKey go back to the titles' songs where the copy came back;
// returns whether any did (the library then holds more than its files).
bool afterLoad(LibraryData& data, const QVariantMap& stored, bool copyKept);

// For the save (on the copy store::withHeldEntries writes): the held per-song settings of
// titles no song has taken, back in the settings maps.
void writeSongSettingsBack(LibraryData& written, const LibraryData& data);

// The value of kTakenTitlesKey: the held entries of titles a song of the library has now;
// none when there are none.
std::optional<QVariant> takenTitlesValue(const LibraryData& data);

}  // namespace library::held
