#pragma once

#include <QString>
#include <QWidget>

namespace ui::player {

// The tray's value strip: a capsule track filled from the left to the value (0 to 1),
// with an optional caption over it. A press or drag sets the value from the pointer's
// x; the wheel and the arrow keys step it as the accessibility increment and decrement
// do. It holds no setting: the tray reads and writes the value.
class GlassSlider : public QWidget {
    Q_OBJECT

public:
    explicit GlassSlider(QWidget* parent = nullptr);

    float value() const { return m_value; }
    // Stores and redraws; never reports a change.
    void setValue(float value);
    const QString& text() const { return m_text; }
    void setText(const QString& text);
    // The small X mark while the value is above 0.
    bool showX() const { return m_showX; }
    void setShowX(bool show);
    // The caption alone, without track and fill.
    bool textOnly() const { return m_textOnly; }
    void setTextOnly(bool textOnly);
    // One accessibility step (0.05 after creation); a decrement goes half a step.
    float accessibilityIncrementValue() const { return m_increment; }
    void setAccessibilityIncrementValue(float step) { m_increment = step; }
    // What assistive tools read as the value ("120", "25 %").
    const QString& accessibilityValue() const { return m_accessibilityValue; }
    void setAccessibilityValue(const QString& value);

    void accessibilityIncrement();
    void accessibilityDecrement();
    // One step of the arrow keys or the wheel: a whole step either way (`up` or down),
    // so that a step down undoes a step up.
    void stepByKey(bool up);
    // The value a pointer at `x` (this widget's coordinates) stands for.
    float valueForPosition(double x) const;

Q_SIGNALS:
    // The user moved the value (pointer, wheel, keys or an assistive tool).
    void valueChangedByUser(float value);
    // The pointer let go of the slider.
    void released(float value);

protected:
    void paintEvent(QPaintEvent* event) override;
    void mousePressEvent(QMouseEvent* event) override;
    void mouseMoveEvent(QMouseEvent* event) override;
    void mouseReleaseEvent(QMouseEvent* event) override;
    void wheelEvent(QWheelEvent* event) override;
    void keyPressEvent(QKeyEvent* event) override;

private:
    void moveTo(double x);
    void stepTo(float value);

    float m_value = 0;
    float m_increment = 0.05f;
    bool m_showX = false;
    bool m_textOnly = false;
    bool m_tracking = false;
    QString m_text;
    QString m_accessibilityValue;
};

}  // namespace ui::player
