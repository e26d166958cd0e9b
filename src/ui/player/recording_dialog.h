#pragma once

#include <QDialog>

namespace foundation {
class Defaults;
}
namespace player {
class Player;
}
namespace ui::platform {
class Scheduler;
}

namespace ui::player {

// The small dialog over the song screen that records the microphone with the band:
// a level meter, the recording volume, Start and Cancel. Every way of closing it
// releases the microphone.
class RecordingDialog : public QDialog {
    Q_OBJECT

public:
    RecordingDialog(::player::Player& player, foundation::Defaults& defaults,
                    platform::Scheduler& scheduler, QWidget* parent = nullptr);
    ~RecordingDialog() override;

Q_SIGNALS:
    // The finished take, for the song screen's share path.
    void recordingFinished(const QString& path);

private:
    ::player::Player& m_player;
    foundation::Defaults& m_defaults;
    platform::Scheduler& m_scheduler;
};

}  // namespace ui::player
