/*
 * Asks for the recording volume while showing the live microphone level, then either starts a take
 * or backs out. Showing the dialog turns the recorder on and starts a repeating meter timer. Start
 * runs the latency calibration and leaves the recorder on, while the ways out through
 * cancelAction() release it first. Both paths end in closeAndRecord(), which stores the volume and
 * reports the result. The m_closed flag is set there and guards the entry points, so the result is
 * reported once.
 */
#include "ui/player/recording_dialog.h"

#include <QCloseEvent>
#include <QHBoxLayout>
#include <QLabel>
#include <QProgressBar>
#include <QPushButton>
#include <QSlider>
#include <QVBoxLayout>

#include <cmath>

#include "audio/audio_kit.h"
#include "audio/recording_mix.h"
#include "foundation/defaults.h"
#include "foundation/settings_keys.h"
#include "player/player.h"
#include "ui/kit/style_kit.h"
#include "ui/kit/widget_colors.h"
#include "ui/platform/keyboard_return.h"
#include "ui/platform/scheduler.h"
#include "ui/player/tray_text.h"

namespace ui::player {

using kit::StyleKit;
namespace settings = foundation::settings;

namespace {

constexpr int kSliderSteps = 1000;

}  // namespace

// Takes the mix and the folder from the player and leaves the rest to the other constructor, which
// needs no player.
RecordingDialog::RecordingDialog(::player::Player& player, foundation::Defaults& defaults,
                                 platform::Scheduler& scheduler, QWidget* parent)
    : RecordingDialog(player.audioKit().recording(), defaults, scheduler, player.temporaryFolder(),
                      parent) {}

RecordingDialog::RecordingDialog(audio::RecordingMix& recording, foundation::Defaults& defaults,
                                 platform::Scheduler& scheduler, QString temporaryFolder,
                                 QWidget* parent)
    : QDialog(parent),
      m_recording(recording),
      m_defaults(defaults),
      m_scheduler(scheduler),
      m_temporaryFolder(std::move(temporaryFolder)) {
    setWindowTitle(loc("__RECORD__"));
    setAccessibleName(loc("__RECORD__"));
    setModal(true);
    platform::returnKeyboardOnClose(*this);
    QPalette palette = this->palette();
    palette.setColor(QPalette::Window, kit::toQColor(StyleKit::backgroundDarkColor()));
    palette.setColor(QPalette::WindowText, kit::toQColor(StyleKit::foregroundColor()));
    palette.setColor(QPalette::Highlight, kit::toQColor(StyleKit::mainTintColor()));
    setPalette(palette);
    setAutoFillBackground(true);

    // The title stands in the dialog too: a desktop without window decorations shows
    // no window title.
    m_title = new QLabel(loc("__RECORD__"), this);
    QFont titleFont = m_title->font();
    titleFont.setPixelSize(18);
    titleFont.setBold(true);
    m_title->setFont(titleFont);
    m_title->setAlignment(Qt::AlignHCenter);
    kit::setTextColor(*m_title, StyleKit::foregroundColor());

    m_message = new QLabel(loc("__RECORDING_DIALOG_MESSAGE__"), this);
    m_message->setWordWrap(true);
    QFont font = m_message->font();
    font.setPixelSize(16);
    m_message->setFont(font);
    kit::setTextColor(*m_message, StyleKit::foregroundColor());

    m_meter = new QProgressBar(this);
    m_meter->setRange(0, kSliderSteps);
    m_meter->setTextVisible(false);
    m_meter->setValue(0);
    m_meter->setAccessibleName(loc("__RECORDING_LEVEL__"));

    m_slider = new QSlider(Qt::Horizontal, this);
    m_slider->setRange(0, kSliderSteps);
    m_slider->setAccessibleName(loc("__RECORDING_VOLUME__"));
    connect(m_slider, &QSlider::valueChanged, this, &RecordingDialog::sliderChanged);

    m_start = new QPushButton(loc("__STRT_RECORDING__"), this);
    m_start->setDefault(true);
    m_cancel = new QPushButton(loc("__CANCEL__"), this);
    connect(m_start, &QPushButton::clicked, this, &RecordingDialog::startRecording);
    connect(m_cancel, &QPushButton::clicked, this, &RecordingDialog::cancelAction);

    auto* buttons = new QHBoxLayout;
    buttons->addStretch();
    buttons->addWidget(m_cancel);
    buttons->addWidget(m_start);
    auto* column = new QVBoxLayout(this);
    column->addWidget(m_title);
    column->addSpacing(6);
    column->addWidget(m_message);
    column->addSpacing(12);
    column->addWidget(m_meter);
    column->addWidget(m_slider);
    column->addSpacing(12);
    column->addLayout(buttons);
    resize(420, 260);

    // With no volume stored yet, full volume is written first, so the slider below starts at its
    // right end.
    if (!m_defaults.hasStoredValue(settings::kRecordingVolume.name())) {
        m_defaults.setDouble(settings::kRecordingVolume.name(), 1.0);
        (void)m_defaults.synchronize();
    }
    // Without the blocker, setValue() would call sliderChanged() and set the volume on the
    // recorder before showEvent() has initialised it.
    const QSignalBlocker quiet(m_slider);
    m_slider->setValue(static_cast<int>(
        std::lround(m_defaults.doubleForKey(settings::kRecordingVolume.name()) * kSliderSteps)));
}

// The meter timer is cancelled in either case. m_closed is true after Start as well, and then the
// recorder is left running for the take.
RecordingDialog::~RecordingDialog() {
    stopUpdatingInputLevel();
    if (!m_closed) {
        // Destroyed while showing: the microphone must not stay on behind it.
        m_recording.deInitAudioRecorder();
    }
}

float RecordingDialog::sliderValue() const {
    return static_cast<float>(m_slider->value()) / kSliderSteps;
}

// A dialog can be shown more than once, so a microphone that is already on is not initialised
// again, and a closed dialog does not turn it back on.
void RecordingDialog::showEvent(QShowEvent* event) {
    QDialog::showEvent(event);
    if (m_closed || m_recording.isMicrophoneOn()) {
        return;
    }
    m_recording.initAudioRecorder();
    // Hands the recorder the slider's starting value, whose change signal was blocked in the
    // constructor.
    sliderChanged();
    startUpdatingInputLevel();
}

void RecordingDialog::sliderChanged() {
    m_recording.setRecordingVolume(sliderValue());
}

// Each timer fires once, and its callback schedules the next, so the meter is refreshed every
// kMeterSeconds until stopUpdatingInputLevel() breaks the chain. Cancelling first keeps a second
// call from running two chains side by side.
void RecordingDialog::startUpdatingInputLevel() {
    stopUpdatingInputLevel();
    m_meterTimer = m_scheduler.after(kMeterSeconds, this, [this] {
        // The timer that has just fired is spent, so its id is dropped before the next one is
        // scheduled.
        m_meterTimer = 0;
        levelUpdate();
        startUpdatingInputLevel();
    });
}

void RecordingDialog::stopUpdatingInputLevel() {
    m_scheduler.cancel(m_meterTimer);
    m_meterTimer = 0;
}

// The level is clamped before scaling: 0.25 shows as 250, and 1.3 as 1000, the end of the bar.
void RecordingDialog::levelUpdate() {
    m_meter->setValue(static_cast<int>(
        std::lround(std::clamp(m_recording.recordRms(), 0.0f, 1.0f) * kSliderSteps)));
}

// The calibration is started before the dialog closes, so it comes before closed(true) tells
// listeners to go on. A second click finds m_closed set and does nothing.
void RecordingDialog::startRecording() {
    if (m_closed) {
        return;
    }
    m_recording.startLatencyCalibration(m_temporaryFolder, m_calibrationWait);
    closeAndRecord(true);
}

// Releases the microphone before anyone hears of the cancel, so a listener to closed(false) finds
// it already given up.
void RecordingDialog::cancelAction() {
    if (m_closed) {
        return;
    }
    m_recording.deInitAudioRecorder();
    closeAndRecord(false);
}

// QDialog's own reject() would close the dialog without releasing the microphone or storing the
// volume.
void RecordingDialog::reject() {
    cancelAction();
}

void RecordingDialog::closeEvent(QCloseEvent* event) {
    cancelAction();
    event->accept();
}

// m_closed is set first, so a cancel that arrives while the dialog is closing returns early. The
// volume is stored before done(), because accepted() and rejected() are emitted from there and
// their listeners may read it.
void RecordingDialog::closeAndRecord(bool record) {
    m_closed = true;
    stopUpdatingInputLevel();
    m_defaults.setDouble(settings::kRecordingVolume.name(), sliderValue());
    (void)m_defaults.synchronize();
    // The base class is called directly, as going through reject() would lead back to
    // cancelAction().
    QDialog::done(record ? QDialog::Accepted : QDialog::Rejected);
    Q_EMIT closed(record);
}

}  // namespace ui::player
