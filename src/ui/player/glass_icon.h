#pragma once

#include <QLabel>

namespace ui::player {

// The tray page's big icon (the metronome, the repeats sign): its pixmap centred, drawn
// at the tray's scale, so a tray shrunk to a low window shows the whole icon shrunk.
class GlassIcon : public QLabel {
    Q_OBJECT

public:
    explicit GlassIcon(QWidget* parent = nullptr);

    double scale() const { return m_scale; }
    void setScale(double scale);

protected:
    void paintEvent(QPaintEvent* event) override;

private:
    double m_scale = 1;
};

}  // namespace ui::player
