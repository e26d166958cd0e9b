/*
 * Edits the count-in: its bars, the volume of its click and the two click sounds. The controls are
 * filled from the stored settings in build and write back there on a change, so the page keeps no
 * copy of these choices. Reading a click can also write, because an unknown id is replaced in the
 * store. Callers number the clicks 1 and 2, while the arrays use 0 and 1. The page also remembers
 * which page it was opened from, so the same button can lead back.
 */
#include "ui/player/tray_count_in_page.h"

#include <QLabel>

#include "engine/instrument.h"
#include "foundation/defaults.h"
#include "foundation/settings_keys.h"
#include "model/catalogues.h"
#include "ui/kit/icon_images.h"
#include "ui/player/click_preview.h"
#include "ui/player/glass_buttons.h"
#include "ui/player/glass_segmented_control.h"
#include "ui/player/glass_slider.h"
#include "ui/player/player_controls.h"
#include "ui/player/tray_text.h"

namespace ui::player {

namespace settings = foundation::settings;
using kit::IconImages;

namespace {

// "COUNT_IN_BARS" by segment: "0" none (3), one bar (0), two (1), automatic (2).
constexpr int kCountInBarsForSegment[4] = {3, 0, 1, 2};
// This is the stored number, not a count of bars: 2 selects the automatic segment.
constexpr int kDefaultCountInBars = 2;
constexpr int kDefaultClicks[2] = {900, 901};

QString volumeText(float volume) {
    // The cast cuts the fraction off instead of rounding: 0.5 gives "50 %" and 0.999 gives "99 %".
    return QStringLiteral("%1 %").arg(static_cast<int>(volume * 100));
}

}  // namespace

TrayCountInPage::TrayCountInPage(TrayPageFrame& frame)
    : m_frame(frame),
      m_title(frame),
      m_clickPreview(std::make_unique<ClickPreview>(frame.services().previewAudio)) {}

TrayCountInPage::~TrayCountInPage() = default;

QLabel* TrayCountInPage::countInMeasuresLabel() {
    if (m_countInMeasuresLabel == nullptr) {
        m_countInMeasuresLabel = m_frame.makeLabel();
        m_countInMeasuresLabel->resize(300, 30);
        m_countInMeasuresLabel->setText(loc("COUNT_IN_MEASURES"));
    }
    return m_countInMeasuresLabel;
}

GlassSegmentedControl* TrayCountInPage::countInMeasuresSelector() {
    if (m_countInMeasuresSelector == nullptr) {
        // The order of the items is the index into kCountInBarsForSegment, so the two have to
        // change together.
        m_countInMeasuresSelector = new GlassSegmentedControl({{QStringLiteral("0"), {}, {}},
                                                               {QStringLiteral("1"), {}, {}},
                                                               {QStringLiteral("2"), {}, {}},
                                                               {loc("__AUTO__"), {}, {}}},
                                                              &m_frame.surface());
        m_countInMeasuresSelector->setAccessibleName(loc("COUNT_IN_MEASURES"));
        connect(m_countInMeasuresSelector, &GlassSegmentedControl::valueChanged, this,
                &TrayCountInPage::countInMeasuresSelected);
        m_frame.addComponent(*m_countInMeasuresSelector);
    }
    return m_countInMeasuresSelector;
}

RoundGlassButton* TrayCountInPage::clickButton(int which) {
    // A number other than 1 means the second click, so the index can't leave the two-element
    // arrays.
    const int index = which == 1 ? 0 : 1;
    if (m_clickButtons[index] == nullptr) {
        auto* button = RoundGlassButton::glassButtonWithImage(
            index == 0 ? IconImages::imageOfMetronomeIcon()
                       : IconImages::imageOfMetronomeIconFlipped(),
            &m_frame.surface());
        m_clickButtons[index] = button;
        button->resize(52, 52);
        button->setAccessibleName(QStringLiteral("%1 %2").arg(loc("__CLICK__")).arg(index + 1));
        // The lambda keeps the array index and hands the handler 1 or 2 again, the numbering that
        // storedClick and clickLabel expect.
        connect(button, &QAbstractButton::clicked, this,
                [this, index] { clickButtonPressed(index + 1); });
        m_frame.addComponent(*button);
    }
    return m_clickButtons[index];
}

QString TrayCountInPage::storedClickKey(int which) const {
    return which == 1 ? settings::kMixerClick1Persistence.name()
                      : settings::kMixerClick2Persistence.name();
}

int TrayCountInPage::storedClick(int which) {
    foundation::Defaults& defaults = m_frame.services().defaults;
    const QString key = storedClickKey(which);
    // The id is checked against the list before use, so the result is either a listed sound or the
    // default of that click: 900 for the first, 901 for the second.
    const auto stored = static_cast<int>(defaults.integerForKey(key));
    if (!model::clickSounds().contains(stored)) {
        // Absent, or an id no click has: the default sound, stored so both agree.
        const int fallback = kDefaultClicks[which == 1 ? 0 : 1];
        defaults.setInteger(key, fallback);
        (void)defaults.synchronize();
        return fallback;
    }
    return stored;
}

QLabel* TrayCountInPage::clickLabel(int which) {
    const int index = which == 1 ? 0 : 1;
    if (m_clickLabels[index] == nullptr) {
        m_clickLabels[index] = m_frame.makeLabel();
        m_clickLabels[index]->setAlignment(Qt::AlignLeft | Qt::AlignVCenter);
    }
    // Set at each call, not just when the label is made. clickButtonPressed relies on this to
    // refresh the name.
    m_clickLabels[index]->setText(
        foundation::tr(engine::Instrument::nameForInstrument(storedClick(which))));
    return m_clickLabels[index];
}

void TrayCountInPage::build(bool) {
    foundation::Defaults& defaults = m_frame.services().defaults;
    m_title.setText(loc("COUNT_IN").toUpper());
    m_frame.attach(m_title.label());
    GlassSlider* slider = this->slider();
    m_frame.attach(slider);
    slider->setText(loc("__VOLUME__"));
    slider->setAccessibleName(loc("__VOLUME__"));
    slider->setAccessibilityIncrementValue(0.1f);
    const auto volume = static_cast<float>(numberSetting(defaults, settings::kCountInVolume));
    slider->setValue(volume);
    slider->setAccessibilityValue(volumeText(volume));
    slider->setShowX(true);
    m_frame.attach(countInMeasuresLabel());
    m_frame.attach(countInMeasuresSelector());
    int bars = static_cast<int>(defaults.integerForKey(settings::kCountInBars.name()));
    // Whether the key exists is asked apart from its number, because 0 is a real choice here,
    // namely one bar. A number outside 0 to 3 is treated like an absent one, but the stored value
    // is left as it is.
    if (!defaults.objectForKey(settings::kCountInBars.name()).isValid() || bars < 0 || bars > 3) {
        bars = kDefaultCountInBars;
    }
    // The inverse of kCountInBarsForSegment: 3 goes to segment 0, 0 to 1, 1 to 2 and 2 to 3. A
    // change to that table has to be repeated here.
    countInMeasuresSelector()->setSelectedSegmentIndex(bars == 3 ? 0 : bars + 1);
    for (int which : {1, 2}) {
        m_frame.attach(clickButton(which));
        m_frame.attach(clickLabel(which));
    }
    m_frame.attach(countInButton());
    m_frame.controls().deselectAllButtonsAfterDelay(0);
}

QList<TrayFade> TrayCountInPage::fadeTargets() {
    QList<TrayFade> targets{
        {m_title.label()}, {slider()}, {countInMeasuresLabel()}, {countInMeasuresSelector()}};
    for (int which : {1, 2}) {
        targets.append({clickButton(which)});
        targets.append({clickLabel(which)});
    }
    targets.append({countInButton()});
    return targets;
}

RoundGlassButton* TrayCountInPage::countInButton() {
    return madeOnce(m_countInButton, [this] { return m_frame.makeCountInButton(); });
}

void TrayCountInPage::layOut(const TrayLayout& layout) {
    m_title.layOut(layout);
    placeCountInButton(layout, *countInButton());
    // From 30 with a width of 324 the middle is 192, the same axis on which the label and selector
    // below are centred.
    layout.place(*slider(), 30, 90, 324, 50);
    layout.centre(*countInMeasuresLabel(), 192, 180);
    layout.centre(*countInMeasuresSelector(), 192, 220);
    layout.centre(*clickButton(1), 150, 300);
    // A top of 285 and a height of 30 put the middle at 300, level with the button beside it. The
    // second row does the same with 350 and 365.
    layout.place(*clickLabel(1), 185, 285, 230, 30);
    layout.centre(*clickButton(2), 150, 365);
    layout.place(*clickLabel(2), 185, 350, 200, 30);
}

GlassSlider* TrayCountInPage::slider() {
    return madeOnce(m_slider, [this] {
        GlassSlider* slider = m_frame.makeSlider();
        // Connected inside the maker, which runs once for a slider. Out in the method body, each
        // call of slider() would add another connection and sliderMoved would run several times
        // for one move.
        connect(slider, &GlassSlider::valueChangedByUser, this, &TrayCountInPage::sliderMoved);
        return slider;
    });
}

void TrayCountInPage::trayClosed() {
    // Made anew at the next opening, from the stored choice then.
    delete m_countInMeasuresSelector.data();
    // The other controls stay and are used again: build attaches them anew and sets the slider and
    // the click labels from the store.
    m_countInMeasuresSelector = nullptr;
}

void TrayCountInPage::sliderMoved(float position) {
    m_frame.services().defaults.setDouble(settings::kCountInVolume.name(), position);
    slider()->setAccessibilityValue(volumeText(position));
}

void TrayCountInPage::countInMeasuresSelected(int segment) {
    // The table has four entries, so -1 or 4 would read outside it. Such a segment leaves the
    // stored choice alone.
    if (segment < 0 || segment > 3) {
        return;
    }
    foundation::Defaults& defaults = m_frame.services().defaults;
    defaults.setInteger(settings::kCountInBars.name(), kCountInBarsForSegment[segment]);
    (void)defaults.synchronize();
}

void TrayCountInPage::clickButtonPressed(int which) {
    const QList<int> ids = model::clickSounds();
    const int current = storedClick(which);
    // The step adds 1, so it counts on ids without gaps; a number missing from the list would be
    // turned into the default at the next read. From the last id it goes round to the first.
    const int next = current < ids.back() ? current + 1 : ids.front();
    m_clickPreview->play(next);
    foundation::Defaults& defaults = m_frame.services().defaults;
    defaults.setInteger(storedClickKey(which), next);
    // Called for its effect, not its result: it reads the id from the store and shows its name, so
    // it has to come after the new id is written.
    clickLabel(which);
    (void)defaults.synchronize();
}

void TrayCountInPage::clickSettingsButtonPressed() {
    // Taken before configureAs switches the page, since this value decides the direction and
    // becomes the page to return to.
    const TrayPage shown = m_frame.currentConfiguration();
    if (shown == TrayPage::CountInAndClick) {
        // On the way back the remembered page is shown first and its button is then marked as
        // active. Before a page has been remembered this is the tempo page.
        m_frame.configureAs(m_previousConfiguration, false);
        m_frame.controls().setButtonActiveForConfiguration(m_previousConfiguration);
        return;
    }
    m_previousConfiguration = shown;
    m_frame.configureAs(TrayPage::CountInAndClick, false);
}

}  // namespace ui::player
