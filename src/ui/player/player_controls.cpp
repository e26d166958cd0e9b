/*
 * Builds and runs the player's control bar: setting buttons, stop, play, time labels and a
 * progress line, laid out for a width of 768 and stretched to the real one. Setting button events
 * pass through buttonPressed, buttonReleased, buttonCanceled and onFastSettingPan, which keep
 * selection and glow in step and hand the user's wish on as signals. The play state comes back
 * through setPlaying, setPaused and setStopped, which also start and end the blinking. Blinking,
 * the play icon's pulse and the delayed deselection each keep one timer id, 0 when none is
 * pending. The saved repeats text links chorusMarkNotification to setStopped.
 */
#include "ui/player/player_controls.h"

#include <QFontMetrics>
#include <QLabel>
#include <QPainter>

#include <algorithm>
#include <cmath>

#include "foundation/defaults.h"
#include "foundation/localization.h"
#include "foundation/settings_keys.h"
#include "player/player.h"
#include "ui/events/app_events.h"
#include "ui/kit/icon_images.h"
#include "ui/kit/style_kit.h"
#include "ui/kit/widget_colors.h"
#include "ui/platform/scheduler.h"
#include "ui/player/control_bar_button.h"
#include "ui/player/glass_accessibility.h"
#include "ui/player/playback_progress_view.h"
#include "ui/player/player_glass_tray.h"
#include "ui/player/player_host.h"
#include "ui/player/tray_text.h"

namespace ui::player {
namespace {

// A user-visible text by its localisation key.
using kit::IconImages;
using kit::StyleKit;

constexpr double kBlinkSeconds = 0.5;
// The regeneration pulse: 18 frames a second, the play icon from 1.0 down to 0.15.
constexpr int kPulseFrames = 18;
// Integer division gives 55 ms, so the 18 frames of one pulse take 990 ms, just under a second.
constexpr qint64 kPulseFrameMs = 1000 / kPulseFrames;
// The x positions of the buttons and plates in layoutForWidth are written for this width and
// scaled from it; their heights stay as written.
constexpr int kDesignWidth = 768;
constexpr int kBarHeight = 106;
const QString kLoopSign = QStringLiteral("\u21BA");

// A setting button's spoken name: the setting and its value; the setting alone while
// there is no value (a blank screen), not a name that trails off after its full stop.
QString spokenSetting(const QString& setting, const QString& value) {
    return value.isEmpty() ? setting : QStringLiteral("%1. %2").arg(setting, value);
}

// A plate behind a button: a rounded rectangle in the separator colour.
class IndicatorPlate final : public QWidget {
public:
    explicit IndicatorPlate(QWidget* parent) : QWidget(parent) {
        setAttribute(Qt::WA_TransparentForMouseEvents);
        // Qt shows a child together with its parent unless the child was hidden explicitly, so a
        // plate stays away until setVisible(true) asks for it.
        hide();
    }

protected:
    void paintEvent(QPaintEvent*) override {
        QPainter painter(this);
        painter.setRenderHint(QPainter::Antialiasing);
        painter.setPen(Qt::NoPen);
        painter.setBrush(kit::toQColor(StyleKit::tableViewCellSeparatorColor()));
        painter.drawRoundedRect(rect(), 3, 3);
    }
};

// A 0.5-point hairline along the top of its rectangle.
class Hairline final : public QWidget {
public:
    explicit Hairline(QWidget* parent) : QWidget(parent) {
        setAttribute(Qt::WA_TransparentForMouseEvents);
    }

protected:
    void paintEvent(QPaintEvent*) override {
        QPainter painter(this);
        painter.setRenderHint(QPainter::Antialiasing);
        // A pen 0.5 wide centred on y = 0.25 covers 0 to 0.5, so the widget's top edge cuts
        // nothing off.
        painter.setPen(QPen(kit::toQColor(StyleKit::backgroundDarkColor()), 0.5));
        painter.drawLine(QPointF(0, 0.25), QPointF(width(), 0.25));
    }
};

QLabel* makeTimeLabel(QWidget* parent, Qt::Alignment alignment) {
    auto* label = new QLabel(parent);
    label->setFont(StyleKit::playerControlsTimerTextFont());
    kit::setTextColor(*label, StyleKit::foregroundDarkColor());
    label->setAlignment(alignment | Qt::AlignVCenter);
    // Wide enough for the longest text, the remaining time's minus sign included.
    const int widest = QFontMetrics(label->font()).horizontalAdvance(QStringLiteral("-00:00"));
    label->resize(std::max(30, widest + 2), 12);
    // The labels overlap setting buttons in layoutForWidth and are stacked above them; without
    // this attribute they would take clicks meant for the buttons.
    label->setAttribute(Qt::WA_TransparentForMouseEvents);
    return label;
}

// Whole seconds are cut, not rounded: 83456 ms gives 1 minute and 83 % 60 = 23 seconds, "01:23".
// Minutes are not carried into hours, so 3600000 ms reads "60:00".
QString timeText(qulonglong ms, bool remaining) {
    const auto minutes = static_cast<int>(ms / 60000);
    const auto seconds = static_cast<int>((ms / 1000) % 60);
    return QString::asprintf(remaining ? "-%02d:%02d" : "%02d:%02d", minutes, seconds);
}

}  // namespace

PlayerControls::PlayerControls(PlayerHost& host, const PlayerServices& services, QWidget* parent)
    : QWidget(parent), m_host(host), m_services(services) {
    installGlassAccessibility();
    setAutoFillBackground(false);
    setAccessibleName(loc("__PLAYER_CONTROLS__"));
    // Later siblings are stacked above earlier ones, so the plates have to be created before the
    // buttons they lie behind.
    m_keyPlate = new IndicatorPlate(this);
    m_practicePlate = new IndicatorPlate(this);
    m_chordPlate = new IndicatorPlate(this);
    // The page's number is the index into m_settingButtons, and the rest of the class relies on it
    // with plain indices: 0 style, 1 tempo, 2 repeats, 3 transposition, 4 mixer, 5 practice, 6
    // chord diagrams. The two loops and the stop and play buttons between them create the buttons
    // row by row, from left to right, as layoutForWidth places them.
    for (const TrayPage page : {TrayPage::Style, TrayPage::Tempo, TrayPage::Repeats,
                                TrayPage::Transposition, TrayPage::Practice}) {
        m_settingButtons[static_cast<std::size_t>(page)] = makeSettingButton(page);
    }
    m_stop = new ControlBarButton(this);
    m_stop->setImages(IconImages::imageOfStopIcon(), IconImages::imageOfStopIconGlow(),
                      IconImages::imageOfStopIconGlow());
    m_stop->setAccessibleName(loc("__STOP__"));
    m_play = new ControlBarButton(this);
    m_play->setImages(IconImages::imageOfPlayIcon(), IconImages::imageOfPlayIconGlow(),
                      IconImages::imageOfPauseIcon());
    m_play->setAccessibleName(loc("__PLAY_PAUSE__"));
    for (const TrayPage page : {TrayPage::Mixer, TrayPage::ChordDiagrams}) {
        m_settingButtons[static_cast<std::size_t>(page)] = makeSettingButton(page);
    }
    auto* tempo = m_settingButtons[1];
    tempo->setImages(IconImages::imageOfMetronomeIconSmall(),
                     IconImages::imageOfMetronomeIconSmallGlow(),
                     IconImages::imageOfMetronomeIconSmallGlow());
    // Seen once chorusMarkNotification has disabled the button and emptied its text.
    m_settingButtons[2]->setDisabledImage(IconImages::imageOfLoopingIcon());
    auto* key = m_settingButtons[3];
    key->setImages(IconImages::imageOfTrebleClefIconSmall(),
                   IconImages::imageOfTrebleClefIconSmallGlow(),
                   IconImages::imageOfTrebleClefIconSmallGlow());
    key->setTitleFont(StyleKit::playerControlsMainTextFont());
    m_settingButtons[4]->setImages(IconImages::imageOfMixerIcon(),
                                   IconImages::imageOfMixerIconGlow(),
                                   IconImages::imageOfMixerIconGlow());
    m_settingButtons[4]->setAccessibleName(loc("__MIXER__"));
    m_settingButtons[5]->setImages(IconImages::imageOfPracticeIcon(),
                                   IconImages::imageOfPracticeIconGlow(),
                                   IconImages::imageOfPracticeIconGlow());
    m_settingButtons[5]->setAccessibleName(loc("__PRACTICE__"));
    m_settingButtons[6]->setAccessibleName(loc("__CHORD_DIAGRAMS__"));

    m_elapsed = makeTimeLabel(this, Qt::AlignLeft);
    m_remaining = makeTimeLabel(this, Qt::AlignRight);
    m_progress = new PlaybackProgressView(this);
    m_line1 = new Hairline(this);
    m_line2 = new Hairline(this);

    connect(m_play, &QAbstractButton::clicked, this, &PlayerControls::playButtonPressed);
    connect(m_stop, &QAbstractButton::clicked, this, &PlayerControls::stopRwdButtonPressed);
    events::AppEvents& events = m_services.events;
    connect(&events, &events::AppEvents::playbackPositionChanged, this,
            &PlayerControls::updatedTimeLabels);
    connect(&events, &events::AppEvents::chorusCounterChanged, this,
            [this](const QString& text, int) { chorusMarkNotification(text); });
    // A toggle asked for elsewhere takes the same path as a click, including the check for a shown
    // song.
    connect(&events, &events::AppEvents::playToggleRequested, this,
            &PlayerControls::playButtonPressed);
    resize(kDesignWidth, kBarHeight);
    // A hidden widget gets its resize event only when shown: lay out now as well.
    layoutForWidth(kDesignWidth);
    // Needed before the first show: the chord diagram button gets its images here and nowhere else
    // in the constructor.
    updatedUI();
}

// The pending callbacks work on this object's members and buttons, so none of them may outlive it.
PlayerControls::~PlayerControls() {
    m_services.scheduler.cancel(m_blinkTimer);
    m_services.scheduler.cancel(m_pulseTimer);
    m_services.scheduler.cancel(m_deselectTimer);
}

// Creates one setting button and wires it up. The page travels with the button as the "trayPage"
// property, which the handlers read back, so a button without it would pass for page 0. A press
// ends in either clicked (let go inside) or releasedOutside, while the three pan signals share one
// handler, told apart by phase: 0 began, 1 moved, 2 ended.
ControlBarButton* PlayerControls::makeSettingButton(TrayPage page) {
    auto* button = new ControlBarButton(this);
    button->setProperty("trayPage", static_cast<int>(page));
    button->setPannable(allowsFastSetting(page));
    connect(button, &QAbstractButton::pressed, this, [this, button] { buttonPressed(*button); });
    connect(button, &QAbstractButton::clicked, this, [this, button] { buttonReleased(*button); });
    connect(button, &ControlBarButton::releasedOutside, this,
            [this, button] { buttonCanceled(*button); });
    connect(button, &ControlBarButton::dragExited, this,
            [this, button] { setButtonTextGlow(*button, false); });
    connect(button, &ControlBarButton::dragEntered, this,
            [this, button] { setButtonTextGlow(*button, true); });
    connect(button, &ControlBarButton::panBegan, this,
            [this, button] { onFastSettingPan(*button, 0, 0); });
    connect(button, &ControlBarButton::panChanged, this,
            [this, button](double dy) { onFastSettingPan(*button, 1, dy); });
    connect(button, &ControlBarButton::panEnded, this,
            [this, button] { onFastSettingPan(*button, 2, 0); });
    return button;
}

// A page outside the array gives null; a negative number becomes a huge index in the cast and is
// caught by the same test.
QAbstractButton* PlayerControls::button(TrayPage page) const {
    const auto index = static_cast<std::size_t>(page);
    return index < m_settingButtons.size() ? m_settingButtons[index] : nullptr;
}

QAbstractButton* PlayerControls::playButton() const {
    return m_play;
}

QAbstractButton* PlayerControls::stopButton() const {
    return m_stop;
}

bool PlayerControls::songIsShown() const {
    return !m_host.songTitle().isEmpty();
}

PlayerGlassTray* PlayerControls::tray() const {
    return m_host.playerGlassTray();
}

void PlayerControls::setTempoButtonLabel(const QString& text) {
    m_settingButtons[1]->setText(text);
    m_settingButtons[1]->setAccessibleName(spokenSetting(loc("__TEMPO__"), text));
}

// The button shows "3x" for "3", while its spoken name uses the localised word instead of the x.
// An empty text stays empty rather than leaving a lone "x".
void PlayerControls::setChorusesButtonLabel(const QString& text) {
    m_settingButtons[2]->setText(text.isEmpty() ? text : text + QLatin1Char('x'));
    m_settingButtons[2]->setAccessibleName(
        text.isEmpty() ? loc("__TIMES__") : QStringLiteral("%1 %2").arg(text, loc("__TIMES__")));
}

void PlayerControls::setStylesButtonLabel(const QString& text) {
    m_settingButtons[0]->setText(text);
    m_settingButtons[0]->setAccessibleName(spokenSetting(loc("__STYLE__"), text));
}

void PlayerControls::setTranspositionButtonLabel(const QString& text) {
    m_keyPlate->setVisible(text.startsWith(QStringLiteral("\u2022")));
    QString key = text;
    key.remove(QStringLiteral("\u2022"));
    m_settingButtons[3]->setText(key);
    m_settingButtons[3]->setAccessibleName(spokenSetting(
        loc("KEY_SIGNATURE"), key.isEmpty() ? key : voiceOverStringForKeySignature(key)));
}

// Turns a written key into words for assistive tools. A trailing minus means minor, anything else
// major, and "123" is number notation. "C" gives "C. " and the major word; "Bb-" first becomes
// "Bb. " and the minor word, then is split again so that the accidental is spoken as a word.
QString PlayerControls::voiceOverStringForKeySignature(const QString& key) {
    if (key == QLatin1String("123")) {
        return loc("__NUMBER_NOTATION__");
    }
    QString name = key;
    QString mode = loc("__MAJOR__");
    if (name.endsWith(QLatin1Char('-'))) {
        name.remove(QLatin1Char('-'));
        mode = loc("__MINOR__");
    }
    const QString spoken = QStringLiteral("%1. %2").arg(name, mode);
    // The second character decides: in "Bb. minor" it is the flat sign, in "C. major" the full
    // stop. The size test guards the index.
    if (spoken.size() > 1 && (spoken[1] == QLatin1Char('b') || spoken[1] == QLatin1Char('#'))) {
        const QString sign = loc(spoken[1] == QLatin1Char('b') ? "FLAT" : "SHARP");
        // "Bb. minor": the letter, the sign, then the mode after the name's blank.
        return QStringLiteral("%1. %2 %3").arg(spoken.left(1), sign, spoken.mid(3).trimmed());
    }
    return spoken;
}

void PlayerControls::setPlaying() {
    m_play->setSelected(true);
    // The play button's name stays "Play" (its icon shows pause); what it plays is said.
    m_play->setAccessibleDescription(loc("__PLAYER_PLAYING__"));
    // Filled once and kept until pause or stop empties it, so repeated calls while playing do not
    // build a second one.
    if (!m_alertsHeld) {
        m_alertsHeld.emplace();
    }
    stopBlinking();
    // Blinking may have been stopped in its hidden half, so everything that blinks is shown again
    // explicitly.
    m_elapsed->show();
    m_remaining->show();
    m_settingButtons[2]->show();
}

// The time labels are hidden at once and come back at the first blink, half a second later. The
// repeats button is left as it is, so when it takes part in the blinking it starts out visible and
// alternates with the times.
void PlayerControls::setPaused() {
    m_elapsed->hide();
    m_remaining->hide();
    startBlinking();
    m_play->setSelected(false);
    m_play->setAccessibleDescription(loc("__PLAYER_PAUSED__"));
    m_alertsHeld.reset();
}

// Brings the bar back to rest: no pulse, no blinking, empty times and a progress of 0, which draws
// the track across the full width. If the loop sign had replaced the repeats text, the saved text
// returns and the button is enabled again; without a saved text the button is only shown.
void PlayerControls::setStopped() {
    setNeedsRegeneration(false);
    stopBlinking();
    m_play->setSelected(false);
    m_play->setAccessibleDescription(QString());
    m_alertsHeld.reset();
    m_elapsed->clear();
    m_remaining->clear();
    m_progress->setProgress(0);
    ControlBarButton* repeats = m_settingButtons[2];
    repeats->show();
    if (m_tempRepeatsString) {
        repeats->setText(*m_tempRepeatsString);
        repeats->setEnabled(true);
        m_tempRepeatsString.reset();
    }
}

// Each run schedules the next, so the blinking goes on until stopBlinking. Cancelling first keeps
// a single chain alive when setPaused is called twice.
void PlayerControls::startBlinking() {
    stopBlinking();
    m_blinkTimer = m_services.scheduler.after(kBlinkSeconds, this, [this] {
        // This timer has fired, so its id is dropped before the next one is stored.
        m_blinkTimer = 0;
        blinkLabels();
        startBlinking();
    });
}

void PlayerControls::stopBlinking() {
    m_services.scheduler.cancel(m_blinkTimer);
    m_blinkTimer = 0;
}

void PlayerControls::blinkLabels() {
    // isHidden reads the label's own flag. isVisible would also be false while the bar itself is
    // not on screen, and the toggling would stick.
    m_elapsed->setVisible(m_elapsed->isHidden());
    m_remaining->setVisible(m_remaining->isHidden());
    ControlBarButton* repeats = m_settingButtons[2];
    // Only the disabled button blinks, which is the state chorusMarkNotification leaves it in; an
    // enabled one stays visible and can be pressed.
    if (!repeats->isEnabled()) {
        repeats->setVisible(repeats->isHidden());
    }
}

void PlayerControls::setNeedsRegeneration(bool needs) {
    // Repeating the current state must not restart the pulse from its first frame.
    if (needs == m_needsRegeneration) {
        return;
    }
    m_needsRegeneration = needs;
    m_services.scheduler.cancel(m_pulseTimer);
    m_pulseTimer = 0;
    if (needs) {
        pulseFrame(0);
    } else {
        // The pulse can be cut off at any frame, so full opacity is restored here.
        m_play->setImageOpacity(1);
    }
}

// Draws one frame and schedules the next. Frame 0 has opacity 1.0, frame 10 has 0.5 and frame 17
// has 1 - 0.85 = 0.15; after that the number wraps to 0 and the icon jumps back to full. Only
// cancelling m_pulseTimer ends the chain.
void PlayerControls::pulseFrame(int frame) {
    m_play->setImageOpacity(1.0 - 0.05 * frame);
    m_pulseTimer = m_services.scheduler.afterMs(
        kPulseFrameMs, this, [this, frame] { pulseFrame((frame + 1) % kPulseFrames); });
}

void PlayerControls::playButtonPressed() {
    if (!songIsShown()) {
        Q_EMIT playPressedWithoutSong();
        return;
    }
    // The player shows what the press did (playing, paused or stopped).
    Q_EMIT playPressed();
}

// Does nothing without a song. The play button is reset before stopPressed goes out, and the tray
// is looked up only afterwards, so the request to hide it reflects its state once directly
// connected slots have run.
void PlayerControls::stopRwdButtonPressed() {
    if (!songIsShown()) {
        return;
    }
    setNeedsRegeneration(false);
    m_play->setSelected(false);
    m_play->setAccessibleDescription(QString());
    Q_EMIT stopPressed();
    if (PlayerGlassTray* shown = tray(); shown != nullptr && shown->trayIsVisible()) {
        Q_EMIT hideControlsRequested();
    }
}

// Only the pages up to Transposition glow, the buttons that carry a setting's text; for the others
// the call does nothing, so callers need not check the page.
void PlayerControls::setButtonTextGlow(ControlBarButton& button, bool glow) {
    const int tag = button.property("trayPage").toInt();
    if (tag <= static_cast<int>(TrayPage::Transposition)) {
        button.setTextGlow(glow);
    }
}

// Clears selection and glow on the setting buttons. The excepted page keeps both as they are, and
// no exception clears them all. There is no null check, so every slot must hold a button before
// this is called.
void PlayerControls::deselectAllButtonsBut(std::optional<TrayPage> except) {
    for (ControlBarButton* button : m_settingButtons) {
        if (except && button->property("trayPage").toInt() == static_cast<int>(*except)) {
            continue;
        }
        button->setSelected(false);
        setButtonTextGlow(*button, false);
    }
}

// A new call replaces a pending one, so the delay counts from the latest call.
void PlayerControls::deselectAllButtonsAfterDelay(double seconds) {
    m_services.scheduler.cancel(m_deselectTimer);
    m_deselectTimer = m_services.scheduler.after(seconds, this, [this] {
        m_deselectTimer = 0;
        deselectAllButtonsBut(std::nullopt);
    });
}

// Marks the button that belongs to a page. Tempo and repeats also get the text glow, the mixer
// just the selected look; other pages leave the bar unchanged.
void PlayerControls::setButtonActiveForConfiguration(TrayPage page) {
    if (page == TrayPage::Tempo || page == TrayPage::Repeats) {
        m_settingButtons[static_cast<std::size_t>(page)]->setSelected(true);
        setButtonTextGlow(*m_settingButtons[static_cast<std::size_t>(page)], true);
    } else if (page == TrayPage::Mixer) {
        m_settingButtons[4]->setSelected(true);
    }
}

// Reacts while the finger is still down: the other buttons are cleared and this one glows, but its
// selection waits for buttonReleased. Pages that allow fast setting also announce the touch, so a
// drag can follow.
void PlayerControls::buttonPressed(ControlBarButton& button) {
    if (!songIsShown()) {
        return;
    }
    const auto page = static_cast<TrayPage>(button.property("trayPage").toInt());
    deselectAllButtonsBut(page);
    setButtonTextGlow(button, true);
    // The tray already shows this page, so the touch is not announced again.
    if (PlayerGlassTray* shown = tray();
        shown != nullptr && shown->trayIsVisible() && shown->currentConfiguration() == page) {
        return;
    }
    if (allowsFastSetting(page)) {
        Q_EMIT settingTouchedDown(page);
    }
}

// Completes a tap. The selection flips, so a second tap on a selected button turns it off, and the
// glow follows the new state. The signals go out last, so that what their receivers do to the
// buttons is not overwritten here.
void PlayerControls::buttonReleased(ControlBarButton& button) {
    if (!songIsShown()) {
        return;
    }
    const auto page = static_cast<TrayPage>(button.property("trayPage").toInt());
    button.setSelected(!button.isSelected());
    deselectAllButtonsBut(page);
    setButtonTextGlow(button, button.isSelected());
    if (allowsFastSetting(page)) {
        const PlayerGlassTray* shown = tray();
        // The flag is false while the tray is in fast setting and true otherwise, also when there
        // is no tray.
        Q_EMIT settingTouchedUp(page, !(shown != nullptr && shown->fastSetting()));
    } else {
        Q_EMIT settingTapped(page);
    }
}

// The pointer was let go outside: the glow goes, the selection stays as it was, and no signal is
// sent.
void PlayerControls::buttonCanceled(ControlBarButton& button) {
    const auto page = static_cast<TrayPage>(button.property("trayPage").toInt());
    deselectAllButtonsBut(page);
    setButtonTextGlow(button, false);
}

// Handles a vertical drag that starts on a setting button. It acts only while the tray is on this
// button's page, so a drag cannot change a setting that belongs to another page.
void PlayerControls::onFastSettingPan(ControlBarButton& button, int phase, double translationY) {
    PlayerGlassTray* shown = tray();
    const auto page = static_cast<TrayPage>(button.property("trayPage").toInt());
    if (shown == nullptr || shown->currentConfiguration() != page) {
        return;
    }
    switch (phase) {
        case 0:
            button.setSelected(true);
            setButtonTextGlow(button, true);
            break;
        case 1:
            if (shown->fastSetting()) {
                // Upward movement has a negative y, hence the sign: a drag up by half of
                // kFastSettingDragDistance gives 0.5. Going further stays at 1, and dragging below
                // the start stays at 0.
                const double value = std::clamp(-translationY / kFastSettingDragDistance, 0.0, 1.0);
                shown->sliderValueChanged(static_cast<float>(value));
                shown->hideSlideHelpMessage();
            }
            break;
        default:
            // The end of a drag always passes true, whatever the tray's mode, and then leaves no
            // setting button selected.
            Q_EMIT settingTouchedUp(page, true);
            button.setSelected(false);
            deselectAllButtonsBut(page);
            setButtonTextGlow(button, false);
            break;
    }
}

void PlayerControls::updatedTimeLabels(qulonglong elapsedMs, qulonglong totalMs) {
    m_elapsed->setText(timeText(elapsedMs, false));
    // The values are unsigned, so a position past the end would wrap to a huge number without the
    // comparison; it shows "-00:00" instead. Both texts cut to whole seconds: at 1500 of 60000 ms
    // they read "00:01" and "-00:58".
    m_remaining->setText(timeText(totalMs >= elapsedMs ? totalMs - elapsedMs : 0, true));
    float progress = totalMs > 0 ? static_cast<float>(elapsedMs) / static_cast<float>(totalMs) : 0;
    if (progress == 0) {
        progress = 0.01f;
    }
    m_progress->setProgress(progress);
}

// Reacts to the loop sign and ignores other counter texts. The sign can arrive repeatedly, so the
// text is saved just the first time; a second save would store the emptied text and setStopped
// would restore nothing.
void PlayerControls::chorusMarkNotification(const QString& text) {
    if (text != kLoopSign) {
        return;
    }
    ControlBarButton* repeats = m_settingButtons[2];
    if (!m_tempRepeatsString) {
        m_tempRepeatsString = repeats->text();
    }
    repeats->setText(QString());
    repeats->setEnabled(false);
}

QSize PlayerControls::sizeHint() const {
    return {kDesignWidth, kBarHeight};
}

// Refreshes what depends on stored settings and on the chord strip: the practice plate, the chord
// plate and the chord button's icon. A strip that is showing is also remembered as the last used
// one. With no strip, the remembered name picks the icon, so the button keeps showing the
// instrument used before.
void PlayerControls::updatedUI() {
    foundation::Defaults& defaults = m_services.defaults;
    const bool practice =
        defaults.integerForKey(foundation::settings::kPrefsPlayerPracticeSpeed.name()) > 0 ||
        defaults.integerForKey(foundation::settings::kPrefsPlayerPracticeKeys.name()) > 0;
    m_practicePlate->setVisible(practice);

    using IconMaker = QImage (*)(bool, bool);
    // The guitar neck is the starting choice and remains for "guitar", for an empty setting and
    // for an unknown name.
    IconMaker icon = &IconImages::imageOfGuitarNeckIcon;
    std::optional<QString> used;
    switch (m_host.chordStrip()) {
        case ChordStrip::Guitar:
            used = QStringLiteral("guitar");
            break;
        case ChordStrip::Piano:
            icon = &IconImages::imageOfPianoIcon;
            used = QStringLiteral("piano");
            break;
        case ChordStrip::Ukulele:
            icon = &IconImages::imageOfUkuleleNeckIcon;
            used = QStringLiteral("ukulele");
            break;
        case ChordStrip::ChordScales:
            icon = &IconImages::imageOfScalesIcon;
            used = QStringLiteral("scales");
            break;
        case ChordStrip::None:
            break;
    }
    if (used) {
        defaults.setString(foundation::settings::kLastUsedChordDiagram.name(), *used);
    } else {
        const QString last =
            defaults.stringForKey(foundation::settings::kLastUsedChordDiagram.name());
        if (last == QLatin1String("piano")) {
            icon = &IconImages::imageOfPianoIcon;
        } else if (last == QLatin1String("scales")) {
            icon = &IconImages::imageOfScalesIcon;
        } else if (last == QLatin1String("ukulele")) {
            icon = &IconImages::imageOfUkuleleNeckIcon;
        }
    }
    // The plate marks a strip that is showing now, not a remembered one.
    m_chordPlate->setVisible(used.has_value());
    m_settingButtons[6]->setImages(icon(true, false), icon(true, true), icon(true, true));
    (void)defaults.synchronize();
}

void PlayerControls::resizeEvent(QResizeEvent*) {
    layoutForWidth(width());
}

void PlayerControls::layoutForWidth(int width) {
    // The tablet rows, stretched across the bar's width.
    const double s = static_cast<double>(width) / kDesignWidth;
    // Only x and width are scaled. At a width of 1024 the factor is 1.333, so the tempo button
    // moves from 385 to 513 and widens from 127 to 169, while its y and height stay the same.
    const auto place = [s](QWidget* widget, double x, double y, double w, double h) {
        widget->setGeometry(static_cast<int>(std::lround(x * s)), static_cast<int>(y),
                            static_cast<int>(std::lround(w * s)), static_cast<int>(h));
    };
    place(m_settingButtons[0], 0, 0, 384, 44);
    place(m_settingButtons[1], 385, 0, 127, 44);
    place(m_settingButtons[2], 513, 0, 127, 44);
    place(m_settingButtons[3], 641, 0, 127, 44);
    place(m_settingButtons[5], 0, 42, 80, 68);
    place(m_stop, 210, 42, 80, 68);
    place(m_play, 334, 42, 100, 68);
    place(m_settingButtons[4], 474, 42, 80, 68);
    place(m_settingButtons[6], 688, 42, 80, 68);
    // Plates keep their size and only their centre moves, so they stay square or oblong as drawn.
    // At 1024 the practice plate's centre goes from 40 to 53.3 and its left edge to 33, still in
    // the middle of its stretched button.
    const auto plate = [s](QWidget* widget, double centreX, double y, double w, double h) {
        widget->setGeometry(static_cast<int>(std::lround(centreX * s - w / 2)), static_cast<int>(y),
                            static_cast<int>(w), static_cast<int>(h));
    };
    plate(m_keyPlate, 682 + 25, 6, 50, 32);
    plate(m_practicePlate, 20 + 20, 56, 40, 40);
    plate(m_chordPlate, 708 + 20, 56, 40, 40);
    m_progress->setGeometry(0, 38, width, 12);
    // The labels are centred 20 points from either edge, unscaled, to match the fixed 40-point
    // insets of the progress track.
    m_elapsed->move(20 - m_elapsed->width() / 2, 43 - m_elapsed->height() / 2);
    m_remaining->move(width - 20 - m_remaining->width() / 2, 43 - m_remaining->height() / 2);
    m_line1->setGeometry(0, 0, width, 1);
    m_line2->setGeometry(0, kBarHeight + 10, width, 1);
}

void PlayerControls::paintEvent(QPaintEvent*) {
    QPainter painter(this);
    QLinearGradient gradient(0, 0, 0, height());
    gradient.setColorAt(0, kit::toQColor(StyleKit::playerControlsGradientTopColor()));
    gradient.setColorAt(1, kit::toQColor(StyleKit::playerControlsGradientBottomColor()));
    // The plain colour goes down first, so it shows through wherever the gradient's colours are
    // translucent.
    painter.fillRect(rect(), kit::toQColor(StyleKit::backgroundColor()));
    painter.fillRect(rect(), gradient);
}

}  // namespace ui::player
