#pragma once

#include <QRect>
#include <QString>
#include <QWidget>

#include <memory>

#include "ui/kit/fit_width_label.h"

namespace ui::kit {

// Labels and headers of grouped (settings-style) lists. Each shrinks its text to fit.

// A row label: foregroundColor, tablelViewTextFont, kerned by 1 px; it grows with its
// row's width.
std::unique_ptr<FitWidthLabel> labelWithFrame(const QRect& frame, const QString& text);
// A right-aligned value label without text: mainTintLightDesatColor,
// groupedTablelViewDetailTextFont; it keeps to the right edge of its row.
std::unique_ptr<FitWidthLabel> detailLabelWithFrame(const QRect& frame);
// A 300 x 30 section header holding one label at (16, 4, 300, 30): the title in upper
// case, foregroundDarkColor, groupedTablelViewHeaderTextFont, kerned by 1 px. A null
// title leaves the label empty.
std::unique_ptr<QWidget> headerViewWithTitle(const QString& title);

}  // namespace ui::kit
