#pragma once

#include <QString>

#include "gfx/color.h"
#include "ui/more/settings_screen.h"

class QButtonGroup;
class QPushButton;
class QSlider;

namespace ui::more {

class ColorWheel;
class ColorPatch;

// The chart colour picker: a wheel with a brightness slider for the background, black
// or white chart text, a patch with a B flat major seven drawn in the chart's glyphs,
// and a button back to the default colours. It hands the "COLORS" text to its opener
// when it closes after a change; it stores nothing itself.
class ColorPickerScreen : public platform::Screen {
    Q_OBJECT
public:
    explicit ColorPickerScreen(SettingsContext context, QWidget* parent = nullptr);

    ColorWheel& wheel() const { return *m_wheel; }
    QSlider& brightnessSlider() const { return *m_slider; }
    ColorPatch& patch() const { return *m_patch; }
    QButtonGroup& textColorSelector() const { return *m_textColor; }
    QPushButton& defaultsButton() const { return *m_defaults; }
    bool colorDidChange() const { return m_colorDidChange; }
    bool whiteText() const;

    // Reads "COLORS" into the controls (each appearance does).
    void loadStoredColors();
    // The "COLORS" text of the present choice.
    QString colorsText() const;
    void resetToDefaultValues();
    void doneButtonPressed();

Q_SIGNALS:
    // The screen closed after a change: the new "COLORS" text.
    void colorsChosen(const QString& colors);

private:
    void updateTextColorSelector();
    void handOver();

    SettingsContext m_context;
    ColorWheel* m_wheel = nullptr;  // children
    QSlider* m_slider = nullptr;
    ColorPatch* m_patch = nullptr;
    QButtonGroup* m_textColor = nullptr;
    QPushButton* m_defaults = nullptr;
    QAction* m_done = nullptr;
    bool m_colorDidChange = false;
};

// The strip filled with the selected colour, with the preview chord.
class ColorPatch : public QWidget {
    Q_OBJECT
public:
    explicit ColorPatch(QWidget* parent = nullptr);
    void setColors(const gfx::Color& background, bool whiteText);
    gfx::Color background() const { return m_background; }
    bool whiteText() const { return m_whiteText; }

protected:
    void paintEvent(QPaintEvent* event) override;

private:
    gfx::Color m_background = gfx::Color::rgba(1, 1, 1, 1);
    bool m_whiteText = false;
};

}  // namespace ui::more
