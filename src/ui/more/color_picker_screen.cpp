/*
 * Lets the user pick a chart's background colour and black or white text, and passes the result on
 * as one settings text. The wheel and the button group hold the choice; the patch is a picture of
 * them and is refreshed by hand. m_colorDidChange tells whether there is anything to pass on: user
 * actions set it, loading clears it, and handOver() clears it before emitting colorsChosen. The
 * stored colours are read in the constructor and again at each appearance.
 */
#include "ui/more/color_picker_screen.h"

#include <QButtonGroup>
#include <QPainter>
#include <QPushButton>
#include <QSlider>

#include "chart/chart_colors.h"
#include "foundation/defaults.h"
#include "foundation/settings_keys.h"
#include "gfx/painter_canvas.h"
#include "glyphs/glyph_kit.h"
#include "ui/kit/style_kit.h"
#include "ui/kit/widget_colors.h"
#include "ui/more/color_wheel.h"
#include "ui/platform/form_sheet.h"
#include "ui/platform/navigation_controller.h"
#include "ui/platform/scheduler.h"

namespace ui::more {

namespace {

using kit::StyleKit;

constexpr double kFadeInDelaySeconds = 0.1;

gfx::Color defaultBackground() {
    return StyleKit::defaultSongBackgroundColor();
}

// Makes one half of the black/white selector. The constructor subtracts the same width of 110 to
// place the halves edge to edge, so change both together.
QPushButton* segment(const QString& title, QWidget* parent) {
    auto* button = new QPushButton(title, parent);
    button->setCheckable(true);
    button->setAccessibleName(title);
    button->setFixedSize(110, 29);
    // The chosen segment filled with the tint, as a segmented control shows it.
    const QString tint = kit::toQColor(StyleKit::mainTintColor()).name();
    button->setStyleSheet(QStringLiteral("QPushButton { border: 1px solid %1; color: %1;"
                                         " background: transparent; }"
                                         " QPushButton:checked { background: %1; color: %2; }")
                              .arg(tint, kit::toQColor(StyleKit::backgroundDarkColor()).name()));
    return button;
}

}  // namespace

ColorPatch::ColorPatch(QWidget* parent) : QWidget(parent) {
    setAccessibleName(text(QStringLiteral("COLORS")));
}

void ColorPatch::setColors(const gfx::Color& background, bool whiteText) {
    m_background = background;
    m_whiteText = whiteText;
    update();
}

void ColorPatch::paintEvent(QPaintEvent*) {
    QPainter painter(this);
    painter.setRenderHint(QPainter::Antialiasing);
    painter.fillRect(rect(), kit::toQColor(m_background));
    gfx::PainterCanvas canvas(painter);
    const double w = width();
    const double h = height();
    // Positions are taken from the patch's centre. At 500 by 60 the root starts at (230, 6), and
    // the quality box below spans y 26 to 60, ending on the bottom edge.
    const gfx::Rect root{w / 2 - 20, h / 2 - 24, 32, 42};
    glyphs::GlyphKit::drawChordRootB(canvas, root, m_whiteText, 0);
    glyphs::GlyphKit::drawChordRootFlat(canvas, root, m_whiteText, 0);
    glyphs::GlyphKit::drawChordQualityMaj7(canvas, {w / 2, h / 2 - 4, 34, 34}, m_whiteText, 0);
}

ColorPickerScreen::ColorPickerScreen(SettingsContext context, QWidget* parent)
    : platform::Screen(parent), m_context(std::move(context)) {
    setTitle(text(QStringLiteral("COLORS")));
    setAutoFillBackground(true);
    QPalette palette = this->palette();
    palette.setColor(QPalette::Window, kit::toQColor(StyleKit::backgroundDarkColor()));
    setPalette(palette);

    m_patch = new ColorPatch(this);
    m_patch->setGeometry(20, 20, 500, 60);
    auto* black = segment(text(QStringLiteral("BLACK_TEXT")), this);
    auto* white = segment(text(QStringLiteral("WHITE_TEXT")), this);
    // The halves meet at x = 270, the middle of a 540 wide layout (20 + 500 + 20): black covers
    // 160 to 270, white 270 to 380.
    black->move(270 - 110, 105 - 14);
    white->move(270, 105 - 14);
    m_textColor = new QButtonGroup(this);
    m_textColor->setExclusive(true);
    // The ids carry meaning: whiteText() tests for 1, and loading and resetting look the buttons
    // up by 0 and 1.
    m_textColor->addButton(black, 0);
    m_textColor->addButton(white, 1);
    black->setChecked(true);
    // idClicked comes from clicks, not from setChecked(), so code that checks a button has to
    // refresh the patch itself.
    connect(m_textColor, &QButtonGroup::idClicked, this, [this] { updateTextColorSelector(); });

    m_wheel = new ColorWheel(this);
    m_wheel->setGeometry(110, 130, 320, 320);
    m_wheel->setAccessibleName(text(QStringLiteral("COLOR_WHEEL")));
    m_slider = new QSlider(Qt::Horizontal, this);
    m_slider->setGeometry(20, 465, 500, 40);
    m_slider->setAccessibleName(text(QStringLiteral("BRIGHTNESS")));
    m_wheel->bindBrightnessSlider(m_slider);
    connect(m_wheel, &ColorWheel::selectionChanged, this, [this] {
        m_patch->setColors(m_wheel->selectionColor(), whiteText());
        m_colorDidChange = true;
    });

    m_defaults = new QPushButton(text(QStringLiteral("__DEFAULT_VALUES__")), this);
    m_defaults->setGeometry(20, 520, 500, 40);
    m_defaults->setAccessibleName(m_defaults->text());
    m_defaults->setStyleSheet(tintButtonStyle());
    connect(m_defaults, &QPushButton::clicked, this, &ColorPickerScreen::resetToDefaultValues);
    m_wheel->raise();

    m_done = new QAction(text(QStringLiteral("platform.done")), this);
    connect(m_done, &QAction::triggered, this, &ColorPickerScreen::doneButtonPressed);
    navigationItem().setRightItem(m_done);

    // Controls stay hidden until shortly after the screen appears, then come in.
    for (QWidget* control : {static_cast<QWidget*>(m_patch), static_cast<QWidget*>(m_wheel),
                             static_cast<QWidget*>(m_slider), static_cast<QWidget*>(black),
                             static_cast<QWidget*>(white), static_cast<QWidget*>(m_defaults)}) {
        // Hidden explicitly, so showing the screen does not bring them up with it.
        control->setVisible(false);
    }
    connect(this, &platform::Screen::didAppear, this, [this, black, white] {
        // Reads the setting again while the controls are still hidden on a first appearance, so a
        // value stored since construction is the one that comes into view.
        loadStoredColors();
        m_context.schedulerOrShared().after(kFadeInDelaySeconds, this, [=, this] {
            for (QWidget* control :
                 {static_cast<QWidget*>(m_patch), static_cast<QWidget*>(m_wheel),
                  static_cast<QWidget*>(m_slider), static_cast<QWidget*>(black),
                  static_cast<QWidget*>(white), static_cast<QWidget*>(m_defaults)}) {
                control->setVisible(true);
            }
        });
    });
    // Leaving by the back button hands the choice over as Done does.
    connect(this, &platform::Screen::didDisappear, this, [this] {
        // A screen pushed on top also makes this one disappear, but then this one is still in the
        // stack and the choice is not finished. It is handed over once the screen has left the
        // stack or has none.
        const platform::NavigationController* stack = navigationController();
        if (stack == nullptr || !stack->screens().contains(this)) {
            handOver();
        }
    });
    loadStoredColors();
}

bool ColorPickerScreen::whiteText() const {
    return m_textColor->checkedId() == 1;
}

void ColorPickerScreen::loadStoredColors() {
    const QString stored = m_context.defaults->stringForKey(foundation::settings::kColors.name());
    // A text without this prefix, an empty one included, selects black text on the default
    // background.
    if (stored.startsWith(QStringLiteral("color-"))) {
        const chart::ChartColorSetting setting =
            chart::ChartColorSetting::parse(stored, defaultBackground());
        m_textColor->button(setting.whiteText ? 1 : 0)->setChecked(true);
        m_wheel->setSelectionColor(setting.background);
    } else {
        m_textColor->button(0)->setChecked(true);
        m_wheel->setSelectionColor(defaultBackground());
    }
    // Neither setChecked() nor setSelectionColor() reports back, so the patch is updated here. The
    // call also marks a change, so the flag must be cleared after it; otherwise opening and
    // closing the screen would emit colorsChosen.
    updateTextColorSelector();
    m_colorDidChange = false;
}

QString ColorPickerScreen::colorsText() const {
    return chart::ChartColorSetting::format(m_wheel->selectionColor(), whiteText());
}

void ColorPickerScreen::updateTextColorSelector() {
    m_patch->setColors(m_wheel->selectionColor(), whiteText());
    m_colorDidChange = true;
}

void ColorPickerScreen::resetToDefaultValues() {
    m_textColor->button(0)->setChecked(true);
    updateTextColorSelector();
    // Sets the wheel silently, after a patch refresh that still used the old wheel colour, so the
    // patch has to be set again below.
    m_wheel->setSelectionColor(defaultBackground());
    m_patch->setColors(m_wheel->selectionColor(), whiteText());
    m_colorDidChange = true;
}

void ColorPickerScreen::handOver() {
    if (m_colorDidChange) {
        // Cleared before the signal, so a slot that closes the screen and leads back here finds
        // nothing left to send.
        m_colorDidChange = false;  // once per change, whichever way the screen closes
        Q_EMIT colorsChosen(colorsText());
    }
}

void ColorPickerScreen::doneButtonPressed() {
    // Sent before the sheet closes; the didDisappear handler then finds the flag clear. Outside a
    // form sheet, Done hands over but closes nothing.
    handOver();
    if (platform::FormSheet* sheet = platform::FormSheet::of(this)) {
        sheet->finishDone();
    }
}

}  // namespace ui::more
