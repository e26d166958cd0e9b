#pragma once

#include "chart/chart_settings.h"
#include "chart/chart_walk.h"
#include "chart/chord_code_store.h"
#include "gfx/canvas.h"
#include "gfx/color.h"
#include "gfx/font.h"
#include "gfx/geometry.h"
#include "model/chord.h"
#include "model/song.h"

#include <QString>
#include <QStringList>

#include <optional>

#include <QList>

#include <functional>
#include <memory>
#include <optional>

namespace chart {

// A part of the chart's drawing a view can tell from the rest: a chord's root (with its
// accidental), quality, bass (with its slash) and diagram, and the signs over the rows.
enum class DrawnPart { Root, Quality, Bass, Diagram, Segno, Coda, Fermata, RehearsalMark, Ending };

// A text style: colour and font.
struct TextStyle {
    gfx::Color color;
    gfx::Font font;
};

// Draws one song's chord chart onto a gfx::Canvas: the header (title, style, composer),
// then the chart token string walked over rows of sixteen cells with its bar lines,
// chord symbols and notation symbols. y grows downward. Settings are read at the start
// of every pass; nothing of the layout survives a pass.
class SongCanvas : private model::ChartLayoutHandler {
public:
    SongCanvas() = default;
    ~SongCanvas() override = default;

    void setSong(const model::Song& song) { m_song = song; }
    const model::Song& song() const { return m_song; }
    void setPlaylist(const QString& playlist) { m_playlist = playlist; }
    const QString& playlist() const { return m_playlist; }
    void setSettings(const ChartSettings& settings) { m_settings = settings; }
    const ChartSettings& settings() const { return m_settings; }
    // The key (0 to 11) the user chose for this song in its playlist; none, or 12, for
    // the song's own key.
    void setChosenKey(std::optional<int> key) { m_chosenKey = key; }

    // Height of the whole chart in design units (the song's visualHeight).
    void setSizeY(float sizeY) { m_sizeY = sizeY; }
    float sizeY() const { return m_sizeY; }
    void setEditMode(bool on) { m_editMode = on; }
    bool editMode() const { return m_editMode; }
    // Glyphs and texts in white (night mode).
    void setWhiteFont(bool on) { m_whiteFont = on; }
    bool whiteFont() const { return m_whiteFont; }
    // While rendering into a PDF: no squeeze, no playback highlight, no chorus label.
    void setPrinting(bool on) { m_isPrinting = on; }
    bool isPrinting() const { return m_isPrinting; }
    // A loop selection is shown: the marked bars are boxed and the handles placed.
    void setSelectionMode(bool on) { m_selectionMode = on; }
    bool selectionMode() const { return m_selectionMode; }
    // The label at the top right during playback ("Chorus 2/3"); empty for none.
    void setChorusText(const QString& text) { m_chorusText = text; }
    const QString& chorusText() const { return m_chorusText; }
    // How far below the chart's top the chorus label stands, in points: a host whose
    // chart scrolls keeps it at the top of what shows. The header keeps clear of the
    // label's place at the chart's top whatever this is.
    void setChorusLabelTop(double yPoints) { m_chorusLabelTop = yPoints; }
    double chorusLabelTop() const { return m_chorusLabelTop; }
    // Fill of the playback highlight; none draws no box.
    void setPositionMarkerColor(std::optional<gfx::Color> color) { m_positionMarkerColor = color; }
    const std::optional<gfx::Color>& positionMarkerColor() const { return m_positionMarkerColor; }
    // Where the diagram modes take their codes from; none draws chords without diagrams.
    // Shared, so several views of one song share one generation.
    void setChordCodeStore(std::shared_ptr<ChordCodeStore> store) {
        m_chordCodeStore = std::move(store);
    }
    const std::shared_ptr<ChordCodeStore>& chordCodeStore() const { return m_chordCodeStore; }
    // Called on the main thread when a background generation started by a pass has
    // published its codes; the view redraws there.
    void setRedrawRequest(std::function<void()> redraw) { m_redraw = std::move(redraw); }

    // Editor cell selection: column (1 to 16) and row (from 1) of its two ends.
    void setEditorSelection(int startColumn, int startRow, int endColumn, int endRow) {
        m_selectionStart = {startColumn, startRow};
        m_selectionEnd = {endColumn, endRow};
    }

    // The height in design units a chart is squeezed to fit when taller (the room the
    // view has for it); none: the tablet's 424.
    void setHeightLimit(std::optional<double> designUnits) { m_heightLimit = designUnits; }
    // The least vertical unit, as a part of the horizontal one: a chart that would need
    // more squeeze to fit keeps glyphs this tall and is taller than its limit.
    static constexpr double kLeastSqueeze = 0.7;

    // The vertical unit a pass at this width uses: the horizontal one, lowered so that a
    // chart taller than its height limit fits, never below kLeastSqueeze of it; not
    // lowered when printing.
    float unitYForWidth(double width) const;

    // Generates the chord codes of the chart as the next pass will show it, on this
    // thread, so that an export draws its diagrams at once. Nothing outside the diagram
    // modes or without a store.
    void prepareChordCodes();

    // The drawing pass into `rect` (the whole view).
    void draw(gfx::Canvas& canvas, const gfx::Rect& rect);

    // The display mode of the last pass: 2, 3, 4, 6 or 7, any other stored value as 0.
    int chordFont() const { return m_chordFont; }
    bool isUsingChordDiagramFont() const {
        return m_chordFont == 2 || m_chordFont == 3 || m_chordFont == 7;
    }
    float unitX() const { return m_unitX; }
    float unitY() const { return m_unitY; }
    bool minorM() const { return m_minorM; }
    // The song's key after its own transposition (without the instrument's).
    QString transposedKeySignatureName() const;
    // The transposition applied to roots and basses in the last pass (0 to 11).
    int totalTransposition() const { return m_transposition; }

    // n modulo 12 in 0 to 11 (-1 gives 11).
    static int normalizedTranspositionOf(int n);

    // The three diagram members: one diagram of the code at `index` of `codes`.
    void drawGuitarChord(int index, float x, float y, bool narrow, const QStringList& codes);
    void drawUkuleleChord(int index, float x, float y, bool narrow, const QStringList& codes);
    void drawPianoChord(int index, float x, float y, float barWidth, int chordsInBar, int position,
                        bool twoHands, const QStringList& codes);

protected:
    // Hooks for the interactive view; empty here.
    // YES makes the pass draw only the editor's cell selection.
    virtual bool shouldDrawEditorSelection() const { return false; }
    // Cell positions (column + 16 x (row - 1)) of the editor's vertical spaces.
    virtual QList<int> editorSpaceYarray() const { return {}; }
    // The walk met the playback marker: its rectangle (10 points wide) and the drawn one.
    virtual void willDrawPositionMarker(const gfx::Rect& /*marker*/, const gfx::Rect& /*drawn*/) {}
    // One part of a highlighted bar while a loop selection is shown, in drawing order.
    virtual void addSelectionCircles(const gfx::Rect& /*bar*/) {}
    // One drawn thing of the chart is complete: the header, a bar line, a chord with its
    // bass and diagram, a notation symbol, a staff text. Lets a view tell the drawings
    // of one thing from another's.
    virtual void itemDrawn() {}
    // One part of the drawn thing is complete on the pass's canvas (not while a chord is
    // measured): what was drawn since the last part or item is that part.
    virtual void partDrawn(DrawnPart /*part*/) {}

private:
    void readSettings();
    void scaleAndSqueeze(const gfx::Rect& rect);
    void buildTextStyles();
    void drawHeader(const gfx::Rect& rect);
    void resetWalkState();
    void drawEditorSelection(const gfx::Rect& rect);
    void drawChorusLabel(const gfx::Rect& rect);
    // The chorus counter's box in the top right corner, none when no counter is drawn.
    std::optional<gfx::Rect> chorusLabelBox(const gfx::Rect& rect) const;
    gfx::Font chorusLabelFont() const;
    void checkIfChordCodesHaveBeenGenerated();
    void drawHighlight(float barX, float barY);
    void drawQueuedPianoChords(float barX, float barY, BarLineKind closing);
    // Where a keyboard drawn for a bar at x that is `barWidth` wide ends on the right.
    double pianoKeyboardRight(float x, float barWidth) const;
    // Where the left edge of a meter standing at the cursor (x, y) lies; none without one.
    std::optional<double> meterLeftAt(double x, double y) const;
    // Where what stands in front of a bar line at the cursor (x, y) starts: a meter, and
    // over diagrams an ending, which reaches back into the bar; none for nothing.
    std::optional<double> notationLeftAt(double x, double y) const;
    // Where the room of a cell symbol at (x, y) ends: clear of the next bar line on its
    // row and of what stands in front of it; none without one.
    std::optional<double> cellSymbolRoomEnd(double x, double y) const;
    void shiftMeasureChordCount();
    void diagramStep(const ChordToken& chord, float x, float y);
    void fillGuitarLike(int index, float x, float y, bool narrow, const QStringList& codes,
                        bool ukulele);
    // Where a guitar or ukulele diagram at a chord's cell ends on the right.
    double guitarLikeRight(float x, bool narrow, bool ukulele) const;
    // How far under its row's top the full-size diagrams of a bar with that many chords
    // reach, in vertical units.
    double diagramsBottom(int chordsInBar) const;
    void drawVerticalSpaceMark(int run, float x, float y);
    // The rectangles of the marks drawn above a row, shared by their drawing and by the
    // staff texts that keep clear of them.
    gfx::Rect rehearsalMarkRect(double x, double y) const;
    // Over diagrams: where an ending's bracket and number are drawn, in front of the name.
    gfx::Rect endingRect(double x, double y) const;
    gfx::Rect navigationSymbolRect(QChar token, double x, double y) const;
    // The marks above rows, the bar lines and the cells taken, found by a walk before
    // the drawing one.
    void collectMarksAndBarLines();
    // Where a staff text over diagrams stands: its top left and its type.
    struct StaffTextPlace {
        gfx::Point topLeft;
        gfx::Font font;
    };
    std::optional<StaffTextPlace> staffTextOverDiagrams(const QString& text, std::size_t index,
                                                        double x, double y) const;
    // The bar the staff text `index` (in walk order) at (x, y) is written in, as the walk
    // before the pass found it: none when no bar line follows it on its row.
    struct StaffTextBar {
        double left = 0;      // clear of the bar line that opens it
        double right = 0;     // clear of the bar line that closes it
        double inkRight = 0;  // where its last cell's drawing ends
        int chords = 0;
    };
    std::optional<StaffTextBar> staffTextBar(std::size_t index, double x, double y) const;
    // The top of the first row drawn below the row at y; infinity under the last one.
    double nextRowTop(double y) const;
    // Where a staff text's ink box starts once moved right past the marks above the next
    // row; its own place when it would then pass `right`.
    double clearOfMarksAboveRows(const gfx::Rect& box, double right) const;
    // Where a staff text's ink box under diagrams stands clear of what rises from the next
    // row towards it, moved left from its place but not before `left`; none when nothing
    // that wide is clear there.
    std::optional<double> clearOfRisingInk(const gfx::Rect& box, double left) const;
    // The widest stretch between `left` and `right` clear of the rising ink at the height
    // of `box`, the rightmost of equals.
    std::pair<double, double> widestClearStretch(const gfx::Rect& box, double left,
                                                 double right) const;
    // The navigation symbol's rectangle moved right past a rehearsal mark it would cover.
    gfx::Rect placedNavigationSymbolRect(QChar token, double x, double y,
                                         const std::vector<gfx::Rect>& marks) const;
    // What the walk before the drawing one laid out, for the signs' places.
    struct LaidToken {
        QChar token;  // a navigation symbol, an ending's digit, a rehearsal letter
        double x = 0;
        double y = 0;
    };
    struct LaidChord {
        ChordToken chord;
        double x = 0;
        double y = 0;
    };
    struct LaidOut {
        std::vector<LaidToken> navigations;
        std::vector<LaidToken> endings;
        std::vector<LaidToken> letters;
        std::vector<LaidChord> chords;
    };
    // Where each navigation symbol stands, in walk order: at its own place where its ink
    // keeps clear of what is drawn around it (an ending's number, a rehearsal mark, a
    // chord's name and accidentals, the signs before it, diagrams, bar lines and meters),
    // else at the nearest place that is clear, smaller down to half its size if it must.
    std::vector<gfx::Rect> placeNavigationSymbols(const LaidOut& laid);
    // The ink boxes of what stands around the sign at (x, y) within `reach`, the other
    // signs excluded; `chordInk` keeps each chord's ink, in walk order, once drawn.
    std::vector<gfx::Rect> inkAroundSign(
        const LaidOut& laid, double x, double y, const gfx::Rect& reach,
        std::vector<std::optional<std::vector<gfx::Rect>>>& chordInk);
    void drawNavigationSymbol(gfx::Canvas& canvas, QChar token, const gfx::Rect& rect);
    // Where each rehearsal mark stands, in walk order: moved left, in front of an ending
    // opening its bar, until it keeps clear of the ending's number and bracket.
    std::vector<gfx::Rect> placeRehearsalMarks(const LaidOut& laid);
    // The ink boxes of an ending, its bracket as its two lines.
    std::vector<gfx::Rect> endingInk(QChar digit, double x, double y);
    void drawEndingGlyph(gfx::Canvas& canvas, QChar digit, double x, double y);
    const gfx::Color& glyphColor() const;
    float font() const { return static_cast<float>(m_chordFont); }
    QString shownNote(const QString& note, bool bass) const;

    // A chord's root, quality and bass in its full or small form.
    void drawChordGlyphs(const ChordToken& chord, const QString& root, float x, float y,
                         bool narrow);
    // Where an alternate chord is drawn: the cell point it is drawn at, then scaled about
    // `anchor` and moved down by `dy` (up when negative).
    struct AlternatePlace {
        gfx::Point at;
        double scale = 1;
        gfx::Point anchor;
        double dy = 0;
    };
    // Where an alternate chord of the cell at (x, y) stands beside its main chord (at
    // the main root's height, clear of its ink) instead of above it: when above it would
    // meet a slash chord's bass in the row above, or the main root's raised accidental,
    // and the room beside holds it, at half its size at least and no taller than the
    // main chord. None: it stands above.
    std::optional<AlternatePlace> alternateBeside(const ChordToken& alternate, float x, float y);
    // Where an alternate of the cell at (x, y) stands above its main chord: at its own
    // place and size where that is clear, else smaller and moved up or down until its ink
    // keeps clear of what is drawn around it (the row above, the main chord, the
    // alternates before it, the marks above the row), inside the main chord's room and
    // never taller than the main chord.
    AlternatePlace alternateAbove(const ChordToken& alternate, const QString& root, float x,
                                  float y);
    // The ink of the last main chord as drawn.
    std::vector<gfx::Rect> mainChordInk();
    // The height of the last main chord's root as drawn, in points.
    double mainRootHeight() const;
    // Whether the alternate of a cell, drawn above its main chord (with root `mainRoot`),
    // would meet a slash chord's bass of the row above or the main root's accidental.
    bool alternateMeetsAbove(const ChordToken& alternate, const QString& root,
                             const QString& mainRoot, float x, float y);
    // The room a main chord keeps when its first alternate must stand beside it: the
    // end of its room less what the alternate takes there, or, where that leaves the
    // main chord less than its width, a share of the room by their widths. None when the
    // alternate stands above.
    std::optional<double> roomLeftForAlternate(const ChordToken& main, const QString& root, float x,
                                               float y);
    // Where the last main chord's ink ends, as it was drawn (fitted or scaled).
    std::optional<double> mainChordInkRight();
    // A chord drawn in the room it has (chord() first gives an alternate its share).
    void drawChord(const ChordToken& chord, const QString& root, float x, float y);
    // Where the glyphs of `chord` drawn at (x, y) end on the right, fitted to the room.
    std::optional<double> chordInkRight(const ChordToken& chord, const QString& root, float x,
                                        float y, bool narrow);
    std::optional<double> unfittedInkWidth(const ChordToken& chord, const QString& root, float x,
                                           float y, bool narrow);
    // Whether the chord's form would be narrowed under half its width in its room.
    bool isCrowded(const ChordToken& chord, const QString& root, float x, float y, bool narrow);
    // Where the chord's root starts in its cell at x.
    double rootLeft(float x) const;
    // The uniform scale that brings the chord's small form into its room, at most 1.
    double crowdedScale(const ChordToken& chord, const QString& root, float x, float y);
    void drawRoot(const QString& root, float x, float y, bool narrow, bool alternate);
    // Where a quality drawn as text ends (none for a glyph); `bass`: a bass follows it.
    std::optional<double> drawQuality(const QString& quality, float x, float y, bool narrow,
                                      bool alternate, bool custom, bool bass);
    // `textRight`: where a quality drawn as text ends; over diagrams the bass follows it.
    void drawInversion(const QString& bass, float x, float y, bool narrow, bool alternate,
                       qsizetype qualityLength, std::optional<double> textRight = std::nullopt);
    // The text, set smaller where it would run out of its room; where it ends.
    double drawQualityText(const QString& quality, float x, float y, bool narrow, bool alternate,
                           bool bass);

    // The walk's tokens, at points the drawn rules keep in single precision.
    void barLineHook(BarLineKind kind, double x, double y) override;
    void barLine(BarLineKind kind, double x, double y) override;
    void cellSymbol(QChar token, double x, double y, bool small) override;
    void chord(const ChordToken& chord, double x, double y) override;
    void rehearsalMark(QChar letter, double x, double y) override;
    void ending(QChar digit, double x, double y) override;
    void navigationSymbol(QChar token, double x, double y) override;
    void timeSignature(const QString& pair, double x, double y) override;
    void staffText(const QString& text, int raise, double x, double y) override;
    void sizeMark(QChar token, double x, double y) override;
    void verticalSpace(int run, double x, double y) override;
    void endSymbol(double x, double y) override;
    void positionMarker(double x, double y) override;
    void rowWrapped(double y) override;

    model::Song m_song;
    QString m_playlist;
    ChartSettings m_settings;
    std::optional<int> m_chosenKey;
    float m_sizeY = 0;
    std::optional<double> m_heightLimit;
    bool m_editMode = false;
    bool m_whiteFont = false;
    bool m_isPrinting = false;
    bool m_selectionMode = false;
    QString m_chorusText;
    double m_chorusLabelTop = 0;
    std::optional<gfx::Color> m_positionMarkerColor;
    std::shared_ptr<ChordCodeStore> m_chordCodeStore;
    std::function<void()> m_redraw;
    struct Cell {
        int column = 0;
        int row = 0;
    };
    Cell m_selectionStart;
    Cell m_selectionEnd;

    // Written by every pass.
    int m_chordFont = 0;
    bool m_minorM = false;
    bool m_highlight = false;
    int m_keyValue = 0;
    int m_transposition = 0;
    QString m_displayKey;
    std::optional<QString> m_transposedKeySignatureName;
    float m_unitX = 1;
    float m_unitY = 1;
    TextStyle m_symbolStyle;
    TextStyle m_customQualityStyle;
    TextStyle m_customEditedQualityStyle;
    TextStyle m_customAltQualityStyle;
    TextStyle m_customEditedAltQualityStyle;
    QString m_previousChord;
    bool m_isFirstPositionInBar = true;
    bool m_showPlaybackLocation = false;
    bool m_isLeftHandedGuitar = false;
    bool m_twoHandsChord = false;
    gfx::Rect m_drawn;
    // Set while a chord is drawn: where the room it has ends, up to the next token.
    std::optional<double> m_chordRight;
    // Set while a rehearsal mark or staff text is drawn in a cell a repeat sign opens.
    bool m_overRepeat = false;
    // Every rehearsal mark and navigation symbol of the pass, known before the walk: a
    // staff text under a row must not run into the marks opening the row below.
    std::vector<gfx::Rect> m_marksAboveRows;
    // Over diagrams, what rises above the chord names' capitals into the room under the
    // row above: a root's accidental, an ending's bracket.
    std::vector<gfx::Rect> m_risingInk;
    // Without diagrams, the slash and bass under each slash chord of the pass: an
    // alternate chord above a chord of the next row gives way to them.
    std::vector<gfx::Rect> m_slashBasses;
    // The last main chord drawn, which the alternates of its cell stand with.
    struct MainChord {
        ChordToken chord;
        QString root;
        float x = 0;
        float y = 0;
        bool narrow = false;
        double scale = 1;            // the crowded form's scale
        std::optional<double> room;  // the room it was fitted to
    };
    std::optional<MainChord> m_mainChord;
    // While a main chord is drawn: the alternates of its cell, drawn after it.
    std::vector<ChordToken> m_alternatesAhead;
    // The ink of every chord drawn so far in the pass, in glyph modes: an alternate keeps
    // clear of it.
    std::vector<gfx::Rect> m_chordInk;
    // The main chord kept its room: its alternate stands above it, not beside.
    bool m_besideRefused = false;
    // Where the chords and cell signs drawn so far on the row at `y` end on the right: a
    // meter after them gives way to them, down to half its size.
    struct RowInk {
        double y = 0;
        double right = 0;
    };
    std::optional<RowInk> m_rowInk;
    void noteRowInk(double right, double y);
    // A meter's digits into `rect`, for the cursor at x ("12" takes the margin at a row's
    // start).
    void drawMeter(void (*member)(gfx::Canvas&, const gfx::Rect&, bool, bool, float),
                   const QString& pair, const gfx::Rect& rect, double x);
    std::vector<gfx::Rect> m_rehearsalMarkRects;     // a coda after a mark stands clear of it
    std::vector<gfx::Point> m_rehearsalMarkCursors;  // where each of them was met
    std::size_t m_rehearsalMarksMet = 0;
    // Every navigation symbol's place, in walk order, and how many the pass has drawn.
    std::vector<gfx::Rect> m_navigationRects;
    std::size_t m_navigationsMet = 0;
    // Where every meter of the pass stands, at its cursor: it takes room from the bar
    // before it, whose chords and diagrams end clear of it.
    std::vector<gfx::Point> m_meters;
    std::vector<gfx::Point> m_endings;  // where every ending of the pass stands
    // The part of the bar being queued that its keyboards may take, narrowed by the
    // repeat and no-chord signs in it: they start after a sign in front of the queued
    // chords and end before one after them.
    std::optional<double> m_pianoStart;
    std::optional<double> m_pianoEnd;
    struct BarLineAt {
        BarLineKind kind;
        double x = 0;
        double y = 0;
    };
    std::vector<BarLineAt> m_barLines;  // every bar line of the pass, in walk order
    std::size_t m_barLinesMet = 0;      // how many the pass has drawn
    struct CellTaken {
        double x = 0;
        double y = 0;
        bool chord = false;  // else a repeat, beat slash or no-chord sign
    };
    std::vector<CellTaken> m_cellsTaken;  // every chord and cell symbol, in walk order
    // For each staff text in walk order, the index in m_barLines of the bar line after it.
    std::vector<std::size_t> m_staffTextClosings;
    std::size_t m_staffTextsMet = 0;  // staff texts drawn so far in the pass
    float m_rightEdge = 0;
    float m_leftEdge = 0;
    // The playback marker of this pass and the rows the marked bar has run over since.
    std::optional<gfx::Point> m_positionMarkerPoint;
    QList<float> m_markedRows;
    QStringList m_pianoChordCodes;  // "code***index***y" of the bar being queued
    int m_currentBarChordsCount = 0;
    int m_previousBarChordsCount = 0;
    int m_prePreviousBarChordsCount = 0;
    // The two counts above as they stood at the first ending.
    std::optional<std::pair<int, int>> m_countsBeforeFirstEnding;
    float m_previousBarPointX = 0;
    int m_chordCodeCursor = 0;
    // The last main chord drawn, its invisible root read (root, quality and bass).
    model::Chord m_lastMainChord;
    std::shared_ptr<const QStringList> m_codes;
    gfx::Canvas* m_target = nullptr;      // the canvas of the running pass, not owned
    gfx::Canvas* m_passCanvas = nullptr;  // the pass's own canvas, which m_target measures off
    // Reports a part drawn onto the pass's own canvas.
    void reportPart(DrawnPart part) {
        if (m_target == m_passCanvas && m_target != nullptr) {
            partDrawn(part);
        }
    }
};

}  // namespace chart
