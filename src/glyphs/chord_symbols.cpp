// Chord symbols from the kit's parts: a root (note, degree, no-chord, invisible) with its
// accidental, and a quality by its code.
#include "glyphs/chord_symbols.h"

#include "glyphs/glyph_kit.h"

#include <array>

namespace glyphs {
namespace {

using Kit = ZuzaDazazIzi;
using RootMember = void (*)(gfx::Canvas&, const gfx::Rect&, bool, float);

// Pairs the start of a root with the kit member that draws it. No prefix in the table begins
// another, so a root matches at most one entry; a longer prefix added later has to stand before a
// shorter one it begins with.
struct RootEntry {
    const char16_t* prefix;
    RootMember draw;
};

// Tested in this order; the first prefix the root starts with draws it.
const std::array<RootEntry, 20>& rootEntries() {
    static const std::array<RootEntry, 20> entries = {{
        {u"C", &Kit::drawChordRootC},      {u"D", &Kit::drawChordRootD},
        {u"E", &Kit::drawChordRootE},      {u"F", &Kit::drawChordRootF},
        {u"G", &Kit::drawChordRootG},      {u"A", &Kit::drawChordRootA},
        {u"B", &Kit::drawChordRootB},      {u"1", &Kit::drawChordRoot1},
        {u"2", &Kit::drawChordRoot2},      {u"3", &Kit::drawChordRoot3},
        {u"4", &Kit::drawChordRoot4},      {u"5", &Kit::drawChordRoot5},
        {u"6", &Kit::drawChordRoot6},      {u"7", &Kit::drawChordRoot7},
        {u"b2", &Kit::drawChordRootFlat2}, {u"b3", &Kit::drawChordRootFlat3},
        {u"b5", &Kit::drawChordRootFlat5}, {u"b6", &Kit::drawChordRootFlat6},
        {u"b7", &Kit::drawChordRootFlat7}, {u"#4", &Kit::drawChordRootSharp4},
    }};
    return entries;
}

// The member that draws a note or degree; none for any other text.
RootMember rootMember(const QString& root) {
    for (const RootEntry& entry : rootEntries()) {
        // The test is case-sensitive, which keeps the note "Bb" (entry "B") apart from the degree
        // "b7". Text after the prefix is ignored: "F#" finds "F", and its sharp is drawn
        // separately.
        if (root.startsWith(QString::fromUtf16(entry.prefix))) {
            return entry.draw;
        }
    }
    return nullptr;
}

}  // namespace

void drawChordAccidentalImage(gfx::Canvas& canvas, const QString& note, const gfx::Rect& rect,
                              bool white, float font) {
    // Looks only at the last character, so degrees such as "b7" or "#4" draw nothing here; their
    // own members bring the accidental.
    if (note.endsWith(u'#')) {
        Kit::drawChordRootSharp(canvas, rect, white, font);
    } else if (note.endsWith(u'b')) {
        Kit::drawChordRootFlat(canvas, rect, white, font);
    }
}

bool drawChordNoteImage(gfx::Canvas& canvas, const QString& note, const gfx::Rect& rect, bool white,
                        float font) {
    if (const RootMember member = rootMember(note)) {
        member(canvas, rect, white, font);
        return true;
    }
    return false;
}

bool drawChordRootImage(gfx::Canvas& canvas, int font, bool white, const gfx::Rect& rect,
                        const QString& root, bool editMode) {
    const auto f = static_cast<float>(font);
    // Note and accidental share one rect because their artwork fills different parts of it. This
    // runs before the root is recognised, so a trailing accidental is drawn even when the result
    // is false.
    drawChordAccidentalImage(canvas, root, rect, white, f);
    if (drawChordNoteImage(canvas, root, rect, white, f)) {
        return true;
    }
    if (root.startsWith(u'n')) {
        const double w = rect.width;
        // Widens the rect by a third of its width on both sides and keeps its centre: x 30 and
        // width 60 become x 10 and width 100, both centred on 60.
        Kit::drawSymbolNoChord(canvas, {rect.x - w / 3, rect.y, 5 * w / 3, rect.height}, white, f);
        return true;
    }
    if (root.startsWith(u'W')) {
        if (editMode) {
            Kit::drawChordRootInvisible(canvas, rect);
        }
        // Reports success outside the editor too, so the caller can tell a deliberately invisible
        // root from an unknown one.
        return true;
    }
    return false;
}

bool drawChordQualityImage(gfx::Canvas& canvas, const QString& quality, int font, bool white,
                           const gfx::Rect& rect, bool minorM) {
    return Kit::drawChordQualityForCode(canvas, quality, rect, white, static_cast<float>(font),
                                        minorM);
}

}  // namespace glyphs
