/*
 * Stands in for the song screen in strip tests. A test sets the public fields, the strip reads
 * them back through the StripHost overrides, and `listen` turns the strip's signals into counters
 * and records that the test can check. Choices make a round trip: one announced by a signal lands
 * in the same map that `storedChoice` reads, so a strip can find its own earlier choice again. The
 * free functions below build chords and bars to feed to it.
 */
#pragma once

#include "model/measure.h"
#include "ui/chords/strip_frame.h"
#include "ui/chords/strip_host.h"

#include <QMap>
#include <QStringList>
#include <QWidget>

#include <initializer_list>

namespace ui::chords::testing {

// The song screen as a strip sees it: a tablet view 768 x 1024, the chord-scale strip
// on, playing nothing. Stored choices are kept under "type|title|chord".
class FakeHost final : public StripHost {
public:
    // The same size as in `screenState`; a test that changes one should change the other, as
    // nothing links them.
    FakeHost() { widget.resize(768, 1024); }

    QWidget* view() override { return &widget; }
    StripScreen screen() const override { return screenState; }
    bool trayIsVisible() const override { return tray; }
    bool chordScaleIsOn() const override { return on; }
    bool guitarChordsIsOn() const override { return guitarOn; }
    bool pianoChordsIsOn() const override { return pianoOn; }
    bool ukuleleChordsIsOn() const override { return ukuleleOn; }
    int currentSongViewFont() const override { return font; }
    bool playerIsExportingAudio() const override { return exporting; }
    bool playerIsPlaying() const override { return playing; }
    QString songTitle() const override { return QStringLiteral("Blue Bossa"); }
    QString transposedKeySignatureName() const override { return QStringLiteral("C"); }
    int introEndMeasureNumber() const override { return introEnd; }
    int outroStartMeasureNumber() const override { return outroStart; }
    int stopMeasureNumber() const override { return stop; }
    qsizetype chorusBarCount() const override { return chorusBars; }
    std::optional<int> storedChoice(const QString& type, const QString& chord,
                                    const QString& title) const override {
        // The key order differs from the argument order, and must match the one used in `listen`
        // or no stored choice would be found.
        const auto it = choices.find(type + '|' + title + '|' + chord);
        return it == choices.end() ? std::nullopt : std::optional<int>(*it);
    }
    // Records what `strip`'s signals ask for, as the song screen does it.
    void listen(StripFrame& strip) {
        // The strip is both sender and context, so the connections end with it. The lambdas hold
        // `this`, so the host must outlive any strip that still emits.
        QObject::connect(&strip, &StripFrame::playbackToggleRequested, &strip,
                         [this] { ++toggles; });
        QObject::connect(
            &strip, &StripFrame::choiceMade, &strip,
            [this](const QString& type, int value, const QString& chord, const QString& title) {
                // A repeated choice replaces the value but still adds to `stores`, so a test can
                // tell one write from two equal ones.
                choices[type + '|' + title + '|' + chord] = value;
                ++stores;
            });
        QObject::connect(&strip, &StripFrame::chartDiagramsChanged, &strip,
                         [this] { ++chartRefreshes; });
        QObject::connect(
            &strip, &StripFrame::alertRequested, &strip,
            [this](const QString& title, const QString& message, const QString& button) {
                alerts.append({title, message, button});
            });
    }

    QWidget widget;
    StripScreen screenState{768, 1024, false, false, false, true};
    bool tray = false, on = true, guitarOn = false, pianoOn = false, ukuleleOn = false,
         exporting = false, playing = false;
    int font = 0;
    int toggles = 0, stores = 0, chartRefreshes = 0;
    int introEnd = 0, outroStart = 0, stop = 0;
    qsizetype chorusBars = 0;
    QMap<QString, int> choices;
    // One entry per alert, in order of arrival: title, message, button.
    QList<QStringList> alerts;
};

inline model::Chord chord(const char* root, const char* quality = "", const char* bass = "") {
    model::Chord c;
    c.root = QString::fromUtf8(root);
    c.quality = QString::fromUtf8(quality);
    c.inversion = QString::fromUtf8(bass);
    return c;
}

inline model::Measure bar(std::initializer_list<model::Chord> chords) {
    model::Measure m;
    for (const model::Chord& c : chords)
        m.chords.append(c);
    return m;
}

}  // namespace ui::chords::testing
