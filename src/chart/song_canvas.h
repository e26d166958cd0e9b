#pragma once

#include "chart/chart_settings.h"
#include "chart/chart_walk.h"
#include "gfx/canvas.h"
#include "gfx/color.h"
#include "gfx/font.h"
#include "gfx/geometry.h"
#include "model/song.h"

#include <QString>
#include <QStringList>

#include <optional>

namespace chart {

// A text style: colour and font.
struct TextStyle {
    gfx::Color color;
    gfx::Font font;
};

// Draws one song's chord chart onto a gfx::Canvas: the header (title, style, composer),
// then the chart token string walked over rows of sixteen cells with its bar lines,
// chord symbols and notation symbols. y grows downward. Settings are read at the start
// of every pass; nothing of the layout survives a pass.
class SongCanvas : private ChartWalkHandler {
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
    // While rendering into a PDF: no squeeze.
    void setPrinting(bool on) { m_isPrinting = on; }
    bool isPrinting() const { return m_isPrinting; }

    // The vertical unit a pass at this width uses: the horizontal one, lowered so that a
    // chart taller than 424 design units fits, unless printing.
    float unitYForWidth(double width) const;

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
    // Draws a root ("C", "Bb", "b7", "n", "W") into rect; false when it is none of them.
    static bool drawChordRootImage(gfx::Canvas& canvas, int font, bool white, const gfx::Rect& rect,
                                   const QString& root, bool editMode);
    // Draws one of the 61 qualities into rect; false (nothing drawn) for any other text.
    static bool drawChordQualityImage(gfx::Canvas& canvas, const QString& quality, int font,
                                      bool white, const gfx::Rect& rect, bool minorM);

protected:
    // Hooks for the interactive view; empty here.
    virtual bool shouldDrawEditorSelection() const { return false; }

private:
    void readSettings();
    void scaleAndSqueeze(const gfx::Rect& rect);
    void buildTextStyles();
    void drawHeader(const gfx::Rect& rect);
    void resetWalkState();
    const gfx::Color& glyphColor() const;
    float font() const { return static_cast<float>(m_chordFont); }
    QString shownNote(const QString& note, bool bass) const;

    void drawRoot(const QString& root, float x, float y, bool narrow, bool alternate);
    void drawQuality(const QString& quality, float x, float y, bool narrow, bool alternate,
                     bool custom);
    void drawInversion(const QString& bass, float x, float y, bool narrow, bool alternate,
                       qsizetype qualityLength);
    void drawQualityText(const QString& quality, float x, float y, bool narrow, bool alternate);

    // The walk's tokens.
    void barLineHook(float x, float y) override;
    void barLine(BarLineKind kind, float x, float y) override;
    void cellSymbol(QChar token, float x, float y, bool small) override;
    void chord(const ChordToken& chord, float x, float y) override;
    void rehearsalMark(QChar letter, float x, float y) override;
    void ending(QChar digit, float x, float y) override;
    void navigationSymbol(QChar token, float x, float y) override;
    void timeSignature(const QString& pair, float x, float y) override;
    void staffText(const QString& text, int raise, float x, float y) override;
    void sizeMark(QChar token, float x, float y) override;
    void verticalSpace(int run, float x, float y) override;
    void endSymbol(float x, float y) override;

    model::Song m_song;
    QString m_playlist;
    ChartSettings m_settings;
    std::optional<int> m_chosenKey;
    float m_sizeY = 0;
    bool m_editMode = false;
    bool m_whiteFont = false;
    bool m_isPrinting = false;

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
    gfx::Canvas* m_target = nullptr;  // the canvas of the running pass, not owned
};

}  // namespace chart
