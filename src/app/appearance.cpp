/*
 * Gives the application one look on every desktop: it picks the Fusion style, fills a palette from
 * the kit's colours and applies it in one go at the end. The general colours are written first and
 * the disabled text colours over them.
 */
#include "app/appearance.h"

#include <QApplication>
#include <QPalette>
#include <QStyleFactory>

#include "ui/kit/style_kit.h"
#include "ui/kit/widget_colors.h"

namespace app {

void setupAppearance(QApplication& application) {
    using Kit = ui::kit::StyleKit;
    using ui::kit::toQColor;
    // A style that draws with the palette it is given on every desktop.
    if (QStyle* style = QStyleFactory::create(QStringLiteral("Fusion"))) {
        // The application takes ownership of the style. When Fusion cannot be made, the style in
        // use stays and still gets the palette below.
        QApplication::setStyle(style);
    }
    QPalette colors;
    // All covers the active, inactive and disabled groups, so a window that loses focus keeps its
    // colours.
    const auto set = [&colors](QPalette::ColorRole role, const gfx::Color& color) {
        colors.setColor(QPalette::All, role, toQColor(color));
    };
    set(QPalette::Window, Kit::backgroundColor());
    set(QPalette::WindowText, Kit::foregroundColor());
    set(QPalette::Base, Kit::tableViewCellBackgroundColor());
    set(QPalette::AlternateBase, Kit::tableViewCellDarkBackgroundColor());
    set(QPalette::Text, Kit::foregroundColor());
    set(QPalette::PlaceholderText, Kit::tableViewCellDetailTextColor());
    set(QPalette::Button, Kit::backgroundDarkColor());
    set(QPalette::ButtonText, Kit::mainTintColor());
    set(QPalette::BrightText, Kit::foregroundColor());
    set(QPalette::Highlight, Kit::tableViewCellSelectedBackgroundColor());
    set(QPalette::HighlightedText, Kit::foregroundColor());
    set(QPalette::Link, Kit::mainTintColor());
    set(QPalette::LinkVisited, Kit::mainTintDarkColor());
    set(QPalette::ToolTipBase, Kit::backgroundDarkColor());
    set(QPalette::ToolTipText, Kit::foregroundColor());
    set(QPalette::Light, Kit::tableViewCellSeparatorColor());
    set(QPalette::Mid, Kit::tableViewCellSeparatorColor());
    set(QPalette::Dark, Kit::backgroundDarkColor());
    set(QPalette::Shadow, Kit::backgroundDarkColor());
    // This has to follow the calls above: they write the disabled group too and would overwrite
    // these three roles.
    for (const QPalette::ColorRole role :
         {QPalette::WindowText, QPalette::Text, QPalette::ButtonText}) {
        colors.setColor(QPalette::Disabled, role, toQColor(Kit::mainTintDisabledColor()));
    }
    QApplication::setPalette(colors);
    (void)application;
}

}  // namespace app
