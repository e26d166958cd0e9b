#pragma once

#include <QAbstractButton>
#include <QFont>
#include <QImage>
#include <QPointF>

#include <optional>

namespace ui::player {

// A button of the control bar: an icon for each state (normal, pressed, selected,
// disabled) or a title that shrinks to fit and can glow. "Selected" is the button's
// checked state, set only by the bar (a click never toggles it by itself). It reports
// a release outside, a drag leaving and re-entering it, and, when it carries a fast
// setting, a press turning into a vertical drag.
class ControlBarButton : public QAbstractButton {
    Q_OBJECT

public:
    explicit ControlBarButton(QWidget* parent = nullptr);

    void setImages(const QImage& normal, const QImage& highlighted, const QImage& selected);
    void setDisabledImage(const QImage& image) {
        m_disabled = image;
        update();
    }
    // The opacity of the image shown, whichever state it stands for (the regeneration
    // pulse of the play button).
    void setImageOpacity(double opacity);
    double imageOpacity() const { return m_imageOpacity; }
    void setTitleFont(const std::optional<QFont>& font) {
        m_titleFont = font;
        update();
    }
    bool textGlow() const { return m_glow; }
    void setTextGlow(bool glow);
    // Also tells assistive tools, for which it is the button's checked state.
    void setSelected(bool selected);
    bool isSelected() const { return m_selectedState; }
    // A press followed by a drag of the pointer becomes a pan (the fast setting).
    void setPannable(bool pannable) { m_pannable = pannable; }
    bool isPanning() const { return m_panning; }

Q_SIGNALS:
    void releasedOutside();
    void dragEntered();
    void dragExited();
    void panBegan();
    // Downward distance of the pointer from where it went down, in points (negative
    // upward).
    void panChanged(double translationY);
    void panEnded();

protected:
    void paintEvent(QPaintEvent* event) override;
    void mousePressEvent(QMouseEvent* event) override;
    void mouseMoveEvent(QMouseEvent* event) override;
    void mouseReleaseEvent(QMouseEvent* event) override;

private:
    QImage m_normal;
    QImage m_highlighted;
    QImage m_selected;
    QImage m_disabled;
    double m_imageOpacity = 1;
    std::optional<QFont> m_titleFont;
    bool m_glow = false;
    bool m_selectedState = false;  // set only by the bar; a click never toggles it
    bool m_pannable = false;
    bool m_panning = false;
    bool m_pressed = false;
    bool m_clicked = false;
    QPointF m_pressPosition;
};

}  // namespace ui::player
