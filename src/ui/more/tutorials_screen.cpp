/*
 * Shows the tutorials as a list, and a chosen tutorial as a pager of captioned pictures. A tapped
 * row finds its pages by row number, and the pager built from them is pushed onto the list's own
 * stack or presented on a new sheet. In the pager, buttons and keys go through showPage, the one
 * place that moves the current page and refreshes caption, picture, dots and buttons. The unscaled
 * picture is kept so that a resize can scale it afresh.
 */
#include "ui/more/tutorials_screen.h"

#include <QHBoxLayout>
#include <QKeyEvent>
#include <QLabel>
#include <QPushButton>
#include <QVBoxLayout>

#include "ui/kit/style_kit.h"
#include "ui/kit/widget_colors.h"
#include "ui/platform/form_sheet.h"
#include "ui/platform/navigation_controller.h"

namespace ui::more {

namespace {

using kit::StyleKit;

constexpr int kCaptionFontPx = 14;
constexpr int kCaptionLines = 3;

}  // namespace

TutorialPager::TutorialPager(const QString& title, QList<TutorialPage> pages, bool modal,
                             QWidget* parent)
    : platform::Screen(parent), m_pages(std::move(pages)), m_modal(modal) {
    setTitle(title);
    setFocusPolicy(Qt::StrongFocus);
    QPalette palette = this->palette();
    palette.setColor(QPalette::Window, kit::toQColor(StyleKit::backgroundDarkColor()));
    palette.setColor(QPalette::WindowText, kit::toQColor(StyleKit::foregroundColor()));
    setPalette(palette);
    setAutoFillBackground(true);

    auto* layout = new QVBoxLayout(this);
    layout->setContentsMargins(12, 12, 12, 12);
    m_picture = new QLabel(this);
    m_picture->setAlignment(Qt::AlignCenter);
    m_picture->setMinimumSize(200, 150);
    // A label's size hint follows its pixmap. Ignoring the hint lets the window shrink again after
    // a large picture was set; the minimum size above still holds.
    m_picture->setSizePolicy(QSizePolicy::Ignored, QSizePolicy::Ignored);
    layout->addWidget(m_picture, 1);

    m_caption = new QLabel(this);
    QFont font = m_caption->font();
    font.setPixelSize(kCaptionFontPx);
    m_caption->setFont(font);
    m_caption->setWordWrap(true);
    m_caption->setAlignment(Qt::AlignHCenter | Qt::AlignTop);
    // Room for three lines whatever the caption's length, so the picture keeps its size from page
    // to page. A line spacing of 17 px gives 17 * 3 + 4 = 55 px.
    m_caption->setFixedHeight(QFontMetrics(font).lineSpacing() * kCaptionLines + 4);
    layout->addWidget(m_caption);

    auto* row = new QHBoxLayout;
    m_previous = new QPushButton(QStringLiteral("\u2039"), this);
    m_previous->setAccessibleName(text(QStringLiteral("TUTORIAL_PREVIOUS_PAGE")));
    m_next = new QPushButton(QStringLiteral("\u203a"), this);
    m_next->setAccessibleName(text(QStringLiteral("TUTORIAL_NEXT_PAGE")));
    m_previous->setStyleSheet(tintButtonStyle());
    m_next->setStyleSheet(tintButtonStyle());
    m_indicator = new QLabel(this);
    m_indicator->setAlignment(Qt::AlignCenter);
    row->addWidget(m_previous);
    row->addWidget(m_indicator, 1);
    row->addWidget(m_next);
    layout->addLayout(row);
    connect(m_previous, &QPushButton::clicked, this, &TutorialPager::previousPage);
    connect(m_next, &QPushButton::clicked, this, &TutorialPager::nextPage);

    m_done = new QAction(text(QStringLiteral("platform.done")), this);
    connect(m_done, &QAction::triggered, this, [this] {
        if (platform::FormSheet* sheet = platform::FormSheet::of(this)) {
            sheet->finishDone();
        }
        Q_EMIT closed(true);
    });
    if (m_modal) {
        navigationItem().setRightItem(m_done);
    }
    // Comes last because showPage writes to the widgets made above. m_current is still -1, so page
    // 0 counts as a change and is drawn.
    showPage(0);
}

void TutorialPager::showPage(int page) {
    if (m_pages.isEmpty()) {
        return;
    }
    // With 4 pages, Next on the last one asks for 4, which is clamped to 3, equals m_current and
    // returns below. An empty list would make the upper bound -1, hence the check above.
    page = std::clamp(page, 0, int(m_pages.size()) - 1);
    if (page == m_current) {
        return;
    }
    m_current = page;
    const TutorialPage& shown = m_pages[page];
    m_caption->setText(captionText(shown));
    m_caption->setAccessibleName(m_caption->text());
    m_image = tutorialPicture(shown);
    m_picture->setAccessibleName(shown.picture);
    showPicture();
    // Dots for the pages, the current one filled.
    QString dots;
    for (int i = 0; i < m_pages.size(); ++i) {
        dots += i == page ? QStringLiteral("\u25cf ") : QStringLiteral("\u25cb ");
    }
    m_indicator->setText(dots.trimmed());
    m_indicator->setAccessibleName(QStringLiteral("%1 / %2").arg(page + 1).arg(m_pages.size()));
    m_previous->setEnabled(page > 0);
    m_next->setEnabled(page + 1 < m_pages.size());
}

void TutorialPager::showPicture() {
    if (m_image.isNull()) {
        m_picture->clear();
        return;
    }
    const qreal dpr = devicePixelRatioF();
    // The label's size in device pixels: 300 x 200 at a ratio of 2 gives 600 x 400. A 1200 x 600
    // picture is scaled to 600 x 300 and, with the ratio set on it, covers 300 x 150.
    const QSize room = m_picture->size() * dpr;
    QImage scaled = m_image.scaled(room, Qt::KeepAspectRatio, Qt::SmoothTransformation);
    scaled.setDevicePixelRatio(dpr);
    m_picture->setPixmap(QPixmap::fromImage(scaled));
}

void TutorialPager::resizeEvent(QResizeEvent* event) {
    platform::Screen::resizeEvent(event);
    showPicture();
}

void TutorialPager::keyPressEvent(QKeyEvent* event) {
    switch (event->key()) {
        case Qt::Key_Right:
        case Qt::Key_PageDown:
            nextPage();
            return;
        case Qt::Key_Left:
        case Qt::Key_PageUp:
            previousPage();
            return;
        default:
            platform::Screen::keyPressEvent(event);
    }
}

TutorialsScreen::TutorialsScreen(SettingsContext context, bool modal, QWidget* parent)
    : SettingsScreen(std::move(context), text(QStringLiteral("__TUTORIALS__")), parent),
      m_modal(modal) {
    if (m_modal) {
        showDoneButton();
        connect(this, &SettingsScreen::doneChosen, this, [this] { Q_EMIT closed(true); });
    }
    // Called from this constructor because sections() reaches this class's override only once the
    // base part has been built.
    reload();
}

QList<SettingsSection> TutorialsScreen::sections() const {
    SettingsSection section;
    for (const Tutorial& tutorial : tutorials()) {
        SettingsRow row;
        row.text = text(tutorial.titleKey);
        row.accessory = RowAccessory::Disclosure;
        // Rows keep the order of tutorials(), because rowTapped uses the row number as an index
        // into it.
        section.rows << row;
    }
    return {section};
}

void TutorialsScreen::rowTapped(int, int row) {
    const QList<TutorialPage> pages = tutorialPages(row);
    if (pages.isEmpty()) {
        return;
    }
    m_selectedRow = row;
    const QString title = text(tutorials()[row].titleKey);
    if (m_modal) {
        // The tutorial stays inside the list's own sheet.
        auto* pager = new TutorialPager(title, pages, true);
        connect(pager, &TutorialPager::closed, this, &TutorialsScreen::closed);
        m_pager = pager;
        pushScreen(pager);
        return;
    }
    // Modal here too, so that the pager has its Done button. Its closed signal is not passed on:
    // the list stays behind the sheet.
    auto* pager = new TutorialPager(title, pages, true);
    m_pager = pager;
    platform::FormSheet::present(pager, window());
}

}  // namespace ui::more
