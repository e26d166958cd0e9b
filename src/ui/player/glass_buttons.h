#pragma once

#include <QAbstractButton>
#include <QImage>

#include <optional>

namespace ui::player {

// The tray's round button: a thin circle in the accent colour, filled faintly while
// pressed, showing a plus or minus sign, a title, or an image over the circle.
class RoundGlassButton : public QAbstractButton {
    Q_OBJECT

public:
    explicit RoundGlassButton(QWidget* parent = nullptr);

    static RoundGlassButton* plusButton(QWidget* parent = nullptr);
    static RoundGlassButton* minusButton(QWidget* parent = nullptr);
    static RoundGlassButton* glassButtonWithTitle(const QString& title, QWidget* parent = nullptr);
    // An empty title (so no sign) with the image drawn over the circle.
    static RoundGlassButton* glassButtonWithImage(const QImage& image, QWidget* parent = nullptr);

    bool plus() const { return m_plus; }
    void setPlus(bool plus);
    // None: the sign is drawn; a title (also the empty one) replaces it.
    const std::optional<QString>& cTitle() const { return m_title; }
    void setCTitle(const std::optional<QString>& title);
    const QImage& image() const { return m_image; }
    void setImage(const QImage& image);
    // The circle's inset, the sign, the title and the image are drawn at this scale (the
    // tray shrunk to a low window), the button's size given by its layout.
    double scale() const { return m_scale; }
    void setScale(double scale);

protected:
    void paintEvent(QPaintEvent* event) override;
    // The arrows are the page's (its value's steps), not a move of the focus.
    void keyPressEvent(QKeyEvent* event) override;

private:
    bool m_plus = false;
    std::optional<QString> m_title;
    QImage m_image;
    double m_scale = 1;
};

// The tray's rectangular text button (the chord page's FONT and library buttons).
class SquareGlassButton : public QAbstractButton {
    Q_OBJECT

public:
    explicit SquareGlassButton(QWidget* parent = nullptr);

    static SquareGlassButton* glassButtonWithTitle(const QString& title, QWidget* parent = nullptr);
    static SquareGlassButton* glassButtonWithImage(const QImage& image, QWidget* parent = nullptr);

    const std::optional<QString>& cTitle() const { return m_title; }
    // Stores the title and resizes the button around its centre: the title's width
    // plus 40 (40 without a title) by 48.
    void setCTitle(const std::optional<QString>& title);
    void setImage(const QImage& image);

protected:
    void paintEvent(QPaintEvent* event) override;

private:
    std::optional<QString> m_title;
    QImage m_image;
};

// The embellishment switch: a small capsule whose knob sits right while on.
class GlassSwitch : public QAbstractButton {
    Q_OBJECT

public:
    explicit GlassSwitch(QWidget* parent = nullptr);
    QSize sizeHint() const override { return {51, 31}; }

protected:
    void paintEvent(QPaintEvent* event) override;
};

}  // namespace ui::player
