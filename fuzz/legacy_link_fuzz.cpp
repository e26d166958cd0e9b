// Older ("zorvibook://") song-link import over arbitrary texts.
// Run: build/fuzz/fuzz/legacy_link_fuzz -max_len=8192 -max_total_time=600
// fuzz/corpus/legacy_link_fuzz
#include "fuzz_library.h"
#include "library/song_link_import.h"

#include <cstdlib>

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    if (size > 8192) {
        return 0;
    }
    library::LibraryData library = fuzzing::smallLibrary();
    const library::LibraryData before = library;
    const QString link = QStringLiteral("zorvibook://") + fuzzing::text(data, size);
    const int result = library::song_link::importLegacySongLink(library, link, 100, {});
    // A result of 0 means the library must still equal the copy taken before the import, in the
    // fields sameLibrary compares. After any other result nothing is checked, so such inputs can
    // fail only by crashing.
    if (result == 0 && !fuzzing::sameLibrary(library, before)) {
        std::abort();
    }
    return 0;
}
