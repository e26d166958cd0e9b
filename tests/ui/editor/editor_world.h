#pragma once

#include "foundation/clock.h"
#include "foundation/defaults.h"
#include "ui/editor/song_editor.h"

#include <QTemporaryDir>

#include <functional>
#include <map>
#include <memory>

namespace ui::editor::testing {

class RecordingScreen final : public SongEditorScreen {
public:
    void redraw() override { ++redraws; }
    void placeCursor() override { ++cursorPlacements; }
    void showNotice(const QString& key) override { notices.append(key); }
    void fieldsChanged() override {
        if (onFieldsChanged) {
            onFieldsChanged();
        }
    }
    std::function<void()> onFieldsChanged;  // what a screen shows of the fields
    int redraws = 0;
    int cursorPlacements = 0;
    QStringList notices;
};

// An editor over its own song, settings file and clock.
class EditorWorld {
public:
    explicit EditorWorld(const QString& chart, bool useMForMinor = false)
        : defaults(dir.filePath("defaults.plist")) {
        defaults.setBool(kUseMForMinorKey, useMForMinor);
        model::Song song;
        song.title = "Editing";
        song.composer = "Tester";
        song.style = "Medium Swing";
        song.keySignature = "C";
        song.chordProgression = chart;
        editor = std::make_unique<SongEditor>(song, defaults, screen, clock);
    }
    QString chart() const { return *editor->chordProgressionFromGrid(); }
    chart::EditorCell cell(int x, int y) const { return chart::cellAt(editor->cellGrid(), {x, y}); }
    // A field's text; empty when the cell has none.
    QString field(int x, int y, std::optional<QString> chart::EditorCell::*field) const {
        return chart::fieldText(cell(x, y).*field);
    }
    // Moves the cursor as a touch would, and lets the fields settle.
    void moveTo(int x, int y) {
        editor->setCursor({x, y});
        editor->updateTextFieldsAndButtons();
        clock.advance(200);
    }
    // Types the chord field's whole text, after the fields settled.
    void type(const QString& text) {
        clock.advance(200);
        editor->chordFieldDidChange(text);
    }

    QTemporaryDir dir;
    foundation::Defaults defaults;
    RecordingScreen screen;
    foundation::ManualClock clock;
    std::unique_ptr<SongEditor> editor;
};

}  // namespace ui::editor::testing
