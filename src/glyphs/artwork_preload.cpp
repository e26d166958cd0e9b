#include "glyphs/artwork_preload.h"

#include "glyphs/composites.h"
#include "glyphs/detail/outline_store.h"
#include "glyphs/notation_artwork.h"
#include "glyphs/notation_composites.h"

namespace glyphs {

void preloadArtwork() {
    // Each lookup reads its whole table on first use; the names need not exist.
    (void)detail::findOutline("roots", "C", false);
    (void)notation::findNotationOutline(notation::Family::Symbols, "", false);
    (void)notation::compositePlacements(QString());
    (void)qualityPlacements(QString());
    (void)rootPlacements(QString());
}

}  // namespace glyphs
