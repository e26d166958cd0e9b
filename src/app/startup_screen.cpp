/*
 * Builds the loading view once, in the constructor, as a centred column of logo, name, caption and
 * bar; after that updateProgress() is what moves the bar. The colours go into the screen's own
 * palette, from which the child widgets take theirs. Qt's parent ownership deletes the children,
 * so m_bar is a plain pointer.
 */
#include "app/startup_screen.h"

#include <QLabel>
#include <QPixmap>
#include <QProgressBar>
#include <QVBoxLayout>

#include <algorithm>

#include "app/palette.h"
#include "foundation/localization.h"
#include "ui/kit/icon_images.h"
#include "ui/kit/style_kit.h"

namespace app {
namespace {

// QProgressBar counts in integers, so the bar runs in thousandths: 0.25 becomes 250.
constexpr int kSteps = 1000;
constexpr int kLogoSizePx = 120;

}  // namespace

StartupScreen::StartupScreen(QWidget* parent) : QWidget(parent) {
    using Kit = ui::kit::StyleKit;
    setAutoFillBackground(true);
    QPalette colors = palette();
    colors.setColor(QPalette::Window, toQColor(Kit::backgroundColor()));
    colors.setColor(QPalette::WindowText, toQColor(Kit::foregroundColor()));
    // The bar: the tint on a dark grey track.
    colors.setColor(QPalette::Highlight, toQColor(Kit::mainTintColor()));
    colors.setColor(QPalette::Base, QColor(Qt::darkGray).darker(150));
    colors.setColor(QPalette::Button, QColor(Qt::darkGray).darker(150));
    setPalette(colors);

    auto* logo = new QLabel(this);
    // scaled() counts device pixels, hence the factor: at ratio 2 the logo is fitted into 240 x
    // 240 pixels and still takes up 120 in the layout.
    const QImage& image = ui::kit::IconImages::imageOfZorviProLogo();
    logo->setPixmap(QPixmap::fromImage(image).scaled(
        kLogoSizePx * image.devicePixelRatio(), kLogoSizePx * image.devicePixelRatio(),
        Qt::KeepAspectRatio, Qt::SmoothTransformation));
    logo->setAlignment(Qt::AlignCenter);
    logo->setAccessibleName(QStringLiteral("Zorvi Pro"));

    auto* name = new QLabel(QStringLiteral("Zorvi Pro"), this);
    QFont nameFont = Kit::mediumTextFont();
    nameFont.setPixelSize(40);
    name->setFont(nameFont);
    name->setAlignment(Qt::AlignCenter);

    auto* doing = new QLabel(foundation::tr(QStringLiteral("app.loading.library")), this);
    doing->setFont(Kit::mediumTextFont());
    doing->setAlignment(Qt::AlignCenter);

    m_bar = new QProgressBar(this);
    m_bar->setRange(0, kSteps);
    m_bar->setValue(0);
    m_bar->setTextVisible(false);
    m_bar->setFixedWidth(320);

    auto* layout = new QVBoxLayout(this);
    // Spare height is split 2 to 3, which puts the group a little above the middle: of 500 spare
    // pixels, 200 go on top.
    layout->addStretch(2);
    layout->addWidget(logo);
    layout->addSpacing(12);
    layout->addWidget(name);
    layout->addSpacing(16);
    layout->addWidget(doing);
    layout->addSpacing(8);
    layout->addWidget(m_bar, 0, Qt::AlignHCenter);
    layout->addStretch(3);
}

void StartupScreen::updateProgress(double fraction) {
    m_progress = std::clamp(fraction, 0.0, 1.0);
    // Adding 0.5 rounds to the nearest step where the cast alone would cut down: 0.9996 gives
    // 1000, not 999.
    m_bar->setValue(static_cast<int>(m_progress * kSteps + 0.5));
}

}  // namespace app
