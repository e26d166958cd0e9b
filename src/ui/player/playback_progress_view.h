#pragma once

#include <QWidget>

namespace ui::player {

// The control bar's thin progress line: a hairline track with the played part drawn
// over it in the accent colour with a glow. Inset 40 points at both ends (room for the
// time labels) once anything has played; across the full width at 0.
class PlaybackProgressView : public QWidget {
    Q_OBJECT

public:
    explicit PlaybackProgressView(QWidget* parent = nullptr);

    float progress() const { return m_progress; }
    // 0 to 1; redraws.
    void setProgress(float progress);

protected:
    void paintEvent(QPaintEvent* event) override;

private:
    float m_progress = 0;
};

}  // namespace ui::player
