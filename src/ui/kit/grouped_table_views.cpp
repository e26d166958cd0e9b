#include "ui/kit/grouped_table_views.h"

#include "ui/kit/label_kerning.h"
#include "ui/kit/style_kit.h"
#include "ui/kit/widget_colors.h"

namespace ui::kit {

namespace {

constexpr float kHeaderKerningPx = 1.0f;

std::unique_ptr<FitWidthLabel> styledLabel(const QRect& frame, const gfx::Color& color,
                                           const QFont& font) {
    auto label = std::make_unique<FitWidthLabel>();
    label->setGeometry(frame);
    setTextColor(*label, color);
    label->setFont(font);
    return label;
}

}  // namespace

std::unique_ptr<FitWidthLabel> labelWithFrame(const QRect& frame, const QString& text) {
    auto label = styledLabel(frame, StyleKit::foregroundColor(), StyleKit::tablelViewTextFont());
    // Flexible width with a flexible right margin: the label takes the row's spare width.
    label->setSizePolicy(QSizePolicy::Expanding, QSizePolicy::Preferred);
    label->setText(text);
    setKerning(*label, kHeaderKerningPx);
    return label;
}

std::unique_ptr<FitWidthLabel> detailLabelWithFrame(const QRect& frame) {
    auto label = styledLabel(frame, StyleKit::mainTintLightDesatColor(),
                             StyleKit::groupedTablelViewDetailTextFont());
    // A flexible left margin: the label keeps its width and follows the right edge.
    label->setSizePolicy(QSizePolicy::Fixed, QSizePolicy::Preferred);
    label->setAlignment(Qt::AlignRight | Qt::AlignVCenter);
    return label;
}

std::unique_ptr<QWidget> headerViewWithTitle(const QString& title) {
    auto container = std::make_unique<QWidget>();
    container->setGeometry(0, 0, 300, 30);
    container->setMinimumHeight(30);
    auto label = styledLabel(QRect(16, 4, 300, 30), StyleKit::foregroundDarkColor(),
                             StyleKit::groupedTablelViewHeaderTextFont());
    label->setText(title.toUpper());
    setKerning(*label, kHeaderKerningPx);
    label->setParent(container.get());
    static_cast<void>(label.release());  // owned by the container from here
    return container;
}

}  // namespace ui::kit
