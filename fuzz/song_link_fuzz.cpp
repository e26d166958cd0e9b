// Current song-link import over arbitrary link texts, into a small library; a link that
// imports nothing must leave the library as it was, and whatever a link brings in must
// go into the library file and the settings and read back from them.
// Run: build/fuzz/fuzz/song_link_fuzz -max_len=8192 -max_total_time=600 fuzz/corpus/song_link_fuzz
#include "fuzz_library.h"
#include "library/song_link_import.h"

#include <cstdlib>

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    if (size > 8192) {
        return 0;
    }
    library::LibraryData library = fuzzing::smallLibrary();
    const library::LibraryData before = library;
    const QString link = QStringLiteral("zorvib://") + fuzzing::text(data, size);
    const int result = library::song_link::importSongLink(library, link, true, 100, {});
    if (result == 0 && !fuzzing::sameLibrary(library, before)) {
        std::abort();
    }
    if (result != 0 && !fuzzing::savesAndReadsBack(library)) {
        std::abort();
    }
    return 0;
}
