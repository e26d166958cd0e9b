#pragma once

#include "gfx/canvas.h"
#include "gfx/color.h"
#include "gfx/geometry.h"

#include <QString>

#include <optional>
#include <vector>

namespace glyphs {

// The chart glyph kit: every chord root, chord quality and bar-level symbol of a chart
// drawn as filled outlines, and the palette of chart colours. A class without
// instances; code outside the kit calls it through its other name, ZuzaDazazIzi.
//
// Flags, always in this order after the frame:
//  - white: fill with stdWhiteColor (true) or stdBlackColor (false);
//  - highlight (highlightable glyphs only): fill with highlightSymbolsColor instead;
//  - font: exactly 6 selects the hand-written set, any other value (NaN too) the standard;
//  - minorM (minor qualities only): a small "m" in place of the minor dash.
//
// Three forms: frame-relative glyphs put every point at (minX + width fx, minY + height fy)
// of the standardized frame; canvas components draw in fixed points on a canvas of their
// own in the caller's user space; composites place components into rectangles of the
// frame (glyphs/placement.h). Everything is filled with the non-zero rule; counters are
// subpaths wound against their outline. A frame-relative glyph leaves the fill colour set
// to its colour and changes nothing else; a composite restores the state after each
// placement. A frame that is not finite draws nothing.
class GlyphKit {
public:
    // Palette, created once on first use.
    static const gfx::Color& mainTintColor();
    static const gfx::Color& stdWhiteColor();
    static const gfx::Color& stdBlackColor();
    static const gfx::Color& yellowHighlight();
    static const gfx::Color& editorColor();
    static const gfx::Color& chorusTextBackgroundColor();
    static const gfx::Color& editorSelectionColor();
    // The same colour under its first, misspelt name.
    static const gfx::Color& editorSelctionColor() { return editorSelectionColor(); }
    static const gfx::Color& highlightSymbolsColor();

    // Letter roots, accidentals and slash (frame-relative). Letters fill the left and
    // lower part of the frame, the sharp and flat its upper right, so both go in one frame.
    static void drawChordRootC(gfx::Canvas& canvas, const gfx::Rect& frame, bool white, float font);
    static void drawChordRootD(gfx::Canvas& canvas, const gfx::Rect& frame, bool white, float font);
    static void drawChordRootE(gfx::Canvas& canvas, const gfx::Rect& frame, bool white, float font);
    static void drawChordRootF(gfx::Canvas& canvas, const gfx::Rect& frame, bool white, float font);
    static void drawChordRootG(gfx::Canvas& canvas, const gfx::Rect& frame, bool white, float font);
    static void drawChordRootA(gfx::Canvas& canvas, const gfx::Rect& frame, bool white, float font);
    static void drawChordRootB(gfx::Canvas& canvas, const gfx::Rect& frame, bool white, float font);
    static void drawChordRootSharp(gfx::Canvas& canvas, const gfx::Rect& frame, bool white,
                                   float font);
    static void drawChordRootFlat(gfx::Canvas& canvas, const gfx::Rect& frame, bool white,
                                  float font);
    static void drawChordRootSlash(gfx::Canvas& canvas, const gfx::Rect& frame, bool white,
                                   float font);

    // Number-notation roots (composites on a 128 x 84 design frame).
    static void drawChordRoot1(gfx::Canvas& canvas, const gfx::Rect& frame, bool white, float font);
    static void drawChordRoot2(gfx::Canvas& canvas, const gfx::Rect& frame, bool white, float font);
    static void drawChordRoot3(gfx::Canvas& canvas, const gfx::Rect& frame, bool white, float font);
    static void drawChordRoot4(gfx::Canvas& canvas, const gfx::Rect& frame, bool white, float font);
    static void drawChordRoot5(gfx::Canvas& canvas, const gfx::Rect& frame, bool white, float font);
    static void drawChordRoot6(gfx::Canvas& canvas, const gfx::Rect& frame, bool white, float font);
    static void drawChordRoot7(gfx::Canvas& canvas, const gfx::Rect& frame, bool white, float font);
    static void drawChordRootFlat2(gfx::Canvas& canvas, const gfx::Rect& frame, bool white,
                                   float font);
    static void drawChordRootFlat3(gfx::Canvas& canvas, const gfx::Rect& frame, bool white,
                                   float font);
    static void drawChordRootFlat5(gfx::Canvas& canvas, const gfx::Rect& frame, bool white,
                                   float font);
    static void drawChordRootFlat6(gfx::Canvas& canvas, const gfx::Rect& frame, bool white,
                                   float font);
    static void drawChordRootFlat7(gfx::Canvas& canvas, const gfx::Rect& frame, bool white,
                                   float font);
    static void drawChordRootSharp4(gfx::Canvas& canvas, const gfx::Rect& frame, bool white,
                                    float font);
    // The editor's placeholder of an invisible root, in editorColor.
    static void drawChordRootInvisible(gfx::Canvas& canvas, const gfx::Rect& frame);

    // Quality components (canvas components; canvas sizes in componentCanvas()).
    static void drawMinorDash(gfx::Canvas& canvas, bool white, float font, bool minorM);
    static void drawFirst(gfx::Canvas& canvas, bool white, float font);
    static void drawSecond(gfx::Canvas& canvas, bool white, float font);
    static void drawThird(gfx::Canvas& canvas, bool white, float font);
    static void drawFourth(gfx::Canvas& canvas, bool white, float font);
    static void drawFifth(gfx::Canvas& canvas, bool white, float font);
    static void drawSixth(gfx::Canvas& canvas, bool white, float font);
    static void drawSeventh(gfx::Canvas& canvas, bool white, float font);
    static void drawEigth(gfx::Canvas& canvas, bool white, float font);
    static void drawNinth(gfx::Canvas& canvas, bool white, float font);
    static void drawEleventh(gfx::Canvas& canvas, bool white, float font);
    static void drawThirteenth(gfx::Canvas& canvas, bool white, float font);
    // Stored upside down: draw through a flipped placement.
    static void drawSixNine(gfx::Canvas& canvas, bool white, float font);
    // Stored upside down: draw through a flipped placement.
    static void drawSharp(gfx::Canvas& canvas, bool white, float font);
    static void drawFlat(gfx::Canvas& canvas, bool white, float font);
    static void drawMajor(gfx::Canvas& canvas, bool white, float font);
    static void drawHalfDiminished(gfx::Canvas& canvas, bool white, float font);
    static void drawDimished(gfx::Canvas& canvas, bool white, float font);
    static void drawSus(gfx::Canvas& canvas, bool white, float font);
    static void drawAltered(gfx::Canvas& canvas, bool white, float font);
    static void drawAdd(gfx::Canvas& canvas, bool white, float font);

    // Quality composites, one per chart code (qualityCodes()).
    static void drawChordQualityMin7(gfx::Canvas& canvas, const gfx::Rect& frame, bool white,
                                     float font, bool minorM);
    static void drawChordQuality7(gfx::Canvas& canvas, const gfx::Rect& frame, bool white,
                                  float font);
    static void drawChordQualityMaj7(gfx::Canvas& canvas, const gfx::Rect& frame, bool white,
                                     float font);
    static void drawChordQualityMinMaj7(gfx::Canvas& canvas, const gfx::Rect& frame, bool white,
                                        float font, bool minorM);
    static void drawChordQualityMin(gfx::Canvas& canvas, const gfx::Rect& frame, bool white,
                                    float font, bool minorM);
    static void drawChordQualityHalfDiminished7(gfx::Canvas& canvas, const gfx::Rect& frame,
                                                bool white, float font);
    static void drawChordQualityDiminished7(gfx::Canvas& canvas, const gfx::Rect& frame, bool white,
                                            float font);
    static void drawChordQuality7Sus(gfx::Canvas& canvas, const gfx::Rect& frame, bool white,
                                     float font);
    static void drawChordQualityMin7b5(gfx::Canvas& canvas, const gfx::Rect& frame, bool white,
                                       float font, bool minorM);
    static void drawChordQuality9(gfx::Canvas& canvas, const gfx::Rect& frame, bool white,
                                  float font);
    static void drawChordQuality6(gfx::Canvas& canvas, const gfx::Rect& frame, bool white,
                                  float font);
    static void drawChordQuality7b9(gfx::Canvas& canvas, const gfx::Rect& frame, bool white,
                                    float font);
    static void drawChordQuality7Sharp9(gfx::Canvas& canvas, const gfx::Rect& frame, bool white,
                                        float font);
    static void drawChordQualityMaj9(gfx::Canvas& canvas, const gfx::Rect& frame, bool white,
                                     float font);
    static void drawChordQuality9Sus(gfx::Canvas& canvas, const gfx::Rect& frame, bool white,
                                     float font);
    static void drawChordQualityMin9(gfx::Canvas& canvas, const gfx::Rect& frame, bool white,
                                     float font, bool minorM);
    static void drawChordQualityMin6(gfx::Canvas& canvas, const gfx::Rect& frame, bool white,
                                     float font, bool minorM);
    static void drawChordQuality7b5(gfx::Canvas& canvas, const gfx::Rect& frame, bool white,
                                    float font);
    static void drawChordQuality7Sharp5(gfx::Canvas& canvas, const gfx::Rect& frame, bool white,
                                        float font);
    static void drawChordQuality9b5(gfx::Canvas& canvas, const gfx::Rect& frame, bool white,
                                    float font);
    static void drawChordQuality9Sharp5(gfx::Canvas& canvas, const gfx::Rect& frame, bool white,
                                        float font);
    static void drawChordQualityMinMaj9(gfx::Canvas& canvas, const gfx::Rect& frame, bool white,
                                        float font, bool minorM);
    static void drawChordQualityDiminished(gfx::Canvas& canvas, const gfx::Rect& frame, bool white,
                                           float font);
    static void drawChordQualityHalfDiminished(gfx::Canvas& canvas, const gfx::Rect& frame,
                                               bool white, float font);
    static void drawChordQualityHalfDiminished9(gfx::Canvas& canvas, const gfx::Rect& frame,
                                                bool white, float font);
    static void drawChordQualityMaj(gfx::Canvas& canvas, const gfx::Rect& frame, bool white,
                                    float font);
    static void drawChordQualitySus(gfx::Canvas& canvas, const gfx::Rect& frame, bool white,
                                    float font);
    static void drawChordQuality5(gfx::Canvas& canvas, const gfx::Rect& frame, bool white,
                                  float font);
    static void drawChordQuality7alt(gfx::Canvas& canvas, const gfx::Rect& frame, bool white,
                                     float font);
    static void drawChordQualityMaj7Sharp11(gfx::Canvas& canvas, const gfx::Rect& frame, bool white,
                                            float font);
    static void drawChordQualityMaj9Sharp11(gfx::Canvas& canvas, const gfx::Rect& frame, bool white,
                                            float font);
    static void drawChordQuality7Sharp11(gfx::Canvas& canvas, const gfx::Rect& frame, bool white,
                                         float font);
    static void drawChordQuality9Sharp11(gfx::Canvas& canvas, const gfx::Rect& frame, bool white,
                                         float font);
    static void drawChordQualityMaj7Sharp5(gfx::Canvas& canvas, const gfx::Rect& frame, bool white,
                                           float font);
    static void drawChordQualityMin11(gfx::Canvas& canvas, const gfx::Rect& frame, bool white,
                                      float font, bool minorM);
    static void drawChordQuality69(gfx::Canvas& canvas, const gfx::Rect& frame, bool white,
                                   float font);
    static void drawChordQualityMin69(gfx::Canvas& canvas, const gfx::Rect& frame, bool white,
                                      float font, bool minorM);
    static void drawChordQualityMinB6(gfx::Canvas& canvas, const gfx::Rect& frame, bool white,
                                      float font, bool minorM);
    static void drawChordQualityMinSharp5(gfx::Canvas& canvas, const gfx::Rect& frame, bool white,
                                          float font, bool minorM);
    static void drawChordQuality11(gfx::Canvas& canvas, const gfx::Rect& frame, bool white,
                                   float font);
    static void drawChordQuality13(gfx::Canvas& canvas, const gfx::Rect& frame, bool white,
                                   float font);
    static void drawChordQualityMaj13(gfx::Canvas& canvas, const gfx::Rect& frame, bool white,
                                      float font);
    static void drawChordQuality7b13(gfx::Canvas& canvas, const gfx::Rect& frame, bool white,
                                     float font);
    static void drawChordQuality7b9b13(gfx::Canvas& canvas, const gfx::Rect& frame, bool white,
                                       float font);
    static void drawChordQuality13Sharp11(gfx::Canvas& canvas, const gfx::Rect& frame, bool white,
                                          float font);
    static void drawChordQuality13Sharp9(gfx::Canvas& canvas, const gfx::Rect& frame, bool white,
                                         float font);
    static void drawChordQuality13b9(gfx::Canvas& canvas, const gfx::Rect& frame, bool white,
                                     float font);
    static void drawChordQuality7Sharp9Sharp5(gfx::Canvas& canvas, const gfx::Rect& frame,
                                              bool white, float font);
    static void drawChordQuality7b9Sharp5(gfx::Canvas& canvas, const gfx::Rect& frame, bool white,
                                          float font);
    static void drawChordQuality7Sharp9b5(gfx::Canvas& canvas, const gfx::Rect& frame, bool white,
                                          float font);
    static void drawChordQuality7b9b5(gfx::Canvas& canvas, const gfx::Rect& frame, bool white,
                                      float font);
    static void drawChordQuality7b9Sharp9(gfx::Canvas& canvas, const gfx::Rect& frame, bool white,
                                          float font);
    static void drawChordQuality7b9Sharp11(gfx::Canvas& canvas, const gfx::Rect& frame, bool white,
                                           float font);
    static void drawChordQuality7Sharp9Sharp11(gfx::Canvas& canvas, const gfx::Rect& frame,
                                               bool white, float font);
    static void drawChordQuality13Sus(gfx::Canvas& canvas, const gfx::Rect& frame, bool white,
                                      float font);
    static void drawChordQualityAdd9(gfx::Canvas& canvas, const gfx::Rect& frame, bool white,
                                     float font);
    static void drawChordQuality2(gfx::Canvas& canvas, const gfx::Rect& frame, bool white,
                                  float font);
    static void drawChordQuality7b9sus(gfx::Canvas& canvas, const gfx::Rect& frame, bool white,
                                       float font);
    static void drawChordQuality7b13sus(gfx::Canvas& canvas, const gfx::Rect& frame, bool white,
                                        float font);
    static void drawChordQuality7susadd3(gfx::Canvas& canvas, const gfx::Rect& frame, bool white,
                                         float font);  // "+": frame-relative, not composed.
    static void drawChordQualityAugmented(gfx::Canvas& canvas, const gfx::Rect& frame, bool white,
                                          float font);

    // Draws the quality of a chart code ("-7", "^9", "+" ...); false (nothing drawn) for
    // a text that is none of the 61 codes. minorM reaches only the minor qualities.
    static bool drawChordQualityForCode(gfx::Canvas& canvas, const QString& code,
                                        const gfx::Rect& frame, bool white, float font,
                                        bool minorM);
    // The 61 chart codes in the order the chart tests them.
    static const std::vector<QString>& qualityCodes();

    // Numeral components of time signatures and endings (canvas 30 x 68 for the 1,
    // 43 x 68 for the others): the degree digits' outlines with a highlight flag.
    static void drawEndingNumber1(gfx::Canvas& canvas, bool white, bool highlight, float font);
    static void drawEndingNumber2(gfx::Canvas& canvas, bool white, bool highlight, float font);
    static void drawEndingNumber3(gfx::Canvas& canvas, bool white, bool highlight, float font);
    static void drawTimeSignture4(gfx::Canvas& canvas, bool white, bool highlight, float font);
    static void drawTimeSignature5(gfx::Canvas& canvas, bool white, bool highlight, float font);
    static void drawTimeSignture6(gfx::Canvas& canvas, bool white, bool highlight, float font);
    static void drawTimeSignature7(gfx::Canvas& canvas, bool white, bool highlight, float font);
    static void drawTimeSignature8(gfx::Canvas& canvas, bool white, bool highlight, float font);
    static void drawTimeSignture9(gfx::Canvas& canvas, bool white, bool highlight, float font);

    // Notation symbols (src/glyphs/notation*.cpp).
    // Fills the rectangle in the glyph colour.
    static void drawBarLine(gfx::Canvas& canvas, const gfx::Rect& frame, bool white);
    // Fills the rectangle with the colour in the current blend mode; without a colour
    // nothing is drawn.
    static void drawMeasureHighlight(gfx::Canvas& canvas, const gfx::Rect& frame,
                                     const std::optional<gfx::Color>& highlightMeasureColor);
    static void drawSymbolSingleRepeat(gfx::Canvas& canvas, const gfx::Rect& frame, bool white,
                                       float font);
    static void drawSymbolDoubleRepeat(gfx::Canvas& canvas, const gfx::Rect& frame, bool white,
                                       float font);
    static void drawSymbolNoChord(gfx::Canvas& canvas, const gfx::Rect& frame, bool white,
                                  float font);
    static void drawSymbolBarLineRepeatOpen(gfx::Canvas& canvas, const gfx::Rect& frame, bool white,
                                            bool highlight, float font);
    static void drawSymbolBarLineRepeatClose(gfx::Canvas& canvas, const gfx::Rect& frame,
                                             bool white, bool highlight, float font);
    // Rehearsal marks (frame-relative): the standard set is a box over the whole frame with
    // the letter cut out; the hand-written set the letter inside the hand frame.
    static void drawRehearsalLetterA(gfx::Canvas& canvas, const gfx::Rect& frame, bool white,
                                     bool highlight, float font);
    static void drawRehearsalLetterB(gfx::Canvas& canvas, const gfx::Rect& frame, bool white,
                                     bool highlight, float font);
    static void drawRehearsalLetterC(gfx::Canvas& canvas, const gfx::Rect& frame, bool white,
                                     bool highlight, float font);
    static void drawRehearsalLetterD(gfx::Canvas& canvas, const gfx::Rect& frame, bool white,
                                     bool highlight, float font);
    static void drawRehearsalLetterV(gfx::Canvas& canvas, const gfx::Rect& frame, bool white,
                                     bool highlight, float font);
    static void drawRehearsalLetterIn(gfx::Canvas& canvas, const gfx::Rect& frame, bool white,
                                      bool highlight, float font);
    // The hand-drawn box of the hand-written rehearsal marks on a 64 x 72 canvas; draws
    // nothing in the standard set.
    static void drawHandFrame(gfx::Canvas& canvas, bool white, bool highlight, float font);
    // Segno, coda (even-odd: their enclosed areas stay open) and fermata (frame-relative).
    static void drawSegno(gfx::Canvas& canvas, const gfx::Rect& frame, bool white, bool highlight,
                          float font);
    static void drawCoda(gfx::Canvas& canvas, const gfx::Rect& frame, bool white, bool highlight,
                         float font);
    static void drawFermata(gfx::Canvas& canvas, const gfx::Rect& frame, bool white, bool highlight,
                            float font);
    // Time signatures (composites of the numerals and the fraction line).
    static void drawTimeSignature44(gfx::Canvas& canvas, const gfx::Rect& frame, bool white,
                                    bool highlight, float font);
    static void drawTimeSignature34(gfx::Canvas& canvas, const gfx::Rect& frame, bool white,
                                    bool highlight, float font);
    static void drawTimeSignature24(gfx::Canvas& canvas, const gfx::Rect& frame, bool white,
                                    bool highlight, float font);
    static void drawTimeSignature54(gfx::Canvas& canvas, const gfx::Rect& frame, bool white,
                                    bool highlight, float font);
    static void drawTimeSignature64(gfx::Canvas& canvas, const gfx::Rect& frame, bool white,
                                    bool highlight, float font);
    static void drawTimeSignature74(gfx::Canvas& canvas, const gfx::Rect& frame, bool white,
                                    bool highlight, float font);
    static void drawTimeSignature38(gfx::Canvas& canvas, const gfx::Rect& frame, bool white,
                                    bool highlight, float font);
    static void drawTimeSignature58(gfx::Canvas& canvas, const gfx::Rect& frame, bool white,
                                    bool highlight, float font);
    static void drawTimeSignature68(gfx::Canvas& canvas, const gfx::Rect& frame, bool white,
                                    bool highlight, float font);
    static void drawTimeSignature78(gfx::Canvas& canvas, const gfx::Rect& frame, bool white,
                                    bool highlight, float font);
    static void drawTimeSignature98(gfx::Canvas& canvas, const gfx::Rect& frame, bool white,
                                    bool highlight, float font);
    // Twelve-eight.
    static void drawTimeSignature12(gfx::Canvas& canvas, const gfx::Rect& frame, bool white,
                                    bool highlight, float font);
    static void drawTimeSignature22(gfx::Canvas& canvas, const gfx::Rect& frame, bool white,
                                    bool highlight, float font);
    static void drawTimeSignature32(gfx::Canvas& canvas, const gfx::Rect& frame, bool white,
                                    bool highlight, float font);
    // The fraction line on its 48 x 9 canvas.
    static void drawTimeSignatureFractionLine(gfx::Canvas& canvas, bool white, bool highlight,
                                              float font);
    // Ending brackets (composites); Ending0 is the bare bracket.
    static void drawEnding1(gfx::Canvas& canvas, const gfx::Rect& frame, bool white, bool highlight,
                            float font);
    static void drawEnding2(gfx::Canvas& canvas, const gfx::Rect& frame, bool white, bool highlight,
                            float font);
    static void drawEnding3(gfx::Canvas& canvas, const gfx::Rect& frame, bool white, bool highlight,
                            float font);
    static void drawEnding0(gfx::Canvas& canvas, const gfx::Rect& frame, bool white, bool highlight,
                            float font);
    // The bracket on its 300 x 60 canvas and the dot on its 15 x 15 canvas.
    static void drawEndingTemplate(gfx::Canvas& canvas, bool white, bool highlight, float font);
    static void drawDot(gfx::Canvas& canvas, bool white, bool highlight, float font);
    // The editor's layout marks, in editorColor, stretched to the frame.
    static void drawSizeNormal(gfx::Canvas& canvas, const gfx::Rect& frame);
    static void drawSizeSmall(gfx::Canvas& canvas, const gfx::Rect& frame);
    static void drawVerticalSpace1(gfx::Canvas& canvas, const gfx::Rect& frame);
    static void drawVerticalSpace2(gfx::Canvas& canvas, const gfx::Rect& frame);
    static void drawVerticalSpace3(gfx::Canvas& canvas, const gfx::Rect& frame);
    static void drawEndSymbol(gfx::Canvas& canvas, const gfx::Rect& frame);

    // Fill colour of a glyph: highlight wins, then white, else black.
    static const gfx::Color& glyphColor(bool white, bool highlight = false);
    // True for the hand-written set: exactly 6.
    static bool isHandwritten(float font) { return font == 6.0f; }

private:
    static void drawQuality(gfx::Canvas& canvas, const char* code, const gfx::Rect& frame,
                            bool white, float font, bool minorM);
};

// The kit as the rest of the program names it, and the name its drawings were written
// under.
using ZuzaDazazIzi = GlyphKit;
using RedaDaruvUroDOD = GlyphKit;

}  // namespace glyphs
