// Song-file import over arbitrary archive bytes (keyed archives, and what is not one).
// Run: build/fuzz/fuzz/song_file_fuzz -max_len=16384 -max_total_time=600 fuzz/corpus/song_file_fuzz
#include "fuzz_library.h"
#include "library/song_file.h"

#include <cstdlib>

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    if (size > 16384) {
        return 0;
    }
    library::LibraryData library = fuzzing::smallLibrary();
    const library::LibraryData before = library;
    const QByteArray bytes(reinterpret_cast<const char*>(data), static_cast<qsizetype>(size));
    const auto imported = library::song_file::importSongArchive(library, bytes, "Fuzz.zvb");
    if (imported.result == 0 && !fuzzing::sameLibrary(library, before)) {
        std::abort();
    }
    return 0;
}
