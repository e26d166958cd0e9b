#pragma once

#include <QFont>
#include <QLabel>
#include <QString>

#include <functional>

namespace ui::kit {

// The font at the largest pixel size, from the font's own down to half of it, at which
// `widthAt` (the text's width in that font) fits `availablePx`; half the size when
// nothing fits, so text stays readable and is cut instead.
QFont fontFittingWidth(const QFont& font, double availablePx,
                       const std::function<double(const QFont&)>& widthAt);
// The same for one line of plain text.
QFont fontFittingWidth(const QFont& font, const QString& text, double availablePx);

// A one-line label that shrinks its font to fit its width, as the interface's table
// labels do; the font given with setFont is the size it returns to when there is room.
// Plain and rich (kerned) text alike.
class FitWidthLabel : public QLabel {
public:
    explicit FitWidthLabel(QWidget* parent = nullptr);

    void setAdjustsFontSizeToFitWidth(bool adjusts);
    bool adjustsFontSizeToFitWidth() const { return m_adjusts; }
    // The font given with setFont (font() is the fitted one once the label has drawn).
    const QFont& givenFont() const { return m_baseFont; }
    // The font the text is drawn with at the label's current width.
    QFont fittedFont() const;
    // The text's width in `font`, without wrapping.
    double naturalTextWidth(const QFont& font) const;

protected:
    void paintEvent(QPaintEvent* event) override;
    void changeEvent(QEvent* event) override;

private:
    QFont m_baseFont;
    bool m_adjusts = true;
    bool m_fitting = false;
};

}  // namespace ui::kit
