#include "chart/song_canvas.h"

#include "chart/chart_fonts.h"
#include "chart/chart_spacing.h"
#include "chart/glyph_fit.h"
#include "glyphs/glyph_kit.h"
#include "model/keys.h"
#include "model/text_helpers.h"

#include <algorithm>
#include <cmath>
#include <limits>
#include <utility>
#include <vector>

namespace chart {
namespace {

using Kit = glyphs::ZuzaDazazIzi;

constexpr float kHeaderShrinkLimit = 3;
// Capital letters' height in the chart's faces, as a share of the font size.
constexpr double kCapHeight = 0.72;
// A text's ink without descenders, as shares of its size: the capitals with the round
// letters' overshoot above the baseline, that overshoot below it.
constexpr double kInkAboveBaseline = 0.76;
constexpr double kInkBelowBaseline = 0.02;
constexpr double kTextInkHeight = kInkAboveBaseline + kInkBelowBaseline;
// Whether a text holds a capital with an accent over it ("\u00c9", "\u00c2"): in the
// hand-written face the accent reaches the line's top.
bool hasAccentedCapital(const QString& text) {
    return std::any_of(text.begin(), text.end(), [](QChar c) {
        const QString parts = c.decomposition();
        return c.isUpper() && std::any_of(parts.begin(), parts.end(), [](QChar p) {
                   return p.category() == QChar::Mark_NonSpacing;
               });
    });
}

constexpr double kHeaderMargin = 3;  // design units between the chart's edge and its texts
// The desktop counts as a tablet: a chart taller than this is drawn squeezed.
constexpr float kTabletHeightLimit = 424;

// `text` as it fits in `width`: whole, or cut short with an ellipsis; empty when not even
// the ellipsis fits.
QString elidedToWidth(const gfx::Canvas& canvas, const QString& text, const gfx::Font& font,
                      double width) {
    if (text.isEmpty() || canvas.measureText(text, font).width <= width) {
        return text;
    }
    const QString ellipsis(QChar(0x2026));
    for (qsizetype keep = text.size() - 1; keep > 0; --keep) {
        const QString cut = text.left(keep).trimmed() + ellipsis;
        if (canvas.measureText(cut, font).width <= width) {
            return cut;
        }
    }
    return {};
}

int displayMode(int stored) {
    switch (stored) {
        case 2:
        case 3:
        case 4:
        case 6:
        case 7:
            return stored;
        default:
            return 0;  // modes without a drawing of their own read as standard glyphs
    }
}

// Where the walk goes on after a chord: the room the chord has ends there, clear of
// the bar line's ink.
double chordRoomEnd(BarLineKind kind, double x, double u) {
    switch (kind) {
        case BarLineKind::Single:
            return x - kInkClearance * u;
        case BarLineKind::RepeatClose:
            return x - 5.5 * u;  // its dots stand in front of the line
        default:
            return x - (1 + kInkClearance) * u;  // a thin line one unit in front of the cursor
    }
}

// Hands every token on to the canvas and reports each drawn thing as complete. A chord
// and a rehearsal mark wait for the token after them, which tells how much room they
// have; they are still drawn before it, so the drawing order stays the walk's.
class ItemReportingHandler final : public model::ChartLayoutHandler {
public:
    struct Room {
        std::optional<double>& chordRight;  // where a chord's glyphs must end
        bool& overRepeat;  // the rehearsal mark or staff text stands at a repeat sign
        std::vector<ChordToken>& alternatesAhead;  // of the main chord being drawn
        // Where what stands in front of a bar line at its place starts (a meter, an
        // ending over diagrams), none for nothing.
        std::function<std::optional<double>(double, double)> notationLeft;
    };
    ItemReportingHandler(model::ChartLayoutHandler& inner, std::function<void()> done, Room room,
                         double u, double pageRight, bool diagram)
        : m_inner(inner),
          m_done(std::move(done)),
          m_room(room),
          m_u(u),
          m_pageRight(pageRight),
          m_diagram(diagram) {}

    bool finished() const override { return m_inner.finished(); }
    void barLineHook(BarLineKind kind, double x, double y) override {
        flush(roomEnd(kind, x, y), kind == BarLineKind::RepeatOpen ? x : kNoRepeat);
        m_inner.barLineHook(kind, x, y);
        m_done();
    }
    void barLine(BarLineKind kind, double x, double y) override {
        flush(roomEnd(kind, x, y), kind == BarLineKind::RepeatOpen ? x : kNoRepeat);
        m_inner.barLine(kind, x, y);
        m_done();
    }
    void cellSymbol(QChar token, double x, double y, bool small) override {
        flush(x + (kFirstInkX - kInkClearance) * m_u);
        m_inner.cellSymbol(token, x, y, small);
        m_done();
    }
    void chord(const ChordToken& chord, double x, double y) override {
        // An alternate chord stands small above the chord of its cell, which keeps the
        // room up to what follows them both.
        if (chord.alternate && m_chord && !m_chord->chord.alternate) {
            m_alternates.push_back(Pending{chord, x, y});
            return;
        }
        // The next chord's root starts further in when diagrams are shown.
        flush(x + ((m_diagram ? kDiagramRootX : kFirstInkX) - kInkClearance) * m_u);
        m_chord = Pending{chord, x, y};
    }
    void rehearsalMark(QChar letter, double x, double y) override {
        m_waiting.push_back({x, [this, letter, x, y] { m_inner.rehearsalMark(letter, x, y); }});
    }
    void ending(QChar digit, double x, double y) override {
        flushMark(kNoRepeat);
        m_inner.ending(digit, x, y);
        m_done();
    }
    void navigationSymbol(QChar token, double x, double y) override {
        flushMark(kNoRepeat);
        m_inner.navigationSymbol(token, x, y);
        m_done();
    }
    void timeSignature(const QString& pair, double x, double y) override {
        // The signature stands in front of the cursor.
        flush(x - (kMeterRightGap + timeSignatureWidth(m_diagram) + kInkClearance) * m_u);
        m_inner.timeSignature(pair, x, y);
        m_done();
    }
    void staffText(const QString& text, int raise, double x, double y) override {
        flushMark(kNoRepeat);
        m_waiting.push_back(
            {x, [this, text, raise, x, y] { m_inner.staffText(text, raise, x, y); }});
    }
    void positionMarker(double x, double y) override {
        m_inner.positionMarker(x, y);
        m_done();
    }
    void sizeMark(QChar token, double x, double y) override {
        m_inner.sizeMark(token, x, y);
        m_done();
    }
    void verticalSpace(int run, double x, double y) override {
        flushMark(kNoRepeat);
        m_inner.verticalSpace(run, x, y);
        m_done();
    }
    void endSymbol(double x, double y) override {
        flushMark(kNoRepeat);
        m_inner.endSymbol(x, y);
        m_done();
    }
    void rowWrapped(double y) override {
        flush(m_pageRight);
        m_inner.rowWrapped(y);
    }
    void walkEnded(double x, double y) override {
        flush(m_pageRight);
        m_inner.walkEnded(x, y);
    }

private:
    static constexpr double kNoRepeat = -1e30;
    struct Pending {
        ChordToken chord;
        double x = 0;
        double y = 0;
    };
    // A rehearsal mark or staff text waiting to learn whether a repeat sign follows.
    struct Waiting {
        double x = 0;
        std::function<void()> draw;
    };

    // A meter after the bar line stands in front of it, in the bar it closes; so does
    // an ending's bracket over diagrams.
    double roomEnd(BarLineKind kind, double x, double y) const {
        const double end = chordRoomEnd(kind, x, m_u);
        const std::optional<double> notation = m_room.notationLeft(x, y);
        return notation ? std::min(end, *notation - kInkClearance * m_u) : end;
    }
    void flush(double chordRight, double repeatX = kNoRepeat) {
        if (m_chord) {
            m_room.chordRight = std::min(chordRight, m_pageRight);
            for (const Pending& alternate : m_alternates) {
                m_room.alternatesAhead.push_back(alternate.chord);
            }
            m_inner.chord(m_chord->chord, m_chord->x, m_chord->y);
            m_room.alternatesAhead.clear();
            m_done();
            // The alternates share the main chord's room: one may stand beside it.
            for (const Pending& alternate : m_alternates) {
                m_inner.chord(alternate.chord, alternate.x, alternate.y);
                m_done();
            }
            m_room.chordRight.reset();
            m_chord.reset();
        }
        m_alternates.clear();
        flushMark(repeatX);
    }
    void flushMark(double repeatX) {
        for (const Waiting& waiting : m_waiting) {
            m_room.overRepeat = std::abs(repeatX - waiting.x) < 0.01 * m_u;
            waiting.draw();
            m_room.overRepeat = false;
            m_done();
        }
        m_waiting.clear();
    }

    model::ChartLayoutHandler& m_inner;
    std::function<void()> m_done;
    Room m_room;
    double m_u;
    double m_pageRight;
    bool m_diagram;
    std::optional<Pending> m_chord;
    std::vector<Pending> m_alternates;  // drawn after the chord of their cell
    std::vector<Waiting> m_waiting;
};

}  // namespace

int SongCanvas::normalizedTranspositionOf(int n) {
    return ((n % 12) + 12) % 12;
}

QString SongCanvas::transposedKeySignatureName() const {
    return m_transposedKeySignatureName.value_or(m_song.keySignature);
}

const gfx::Color& SongCanvas::glyphColor() const {
    return m_whiteFont ? Kit::stdWhiteColor() : Kit::stdBlackColor();
}

void SongCanvas::readSettings() {
    m_minorM = m_settings.useMForMinor;
    m_highlight = m_settings.highlightRehearsalSymbols;
    m_keyValue = m_song.integerValueOfKeySignature();
    const int chosen = m_chosenKey && *m_chosenKey != 12 ? *m_chosenKey : m_keyValue;
    const int own = normalizedTranspositionOf(chosen - m_keyValue);
    const bool minor = model::isMinorKey(m_song.keySignature);
    m_transposedKeySignatureName =
        model::nameOfKeySignatureValue(normalizedTranspositionOf(m_keyValue + own), minor);
    m_chordFont = 0;
    int total = own;
    if (!m_editMode) {
        m_chordFont = displayMode(m_settings.songViewFont);
        m_showPlaybackLocation = m_settings.showPlaybackLocation;
        m_isLeftHandedGuitar = m_settings.guitarChordsLeftHanded;
        if (m_chordFont == 3) {
            m_twoHandsChord = m_settings.pianoChordsTwoHands;
        }
        total += model::valueOfGlobalTranspositionString(m_settings.transpositionPreference);
    }
    m_transposition = normalizedTranspositionOf(total);
    m_displayKey = model::nameOfKeySignatureValue((m_keyValue + m_transposition) % 12, minor);
}

float SongCanvas::unitYForWidth(double width) const {
    const auto u = static_cast<float>(width / model::ChartLayoutGrid::kDesignWidth);
    const double limit = std::max(1.0, m_heightLimit.value_or(kTabletHeightLimit));
    if (!m_isPrinting && m_sizeY > limit) {
        return static_cast<float>(std::max(limit / m_sizeY, kLeastSqueeze) * u);
    }
    return u;
}

void SongCanvas::scaleAndSqueeze(const gfx::Rect& rect) {
    m_unitX = static_cast<float>(rect.width / model::ChartLayoutGrid::kDesignWidth);
    m_unitY = unitYForWidth(rect.width);
}

void SongCanvas::buildTextStyles() {
    const double u = m_unitX;
    const bool hand = m_chordFont == 6;
    const auto base = [&](double size) { return hand ? markerFeltWide(size) : helvetica(size); };
    const gfx::Color& glyph = glyphColor();
    m_symbolStyle = {m_highlight ? Kit::highlightSymbolsColor() : glyph, base(13 * u)};
    m_customQualityStyle = {glyph, base(12 * u)};
    m_customEditedQualityStyle = {Kit::editorColor(), base(12 * u)};
    m_customAltQualityStyle = {glyph, base(8.5 * u)};
    m_customEditedAltQualityStyle = {Kit::editorColor(), base(8.5 * u)};
}

void SongCanvas::drawHeader(const gfx::Rect& rect) {
    gfx::Canvas& canvas = *m_target;
    const double u = m_unitX;
    const double v = m_unitY;
    const double w = rect.width;
    const bool hand = m_chordFont == 6;
    // The header's lines stand v apart: in a squeezed chart its type shrinks with them,
    // so that the first row's marks stay clear of the style and composer line.
    const double type = std::min(u, v);
    canvas.setFillColor(glyphColor());

    // While the chorus counter shows in the top right corner, the title and the composer
    // keep out of its room.
    const std::optional<gfx::Rect> counter = chorusLabelBox(rect);
    const double gap = kHeaderMargin * u;
    const auto reachesCounter = [&](double right) { return counter && right > counter->x - gap; };

    const QString title = m_song.titleWithArticleInTheFront();
    gfx::Font titleFont = hand ? markerFeltWide(12 * type) : helveticaBold(11.5 * type);
    double titleWidth = canvas.measureText(title, titleFont).width;
    while ((titleWidth > w || reachesCounter(rect.x + w / 2 + titleWidth / 2)) &&
           titleFont.sizePt > kHeaderShrinkLimit) {
        titleFont.sizePt -= 1;
        titleWidth = canvas.measureText(title, titleFont).width;
    }
    // The hand-written title stands 2 units higher, into the room its face leaves above
    // its capitals: a title shrunk to fit has less of it, and rises only as far as its
    // capitals, and the accents over them, stay on the page.
    double titleY = rect.y;
    if (hand) {
        // Accents reach the line's top: such a title stands half a unit lower instead.
        const bool accented = hasAccentedCapital(title);
        const double above = accented ? 0.0
                                      : canvas.measureText(title, titleFont).ascent -
                                            kInkAboveBaseline * titleFont.sizePt;
        titleY = rect.y - std::clamp(above - 0.5 * u, accented ? -0.5 * u : 0.0, 2.0 * v);
    }
    canvas.drawText(title, {rect.x + w / 2 - titleWidth / 2, titleY}, titleFont);
    // The header's lines are ink the first row's alternates keep clear of.
    const auto headerInk = [&](const QString& text, gfx::Point at, const gfx::Font& font) {
        if (!text.isEmpty()) {
            const gfx::TextMetrics m = canvas.measureText(text, font);
            m_chordInk.push_back({at.x, at.y, m.width, m.height()});
        }
    };
    headerInk(title, {rect.x + w / 2 - titleWidth / 2, titleY}, titleFont);

    // A song without a style shows no empty parentheses, as one without a composer
    // shows no composer.
    QString style = m_song.style.isEmpty() ? QString() : QStringLiteral("(%1)").arg(m_song.style);
    if (m_settings.transpositionPreference != QStringLiteral("C") && !m_editMode) {
        style += QStringLiteral(" %1-Part").arg(m_settings.transpositionPreference);
        style = style.trimmed();
    }
    const QString composer = m_song.flippedComposerNames();
    const bool showComposer =
        m_editMode || composer.toLower() != QStringLiteral("composer unknown");
    gfx::Font line = hand ? markerFeltThin(10.5 * type) : helvetica(11 * type);
    // The composer ends at the margin, or left of the counter's room; the style and the
    // composer shrink together until both fit, and a composer still too long at the
    // smallest type is cut short.
    const double styleX = rect.x + kHeaderMargin * u;
    const double composerEnd = counter ? std::min(rect.x + w - kHeaderMargin * u, counter->x - gap)
                                       : rect.x + w - kHeaderMargin * u;
    const double room = counter ? composerEnd - styleX - gap : 0.95 * w;
    const QString shownComposer = showComposer ? composer : QString();
    double styleWidth = canvas.measureText(style, line).width;
    double composerWidth = canvas.measureText(shownComposer, line).width;
    // Over diagrams the first row's names stand high, and an accidental or an ending
    // rises into the header's second line: under one, the line shrinks until it clears.
    const auto meetsRisingInk = [&] {
        if (!isUsingChordDiagramFont()) {
            return false;
        }
        const double bottom =
            rect.y + 11 * v + canvas.measureText(style, line).height() + kInkClearance * u;
        const double composerX = composerEnd - composerWidth;
        for (const gfx::Rect& r : m_risingInk) {
            const bool underStyle = r.x < styleX + styleWidth && styleX < r.x + r.width;
            const bool underComposer = r.x < composerEnd && composerX < r.x + r.width;
            if ((underStyle || underComposer) && r.y < bottom) {
                return true;
            }
        }
        return false;
    };
    while ((styleWidth + composerWidth > room || meetsRisingInk()) &&
           line.sizePt > kHeaderShrinkLimit) {
        line.sizePt -= 0.5;
        styleWidth = canvas.measureText(style, line).width;
        composerWidth = canvas.measureText(shownComposer, line).width;
    }
    if (!style.isEmpty()) {
        canvas.drawText(style, {styleX, rect.y + 11 * v}, line);
        headerInk(style, {styleX, rect.y + 11 * v}, line);
    }
    const QString fitted = elidedToWidth(canvas, shownComposer, line,
                                         std::min(room - styleWidth, composerEnd - styleX));
    if (!fitted.isEmpty()) {
        const double width = canvas.measureText(fitted, line).width;
        canvas.drawText(fitted, {composerEnd - width, rect.y + 11 * v}, line);
        headerInk(fitted, {composerEnd - width, rect.y + 11 * v}, line);
    }
}

void SongCanvas::resetWalkState() {
    m_previousChord.clear();
    m_isFirstPositionInBar = true;
    m_currentBarChordsCount = 0;
    m_previousBarChordsCount = 0;
    m_prePreviousBarChordsCount = 0;
    m_countsBeforeFirstEnding.reset();
    m_previousBarPointX = 0;
    m_chordCodeCursor = 0;
    m_lastMainChord = model::Chord();
    // A marker or piano chords left by an earlier pass (one that ended inside a bar)
    // would draw a phantom box or stale diagrams at this pass's first bar line.
    m_positionMarkerPoint.reset();
    m_markedRows.clear();
    m_pianoChordCodes.clear();
    m_pianoStart.reset();
    m_pianoEnd.reset();
    m_rowInk.reset();
}

void SongCanvas::draw(gfx::Canvas& canvas, const gfx::Rect& rect) {
    if (!rect.isFinite() || rect.width <= 0) {
        return;
    }
    m_target = &canvas;
    m_passCanvas = &canvas;
    m_drawn = rect;
    readSettings();
    scaleAndSqueeze(rect);
    if (shouldDrawEditorSelection()) {
        drawEditorSelection(rect);
        m_target = nullptr;
        m_passCanvas = nullptr;
        return;
    }
    buildTextStyles();
    // The marks of the rows first: the header keeps clear of what rises into it.
    collectMarksAndBarLines();
    drawHeader(rect);
    itemDrawn();
    m_codes.reset();
    if (isUsingChordDiagramFont()) {
        checkIfChordCodesHaveBeenGenerated();
        if (m_chordCodeStore) {
            m_codes = m_chordCodeStore->codesFor(
                ChordCodeKey::of(m_song, m_chordFont, m_twoHandsChord, m_transposition));
        }
    }
    resetWalkState();
    const WalkGrid grid{static_cast<float>(rect.x), static_cast<float>(rect.y), m_unitX, m_unitY};
    m_leftEdge = static_cast<float>(rect.x + model::ChartLayoutGrid::kDrawnFirstCellX * m_unitX);
    m_rightEdge = static_cast<float>(rect.x + model::ChartLayoutGrid::kRowFullX * m_unitX);
    ItemReportingHandler handler(
        *this, [this] { itemDrawn(); },
        {m_chordRight, m_overRepeat, m_alternatesAhead,
         [this](double x, double y) { return notationLeftAt(x, y); }},
        m_unitX, rect.x + rect.width - m_unitX, isUsingChordDiagramFont());
    walkChart(m_song.chordProgression, grid, handler);
    drawChorusLabel(rect);
    itemDrawn();
    m_target = nullptr;
    m_passCanvas = nullptr;
}

void SongCanvas::barLine(BarLineKind kind, double xPoints, double yPoints) {
    const float x = static_cast<float>(xPoints);
    const float y = static_cast<float>(yPoints);
    gfx::Canvas& canvas = *m_target;
    const double u = m_unitX;
    const double v = m_unitY;
    const double h = model::ChartLayoutGrid::kBarLineHeight * v;
    // A line owed over a vertical space stands where the next row opens with a line of
    // its own ("|YYY["): that line is drawn alone, or the two read as one heavy line.
    const std::size_t met = m_barLinesMet++;
    if (kind == BarLineKind::Single && met + 1 < m_barLines.size()) {
        const BarLineAt& next = m_barLines[met + 1];
        if (next.kind != BarLineKind::Single && std::abs(next.x - x) < 0.01 * u &&
            std::abs(next.y - y) < 0.01 * u) {
            return;
        }
    }
    switch (kind) {
        case BarLineKind::Single:
            Kit::drawBarLine(canvas, {x, y, u, h}, m_whiteFont);
            break;
        case BarLineKind::DoubleOpen:
        case BarLineKind::DoubleClose:
            Kit::drawBarLine(canvas, {x - u, y, u, h}, m_whiteFont);
            Kit::drawBarLine(canvas, {x + u, y, u, h}, m_whiteFont);
            break;
        case BarLineKind::Final:
            Kit::drawBarLine(canvas, {x - u, y, u, h}, m_whiteFont);
            Kit::drawBarLine(canvas, {x + u, y, 2 * u, h}, m_whiteFont);
            break;
        case BarLineKind::RepeatOpen: {
            // Its dots end before the first chord's root, two units into the cell.
            const auto drawInto = [&](gfx::Canvas& c, const gfx::Rect& r) {
                Kit::drawSymbolBarLineRepeatOpen(c, r, m_whiteFont, m_highlight, font());
            };
            drawInto(canvas, fitted({x - u, y - 3.5 * v, 6.666667 * u, 40 * v}, x + 2 * u - 0.25,
                                    drawInto));
            break;
        }
        case BarLineKind::RepeatClose:
            Kit::drawSymbolBarLineRepeatClose(canvas,
                                              {x - 5 * u, y - 3.5 * v, 6.666667 * u, 40 * v},
                                              m_whiteFont, m_highlight, font());
            break;
    }
}

void SongCanvas::cellSymbol(QChar token, double xPoints, double yPoints, bool small) {
    const float x = static_cast<float>(xPoints);
    const float y = static_cast<float>(yPoints);
    gfx::Canvas& canvas = *m_target;
    const double u = m_unitX;
    const double v = m_unitY;
    switch (token.unicode()) {
        case u'x':
        case u'r':
            // A repeat sign plays the last bars with chords again: skip their codes. After
            // "x" the last bar is the one it repeats; after "r" the last two are the two it
            // repeats, as they were.
            m_chordCodeCursor += token == u'x'
                                     ? m_previousBarChordsCount
                                     : m_prePreviousBarChordsCount + m_previousBarChordsCount;
            m_currentBarChordsCount = token == u'x' ? m_previousBarChordsCount : 0;
            break;
        case u'p':
            if (m_isFirstPositionInBar) {
                ++m_chordCodeCursor;
            }
            break;
        case u'n':
            ++m_currentBarChordsCount;
            ++m_chordCodeCursor;
            break;
        default:
            break;
    }
    m_isFirstPositionInBar = false;
    // A repeat or no-chord sign takes its part of the bar from the piano keyboards: the
    // beat slash stands above them, with the chord names.
    if (m_chordFont == 3 && token != u'p') {
        const double left = token == u'n' ? x + (small ? 1.2 : 6) * u : x + 9 * u;
        const double right =
            token == u'n' ? left + (small ? 17.066667 : 26.666667) * u : x + 29 * u;
        if (m_pianoChordCodes.isEmpty()) {
            m_pianoStart = std::max(m_pianoStart.value_or(left), right + kInkClearance * u);
        } else {
            m_pianoEnd = std::min(m_pianoEnd.value_or(right), left - kInkClearance * u);
        }
    }
    // The repeat and no-chord signs are wider than a cell: in front of a meter (or over
    // diagrams an ending or mark) at the next bar line they give way to it.
    const std::optional<double> room = cellSymbolRoomEnd(xPoints, yPoints);
    switch (token.unicode()) {
        case u'x':
        case u'r': {
            const auto drawInto = [&](gfx::Canvas& c, const gfx::Rect& r) {
                (token == u'x' ? &Kit::drawSymbolSingleRepeat : &Kit::drawSymbolDoubleRepeat)(
                    c, r, m_whiteFont, font());
            };
            const gfx::Rect sign = fitted({x + 9 * u, y + 9 * v, 20 * u, 16 * v}, room, drawInto);
            drawInto(canvas, sign);
            if (const auto right = inkRight([&](gfx::Canvas& c) { drawInto(c, sign); })) {
                noteRowInk(*right, yPoints);
            }
            break;
        }
        case u'p':
            if (isUsingChordDiagramFont()) {
                Kit::drawChordRootSlash(canvas,
                                        {x + 5 * u, y - 16 * v, 12.307692 * u, 16.153846 * v},
                                        m_whiteFont, font());
            } else {
                Kit::drawChordRootSlash(canvas, {x + 2 * u, y - 1 * v, 21.333333 * u, 28 * v},
                                        m_whiteFont, font());
            }
            noteRowInk(x + (isUsingChordDiagramFont() ? 17.307692 : 23.333333) * u, yPoints);
            break;
        case u'n': {
            m_previousChord = QStringLiteral("n");
            m_lastMainChord = model::Chord();
            m_lastMainChord.root = QStringLiteral("C");
            m_lastMainChord.quality = QStringLiteral("n");
            const double dx = small ? -6 * u : 0;
            const double dw = small ? -8 * u : 0;
            const auto drawInto = [&](gfx::Canvas& c, const gfx::Rect& r) {
                Kit::drawSymbolNoChord(c, r, m_whiteFont, font());
            };
            const gfx::Rect sign =
                fitted({x + 6 * u + 0.8 * dx, y + 7 * v, 26.666667 * u + 1.2 * dw, 20 * v}, room,
                       drawInto);
            drawInto(canvas, sign);
            if (const auto right = inkRight([&](gfx::Canvas& c) { drawInto(c, sign); })) {
                noteRowInk(*right, yPoints);
            }
            break;
        }
        default:
            break;
    }
}

std::optional<double> SongCanvas::cellSymbolRoomEnd(double x, double y) const {
    const double u = m_unitX;
    const double near = 0.01 * u;
    for (const BarLineAt& line : m_barLines) {
        if (std::abs(line.y - y) < near && line.x > x + near) {
            const double end = chordRoomEnd(line.kind, line.x, u);
            const std::optional<double> notation = notationLeftAt(line.x, line.y);
            return notation ? std::min(end, *notation - kInkClearance * u) : end;
        }
    }
    return std::nullopt;
}

void SongCanvas::staffText(const QString& text, int raise, double xPoints, double yPoints) {
    const float x = static_cast<float>(xPoints);
    const float y = static_cast<float>(yPoints);
    const double v = m_unitY;
    const bool lifted = m_chordFont == 6 || isUsingChordDiagramFont();
    const std::size_t index = m_staffTextsMet++;
    if (isUsingChordDiagramFont() && raise == 0) {
        if (const std::optional<StaffTextPlace> place = staffTextOverDiagrams(text, index, x, y)) {
            m_target->setFillColor(m_symbolStyle.color);
            m_target->drawText(text, place->topLeft, place->font);
            return;
        }
    }
    double top = y + (lifted ? 29 : 31) * v - raise * v;
    // In a squeezed chart the rows stand closer than the type is tall: the text shrinks
    // with them, as the header does, so it stays clear of the row below.
    gfx::Font font = m_symbolStyle.font;
    font.sizePt *= std::min(1.0, v / m_unitX);
    const gfx::TextMetrics metrics = m_target->measureText(text, font);
    // The capitals' top under the line's top.
    const double capTop = metrics.ascent - kCapHeight * font.sizePt;
    if (!lifted && raise == 0) {
        // A text under the row is read with the bar it is written in ("D.S. al Coda" is
        // where the jump is taken): its capitals hang half a unit below the row's bar
        // lines, well above the next row, whatever the face's line spacing.
        top = y + (model::ChartLayoutGrid::kBarLineHeight + 0.5) * v - capTop;
    }
    // A text in the last cells of a row would run out of the chart: it ends at the
    // header's right margin instead, or starts at the left edge when wider than the chart.
    const double width = metrics.width;
    const double right = m_drawn.x + m_drawn.width - kHeaderMargin * m_unitX;
    double left = std::max(m_drawn.x, std::min<double>(x, right - width));
    if (m_overRepeat) {
        left = std::max(left, x + 2.5 * m_unitX);  // after the repeat sign's dots
    }
    left = clearOfMarksAboveRows({left, top + capTop, width, metrics.height() - capTop}, right);
    m_target->setFillColor(m_symbolStyle.color);
    m_target->drawText(text, {left, top}, font);
}

double SongCanvas::clearOfMarksAboveRows(const gfx::Rect& box, double right) const {
    // A text under a row's first cell meets the marks opening the next row: it moves
    // right past them, and keeps its place when it would then leave the chart.
    double clear = box.x;
    for (bool moved = true; moved;) {
        moved = false;
        for (const gfx::Rect& mark : m_marksAboveRows) {
            const bool meets = clear < mark.x + mark.width && mark.x < clear + box.width &&
                               box.y < mark.y + mark.height && mark.y < box.y + box.height;
            if (meets) {
                clear = mark.x + mark.width + 2 * m_unitX;
                moved = true;
            }
        }
    }
    return clear + box.width <= right ? clear : box.x;
}

std::optional<SongCanvas::StaffTextBar> SongCanvas::staffTextBar(std::size_t index, double x,
                                                                 double y) const {
    const double u = m_unitX;
    const double near = 0.01 * u;
    const auto onRow = [&](double rowY) { return std::abs(rowY - y) < near; };
    if (index >= m_staffTextClosings.size() || m_staffTextClosings[index] >= m_barLines.size()) {
        return std::nullopt;
    }
    const auto closing =
        m_barLines.begin() + static_cast<std::ptrdiff_t>(m_staffTextClosings[index]);
    if (!onRow(closing->y) || closing->x < x - near) {
        return std::nullopt;
    }
    StaffTextBar bar;
    bar.right = chordRoomEnd(closing->kind, closing->x, u);
    bar.inkRight = m_drawn.x;
    double opening = m_drawn.x;
    for (const BarLineAt& line : m_barLines) {
        if (onRow(line.y) && line.x < closing->x - near) {
            opening = std::max(opening, line.x);
            bar.inkRight =
                std::max(bar.inkRight, line.x + (line.kind == BarLineKind::Single ? 1 : 2) * u);
        }
    }
    bar.left = bar.inkRight + kInkClearance * u;
    bar.chords = static_cast<int>(m_pianoChordCodes.size());  // the bar's, up to the text
    int chordsAfterOpening = 0;
    for (const CellTaken& cell : m_cellsTaken) {
        if (onRow(cell.y) && cell.x < closing->x - near) {
            // A full-size diagram, or the widest cell symbol (the no-chord sign).
            const double end =
                cell.chord && m_chordFont != 3
                    ? guitarLikeRight(static_cast<float>(cell.x), false, m_chordFont == 7)
                    : cell.x + 33 * u;
            bar.inkRight = std::max(bar.inkRight, end);
            chordsAfterOpening += cell.chord && cell.x >= opening - near ? 1 : 0;
        }
    }
    // Piano keyboards stack by the bar's chords, those after the text included.
    bar.chords = std::max(bar.chords, chordsAfterOpening);
    return bar;
}

std::optional<SongCanvas::StaffTextPlace> SongCanvas::staffTextOverDiagrams(const QString& text,
                                                                            std::size_t index,
                                                                            double x,
                                                                            double y) const {
    // Over diagrams the next row's chord names stand right under this row's diagrams,
    // where a text hung from the row would run across them. The text stays in its own
    // row and ends before the bar line that closes its bar: in the room its bar leaves
    // right of its last diagram, or else in the band between the diagrams and the next
    // row's names, whichever gives it the larger type.
    const std::optional<StaffTextBar> bar = staffTextBar(index, x, y);
    if (!bar) {
        return std::nullopt;  // no bar line follows on the row
    }
    const double u = m_unitX;
    const double v = m_unitY;
    gfx::Font full = m_symbolStyle.font;
    full.sizePt *= std::min(1.0, v / u);
    const double fullWidth = m_target->measureText(text, full).width;
    if (fullWidth <= 0) {
        return std::nullopt;
    }
    // Beside the last diagram: piano keyboards fill their bar, and leave no room.
    gfx::Font beside = full;
    const double room = bar->right - (bar->inkRight + kInkClearance * u);
    beside.sizePt = m_chordFont == 3 ? 0 : std::min(full.sizePt, full.sizePt * room / fullWidth);
    // In the band: capitals and round letters fit between the clearances. A vertical
    // space lowers the next row; under the last row nothing follows.
    const double diagrams = y + (diagramsBottom(bar->chords) + kInkClearance) * v;
    const double names = nextRowTop(y) - (kDiagramNameTop + kInkClearance) * v;
    gfx::Font band = full;
    band.sizePt = std::min(full.sizePt, (names - diagrams) / kTextInkHeight);
    if (band.sizePt <= 0 && beside.sizePt <= 0) {
        return std::nullopt;
    }
    // Where the text's line top goes for its ink to start at `inkTop`, or to end on
    // `inkBottom`.
    const auto hangingFrom = [&](const gfx::Font& f, double inkTop) {
        return inkTop + kInkAboveBaseline * f.sizePt - m_target->measureText(text, f).ascent;
    };
    const auto standingOn = [&](const gfx::Font& f, double inkBottom) {
        return inkBottom - kInkBelowBaseline * f.sizePt - m_target->measureText(text, f).ascent;
    };
    const auto besideTheDiagram = [&] {
        const double width = m_target->measureText(text, beside).width;
        return StaffTextPlace{{bar->right - width, standingOn(beside, y + diagramsBottom(0) * v)},
                              beside};
    };
    if (beside.sizePt >= band.sizePt) {
        return besideTheDiagram();
    }
    // Hanging under the diagrams, at its cursor unless it would pass the bar line, and
    // further left where the next row's accidentals, endings or marks rise into the band.
    const double width = m_target->measureText(text, band).width;
    const double left = std::max(bar->left, std::min(x, bar->right - width));
    const gfx::Rect ink{left, diagrams, width, kTextInkHeight * band.sizePt};
    const std::optional<double> clear =
        left + width <= bar->right ? clearOfRisingInk(ink, bar->left) : std::nullopt;
    if (clear) {
        return StaffTextPlace{{*clear, hangingFrom(band, diagrams)}, band};
    }
    // The bar is narrower than the text, or nothing that wide is clear in it: the type
    // shrinks into its widest clear stretch, unless the room beside the last diagram then
    // takes a larger one. It shrinks to half at most, and else keeps its place: a text
    // touching an accidental still reads, one too small to read does not.
    const auto [from, to] = widestClearStretch(ink, bar->left, bar->right);
    const double share = (to - from) / width;
    if (share < 0.5 && beside.sizePt < 0.5 * band.sizePt) {
        return StaffTextPlace{{left, hangingFrom(band, diagrams)}, band};
    }
    gfx::Font shrunk = band;
    shrunk.sizePt *= std::clamp(share, 0.5, 1.0);
    if (shrunk.sizePt <= beside.sizePt) {
        return besideTheDiagram();
    }
    const double shrunkWidth = m_target->measureText(text, shrunk).width;
    return StaffTextPlace{{to - shrunkWidth, hangingFrom(shrunk, diagrams)}, shrunk};
}

double SongCanvas::nextRowTop(double y) const {
    // Rows only hold bar lines and cells: the nearest of them below the row is the next
    // row's top.
    const double below = y + 0.5 * m_unitY;
    double top = std::numeric_limits<double>::infinity();
    for (const BarLineAt& bar : m_barLines) {
        if (bar.y > below) {
            top = std::min(top, bar.y);
        }
    }
    for (const CellTaken& cell : m_cellsTaken) {
        if (cell.y > below) {
            top = std::min(top, cell.y);
        }
    }
    return top;
}

std::optional<double> SongCanvas::clearOfRisingInk(const gfx::Rect& box, double left) const {
    const double gap = kInkClearance * m_unitX;
    double x = box.x;
    for (bool moved = true; moved && x >= left;) {
        moved = false;
        for (const std::vector<gfx::Rect>* list : {&m_risingInk, &m_marksAboveRows}) {
            for (const gfx::Rect& r : *list) {
                const bool meets = x < r.x + r.width + gap && r.x - gap < x + box.width &&
                                   box.y < r.y + r.height && r.y < box.y + box.height;
                if (meets) {
                    x = r.x - gap - box.width;
                    moved = true;
                }
            }
        }
    }
    return x >= left ? std::optional<double>(x) : std::nullopt;
}

std::pair<double, double> SongCanvas::widestClearStretch(const gfx::Rect& box, double left,
                                                         double right) const {
    const double gap = kInkClearance * m_unitX;
    std::vector<std::pair<double, double>> taken;
    for (const std::vector<gfx::Rect>* list : {&m_risingInk, &m_marksAboveRows}) {
        for (const gfx::Rect& r : *list) {
            if (box.y < r.y + r.height && r.y < box.y + box.height) {
                taken.emplace_back(r.x - gap, r.x + r.width + gap);
            }
        }
    }
    std::sort(taken.begin(), taken.end());
    std::pair<double, double> best{left, left};
    double from = left;
    const auto consider = [&](double to) {
        to = std::min(to, right);
        if (to - from >= best.second - best.first) {
            best = {from, to};
        }
    };
    for (const auto& [start, end] : taken) {
        consider(start);
        from = std::max(from, end);
    }
    consider(right);
    return best;
}

}  // namespace chart
