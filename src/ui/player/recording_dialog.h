#pragma once

#include <QDialog>
#include <QString>

#include <functional>

class QLabel;
class QProgressBar;
class QPushButton;
class QSlider;

namespace audio {
class RecordingMix;
}
namespace player {
class Player;
}
namespace foundation {
class Defaults;
}
namespace ui::platform {
class Scheduler;
}

namespace ui::player {

// The small dialog over the song screen before a recording: a message, the live level
// of the microphone, the recording volume ("RECORDING_VOLUME"), Start and Cancel. The
// microphone is on while it shows; Start measures the recording latency and leaves the
// microphone on for the take; every other way out (Cancel, Escape, closing the window)
// releases it. It reports once, when it has closed.
class RecordingDialog : public QDialog {
    Q_OBJECT

public:
    static constexpr double kMeterSeconds = 0.1;

    // The player's audio layer records; its temporary folder takes the calibration.
    RecordingDialog(::player::Player& player, foundation::Defaults& defaults,
                    platform::Scheduler& scheduler, QWidget* parent = nullptr);
    RecordingDialog(audio::RecordingMix& recording, foundation::Defaults& defaults,
                    platform::Scheduler& scheduler, QString temporaryFolder,
                    QWidget* parent = nullptr);
    ~RecordingDialog() override;

    // What the calibration does instead of recording two seconds (tests); unset: the
    // audio layer's own two-second wait.
    void setCalibrationWait(std::function<void()> wait) { m_calibrationWait = std::move(wait); }

    QProgressBar* levelMeter() const { return m_meter; }
    QSlider* volumeSlider() const { return m_slider; }
    QPushButton* startButton() const { return m_start; }
    QPushButton* cancelButton() const { return m_cancel; }

public Q_SLOTS:
    void startRecording();
    void cancelAction();
    // Escape and the window's close button come here: a cancel.
    void reject() override;

Q_SIGNALS:
    // The dialog has closed: record (Start, also as accepted()) or not (every other
    // way, also as rejected()). The volume is stored by then.
    void closed(bool record);

protected:
    void showEvent(QShowEvent* event) override;
    void closeEvent(QCloseEvent* event) override;

private:
    void sliderChanged();
    void levelUpdate();
    void startUpdatingInputLevel();
    void stopUpdatingInputLevel();
    void closeAndRecord(bool record);
    float sliderValue() const;

    audio::RecordingMix& m_recording;
    foundation::Defaults& m_defaults;
    platform::Scheduler& m_scheduler;
    QString m_temporaryFolder;
    std::function<void()> m_calibrationWait;
    QLabel* m_title = nullptr;
    QLabel* m_message = nullptr;
    QProgressBar* m_meter = nullptr;
    QSlider* m_slider = nullptr;
    QPushButton* m_start = nullptr;
    QPushButton* m_cancel = nullptr;
    quint64 m_meterTimer = 0;
    bool m_closed = false;
};

}  // namespace ui::player
