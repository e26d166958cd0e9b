// HTML page import: the link scan over arbitrary pages, and every link found imported.
// Run: build/fuzz/fuzz/song_link_page_fuzz -max_len=16384 -max_total_time=600
// fuzz/corpus/song_link_page_fuzz
#include "fuzz_library.h"
#include "library/song_link.h"
#include "library/song_link_import.h"
#include "library/song_link_page.h"

#include <cstdlib>

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    if (size > 16384) {
        return 0;
    }
    const QByteArray page(reinterpret_cast<const char*>(data), static_cast<qsizetype>(size));
    library::LibraryData library = fuzzing::smallLibrary();
    for (const QString& link : library::song_link_page::songLinksInPage(page)) {
        if (link.startsWith(library::song_link::kLegacyScheme)) {
            (void)library::song_link::importLegacySongLink(library, link, 100, {});
        } else {
            (void)library::song_link::importSongLink(library, link, false, 100, {});
        }
    }
    return 0;
}
