/*
 * Keeps the chart's fixed colours in one function-local static and hands them out by const
 * reference, so a reference stays valid until the statics are destroyed at exit. The first
 * accessor call builds the whole set, and C++ runs that step once even when threads race to it.
 * The glyph colour choice goes through the same accessors.
 */
#include "glyphs/glyph_kit.h"

namespace glyphs {

namespace {

// The eight chart colours, created in this order on first use and never changed.
struct Palette {
    gfx::Color mainTint;
    gfx::Color editor;
    gfx::Color editorSelection;
    gfx::Color stdWhite;
    gfx::Color stdBlack;
    gfx::Color yellowHighlight;
    gfx::Color chorusTextBackground;
    gfx::Color highlightSymbols;
};

const Palette& palette() {
    // The lambda lets a const object be filled step by step; the tint comes first because both
    // editor colours derive from it.
    static const Palette p = [] {
        Palette q;
        q.mainTint = gfx::Color::rgba(0.58, 0.835, 1, 1);
        // The tint's hue, brightness and alpha at full saturation: about (0, 0.60714, 1, 1).
        gfx::Hsba hsba = q.mainTint.toHsba();
        // Red, the lowest channel, falls from 0.58 to 0, blue stays 1, and green becomes (0.835 -
        // 0.58) / (1 - 0.58) = 0.60714.
        hsba.saturation = 1;
        q.editor = gfx::Color::fromHsba(hsba);
        q.editorSelection = q.mainTint.withAlpha(0.5);
        q.stdWhite = gfx::Color::rgba(1, 1, 1, 1);
        q.stdBlack = gfx::Color::rgba(0, 0, 0, 1);
        q.yellowHighlight = gfx::Color::rgba(0.949, 1, 0, 0.561);
        q.chorusTextBackground = gfx::Color::rgba(0, 0, 0, 0.6);
        q.highlightSymbols = gfx::Color::rgba(0.898, 0.157, 0.09, 1);
        return q;
    }();
    return p;
}

}  // namespace

const gfx::Color& GlyphKit::mainTintColor() {
    return palette().mainTint;
}
const gfx::Color& GlyphKit::stdWhiteColor() {
    return palette().stdWhite;
}
const gfx::Color& GlyphKit::stdBlackColor() {
    return palette().stdBlack;
}
const gfx::Color& GlyphKit::yellowHighlight() {
    return palette().yellowHighlight;
}
const gfx::Color& GlyphKit::editorColor() {
    return palette().editor;
}
const gfx::Color& GlyphKit::chorusTextBackgroundColor() {
    return palette().chorusTextBackground;
}
const gfx::Color& GlyphKit::editorSelectionColor() {
    return palette().editorSelection;
}
const gfx::Color& GlyphKit::highlightSymbolsColor() {
    return palette().highlightSymbols;
}

// Highlight wins over `white`: with both set, the result is the highlight colour.
const gfx::Color& GlyphKit::glyphColor(bool white, bool highlight) {
    if (highlight) {
        return highlightSymbolsColor();
    }
    return white ? stdWhiteColor() : stdBlackColor();
}

}  // namespace glyphs
