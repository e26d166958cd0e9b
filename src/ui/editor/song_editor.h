#pragma once

#include "chart/editor_surface.h"
#include "foundation/clock.h"
#include "foundation/settings_keys.h"
#include "model/song.h"
#include "ui/editor/editor_helper.h"
#include "ui/editor/editor_undo_stack.h"
#include "ui/song/song_view_editor_host.h"

#include <QList>
#include <QString>
#include <QStringList>

#include <memory>
#include <vector>

class QScrollArea;

namespace foundation {
class Defaults;
}

namespace ui::editor {

// The setting that writes and shows the minor quality "-" as "m".
inline const QString kUseMForMinorKey = foundation::settings::kUseMForMinor.name();

// What the editor asks of its screen; every call is a notice, none is required.
class SongEditorScreen {
public:
    virtual ~SongEditorScreen() = default;
    // The chart view draws the grid anew.
    virtual void redraw() {}
    // Title, composer, style or key changed (the info screen, an undo): the chart's
    // header shows them.
    virtual void infoChanged() {}
    // Vertical space changed: the chart view places its cursor again.
    virtual void placeCursor() {}
    // The fields or buttons show something new (SongEditor::fields()).
    virtual void fieldsChanged() {}
    // An edit was refused; `key` names its notice.
    virtual void showNotice(const QString& /*key*/) {}
    // The scroll view that holds the chart view (not owned); none without one.
    virtual QScrollArea* songViewScroller() const { return nullptr; }
};

// What the chord field, the staff-text field and their buttons show.
struct EditorFields {
    QString chordText;
    bool chordTextRed = false;  // the typed chord could not be read to its end
    // What the field says of the typed chord: why its quality is kept as free text
    // (the chart has no such quality); empty otherwise.
    QString chordTextNote;
    bool qualityListEnabled = false;
    QString staffText;  // without its raise
    bool raiseButtonsEnabled = false;
    bool undoEnabled = false;
    bool saveEnabled = false;
};

// The chart editor without its widgets: the song being edited, its cell grid, the
// cursor, what the keyboard's codes, the two fields, the picker and the cell buttons
// do to the cells, and undo. The screen forwards its events here and shows fields().
class SongEditor final : public ui::song::SongViewEditorHost {
public:
    // `song` is the editor's own copy. `defaults` gives "USE_M_FOR_MINOR" at the point
    // of use; `clock` runs the short delays. All three outlive the editor.
    SongEditor(const model::Song& song, foundation::Defaults& defaults, SongEditorScreen& screen,
               foundation::Clock& clock);
    ~SongEditor() override;
    SongEditor(const SongEditor&) = delete;
    SongEditor& operator=(const SongEditor&) = delete;

    // The song with the chart the grid gives.
    model::Song song() const;
    // Replaces title, composer, style, key and chart.
    void setSong(const model::Song& song);
    // The song info screen's Done: title, composer, style and key, and the chart only
    // when it was transposed (the grid is then read anew).
    void setInfo(const model::Song& song, bool chartChanged);

    // The grid host the chart view draws from.
    chart::EditorCellGrid& cellGrid() override { return m_cellGrid; }
    QList<int> spaceYArray() const override { return m_spaceYArray; }
    void saveSongToUndo() override;
    void writeBackAndRebuild() override;
    std::optional<QString> chordProgressionFromGrid() const override;
    void somethingHasChangedAfterLastSave() override;
    // A save stored the song: nothing is unsaved until the next change.
    void didSave();
    void updateTextFieldsAndButtons() override;
    void showNotice(const QString& key) override;
    QScrollArea* songViewScroller() const override { return m_screen.songViewScroller(); }

    // Replaces the grid by the one read from `text`; does not redraw.
    void createCellGridFromChordProgression(const QString& text);

    // The cursor lives on the chart view's surface once the screen hands it over; until
    // then on the editor's own.
    void useSurface(chart::EditorSurface* surface);
    chart::EditorSurface& surface() { return *m_surface; }
    chart::EditorCellPosition cursor() const { return m_surface->cursor(); }
    void setCursor(chart::EditorCellPosition cell) { m_surface->setCursor(cell); }

    // A code of the chart editor keyboard ("T44", "s", "ending", "*A", "Q", "U",
    // "spaceY", "open" ... "final", "n", "%", "x") applied to the cursor cell; any other
    // code leaves it as it is. Every code registers an undo step.
    void symbolButtonPressedWithCode(const QString& code);
    // The chord field's whole text after a change.
    void chordFieldDidChange(const QString& text);
    // The staff-text field's whole text after a change.
    void staffTextFieldDidChange(const QString& text);
    // Sets the cursor cell's chord (or alternate chord); empty texts clear their part.
    void setChordToRoot(const QString& root, const QString& quality, const QString& inversion);
    // A quality spelling for the cursor cell's chord; nothing without a chord there.
    void addQualityToCurrentChord(const QString& quality);
    static bool startsWithRoot(const QString& text);
    // A row of the picker: a quality in chord entry, a staff-text preset otherwise.
    void pickerDidSelectRow(int row);
    // The 18 staff-text presets, "SELECT_ONE" first.
    static QStringList staffTextPresets();

    // A blank cell at the cursor, every later cell one on; refused with
    // "EDITOR_NO_ROOM_FOR_CELLS" when that would push a filled cell past line 13.
    void insertBeat();
    // Removes the cursor cell; every later cell moves one back.
    void deleteBeat();
    void cursorRight();
    void cursorLeft();

    // The raise buttons: a press raises by 3 at once and, held 0.4 s, every 0.06 s.
    void upTextButtonPressed();
    void downTextButtonPressed();
    void raiseButtonsReleased();
    void moveTextUp();
    void moveTextDown();
    int staffTextRaise() const { return m_raise; }

    void clearMainTextField();
    void clearStaffTextField();

    // The keyboard's undo key and Ctrl+Z: one step back, when there is one. The typing
    // in the chord field over one cell, from the cell shown to the next cell shown, is
    // one step.
    bool undo();
    bool canUndo() const { return m_undo.canUndo(); }
    // Ctrl+Shift+Z: the step undone last again, until the next change.
    bool redo();
    bool canRedo() const { return m_undo.canRedo(); }
    const EditorUndoStack& undoStack() const { return m_undo; }
    // Closing the editor empties the history.
    void removeAllUndoActions() { m_undo.removeAllActions(); }
    void resetSongTo(const UndoStep& step);

    bool alternateChords() const { return m_alternateChords; }
    void setAlternateChords(bool on) { m_alternateChords = on; }
    bool mainEntryMode() const { return m_mainEntryMode; }
    void setMainEntryMode(bool on) { m_mainEntryMode = on; }
    bool justUpdatingTextField() const { return m_justUpdatingTextField; }
    const EditorFields& fields() const { return m_fields; }
    // The library title the song had before a rename in this editor; null when none.
    const QString& titleHasChangedFrom() const { return m_titleHasChangedFrom; }
    void setTitleHasChangedFrom(const QString& title) { m_titleHasChangedFrom = title; }

private:
    class NoPasteboard;

    bool useMForMinor() const;
    chart::EditorCellPosition previousCell(chart::EditorCellPosition cell) const;
    chart::EditorCellPosition nextCell(chart::EditorCellPosition cell) const;
    chart::EditorCell cellAt(chart::EditorCellPosition cell) const;
    void storeCell(chart::EditorCellPosition position, const chart::EditorCell& cell);
    // The separator rules: after a chord the next token must not lengthen its quality.
    void applyPreviousCellRule();
    void applyCellRule(chart::EditorCell& cell) const;
    bool applyCode(const QString& code, chart::EditorCell& cell);
    // A chord or cell symbol entered at `here`, past the chart's last closing bar line,
    // is a bar of the chart (the coda after a D.C. or D.S. al Coda), whatever that line
    // is: the cells past it get their bar lines, each bar as wide as typed. A chord
    // within the width of the bar before, from the first chord of the bar being written,
    // is another chord of that bar (a whole-bar sign, `wholeBar`, never is); one further
    // on closes that bar with "|" in the cell before it. The chart ends after the typed
    // chord with the final bar line "Z" past "Z", "]" or "}" (the first bar past "Z"
    // opens a section, "[", unless it stands right after the line on its row), and with
    // "|" past a chart that has no final bar line ("|", or a last bar left open, which
    // the first chord typed past it closes). A cell that closes a bar already is left as
    // it is.
    void closeBarsPastTheEnd(chart::EditorCellPosition here, bool wholeBar = false);
    void applySpaceY(chart::EditorCell& cell);
    void typeChord(const QString& text);
    // An undo's or a redo's state, when there is one: the song and cursor as it holds.
    bool goBackOrForthTo(const std::optional<UndoStep>& step);
    void finishEdit();
    bool hasRoomForOneCell() const;
    void moveText(int step);
    void startRaiseRepeat(int step);
    void raiseTick(int generation, int step);
    QString chordTextOf(const chart::EditorCell& cell) const;
    // Runs `work` on the clock unless the editor is gone by then.
    void later(int delayMs, std::function<void()> work);

    model::Song m_song;
    foundation::Defaults& m_defaults;
    SongEditorScreen& m_screen;
    foundation::Clock& m_clock;
    std::unique_ptr<NoPasteboard> m_noPasteboard;
    std::unique_ptr<chart::EditorSurface> m_ownSurface;
    chart::EditorSurface* m_surface = nullptr;
    chart::EditorCellGrid m_cellGrid;
    QList<int> m_spaceYArray;
    // The characters each cell was read from, so unedited bars are written as they were.
    EditorCellSources m_sources;
    EditorUndoStack m_undo;
    EditorFields m_fields;
    QString m_titleHasChangedFrom;
    int m_raise = 0;  // 0 to 74
    bool m_alternateChords = false;
    bool m_mainEntryMode = true;
    bool m_justUpdatingTextField = false;
    // A change typed into the chord field is being made; and the typing over the cell
    // shown has its undo step already.
    bool m_typing = false;
    bool m_typedStepTaken = false;
    bool m_upHeld = false;
    bool m_downHeld = false;
    int m_raiseGeneration = 0;  // a new repeat replaces the running one
    // The pending delays; called off with the editor.
    std::vector<foundation::ScheduledCall> m_later;
};

}  // namespace ui::editor
