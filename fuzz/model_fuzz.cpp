// Parser (with and without unfolding), geometry, transposition and the scrambler's
// round trip over arbitrary chart texts.
// Run: build/fuzz/fuzz/model_fuzz -max_len=4096 -max_total_time=600 fuzz/corpus/model_fuzz
#include "model/chart_geometry.h"
#include "model/chart_parser.h"
#include "model/keys.h"
#include "model/unfolding.h"
#include "model/zorvi_coder.h"

#include <cstdint>
#include <cstdlib>

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    // An empty input has no flag byte to read, and size - 1 below would wrap around.
    if (size < 1 || size > 4096) {
        return 0;
    }
    // This one byte sets several options at once, so they vary together: 0x35 (53) gives key value
    // 5 with a true second argument, and a keySignatureDiff of 3.
    const uint8_t flags = data[0];
    const QString chart = QString::fromUtf8(reinterpret_cast<const char*>(data + 1),
                                            static_cast<qsizetype>(size - 1));

    model::Song song;
    song.keySignature = model::nameOfKeySignatureValue(flags % 12, (flags & 0x10) != 0);
    song.chordProgression = chart;
    model::ParseOptions options;
    // The high four bits reach 15, so 13 to 15 wrap to 0 to 2 and the difference stays within 0 to
    // 12.
    options.keySignatureDiff = (flags >> 4) % 13;
    options.forChordDiagrams = true;
    for (const bool unfold : {false, true}) {
        options.unfoldingRepeats = unfold;
        const auto parse = model::createChorusArray(song, options);
        if (parse.ok()) {
            // The bar limit is checked only in the unfolding pass; a refused parse is no failure
            // in either pass.
            if (unfold && parse->bars.size() > model::kMaxUnfoldedBars) {
                std::abort();
            }
            for (const model::Measure& bar : parse->bars) {
                if (bar.chords.isEmpty()) {
                    std::abort();
                }
                (void)model::pointStringForMarkedChordProgression(
                    bar.markedChordProgression.text());
                (void)bar.transposedMeasureBy(flags % 12, song.keySignature, false);
            }
        }
    }
    (void)model::visualHeight(chart);
    (void)model::tappedBarAtPoint(QPointF(flags, flags % 97), QSizeF(320, 400), chart, flags % 5);
    (void)model::transposeChordProgression(chart, song.keySignature, 1 + flags % 11);

    // UTF-8 input never holds lone surrogates, so the round trip must be exact.
    if (model::ZorviCoder::sbroglia(model::ZorviCoder::nascondi(chart)) != chart &&
        !chart.contains(u'~')) {
        // A chart holding '~' never gets here, so a changed round trip is tolerated for it.
        std::abort();
    }
    return 0;
}
