#pragma once

#include "chords/chord_scale_tables.h"
#include "ui/chords/chord_browser_screen.h"
#include "ui/chords/segmented_choice.h"

#include <QAction>
#include <QMap>

namespace ui::chords {

// The chord-scale library. In chords mode a root and a quality are picked and down the
// carousel stands one card for every scale offered for that chord; in scales mode a
// root and a scale, and one card for every quality that offers it. The clef button
// writes every card in treble or bass clef and stores the choice for the live strip
// ("ZVB_CHORD_SCALES_CLEF"). It opens in chords mode on C major. Independent of any song.
class ChordScaleCarouselVC final : public ChordBrowserScreen {
    Q_OBJECT
public:
    ChordScaleCarouselVC(
        foundation::Defaults& defaults, events::AppEvents& events, platform::Animator& animator,
        const ::chords::ChordScaleTables& tables = ::chords::ChordScaleTables::shared(),
        QWidget* parent = nullptr);

    enum class Mode { Chords, Scales };
    Mode mode() const;
    SegmentedChoice& segmentedControl() const { return *m_modes; }
    // The segment control's change.
    void segemetSelected(int index);
    bool isBassClef() const { return m_isBassClef; }
    QAction& clefButton() const { return *m_clef; }
    void clefChanged();

    const QStringList& roots() const { return m_roots; }
    const QStringList& qualities() const { return m_qualities; }
    const QStringList& scales() const { return m_scales; }
    // The inverse of "ScalesForChord": scale name -> the quality keys that offer it.
    const QMap<QString, QStringList>& chordsForScaleDict() const { return m_chordsForScale; }

protected:
    QStringList buildChoices() const override;
    QWidget* viewForItem(int index, QWidget* parent) override;
    double itemSpacing() const override;

private:
    void addClefSelectionButton();
    void fillPicker();

    const ::chords::ChordScaleTables& m_tables;
    SegmentedChoice* m_modes = nullptr;
    QAction* m_clef = nullptr;
    bool m_isBassClef = false;
    QStringList m_roots;
    QStringList m_qualities;
    QStringList m_scales;
    QMap<QString, QStringList> m_chordsForScale;
};

}  // namespace ui::chords
