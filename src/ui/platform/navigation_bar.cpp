/*
 * Builds two bars that show a screen's commands: a navigation bar with back button, left items,
 * title and right items, and a toolbar with a single row. Each display() replaces the content:
 * widgets borrowed by the previous call go back to their owner before the new ones are taken.
 * BarItemRow does this for the items, while the navigation bar handles the title view itself. Both
 * bars share one style sheet template.
 */
#include "ui/platform/navigation_bar.h"

#include <QHBoxLayout>
#include <QLabel>
#include <QPainter>
#include <QToolButton>

#include "foundation/localization.h"
#include "ui/kit/style_kit.h"
#include "ui/kit/widget_colors.h"
#include "ui/platform/accessible_roles.h"
#include "ui/platform/navigation_item.h"

namespace ui::platform {
namespace {

// `type` is the class name with :: written as --, the form a style sheet selector takes for a
// namespaced class. The colours are read at the call, and the bars call this in their
// constructors, so a bar keeps the colours it was built with.
QString barStyleSheet(const char* type) {
    using kit::StyleKit;
    return QStringLiteral(
               "%1 { background: %2; }"
               "QToolButton { color: %3; border: none; padding: 0 8px; font-size: 17px; }"
               "QToolButton:disabled { color: %4; }"
               "QLabel { color: %5; font-size: 17px; font-weight: 600; }")
        .arg(QLatin1String(type), kit::toQColor(StyleKit::backgroundColor()).name(),
             kit::toQColor(StyleKit::mainTintColor()).name(),
             kit::toQColor(StyleKit::mainTintDisabledColor()).name(),
             kit::toQColor(StyleKit::foregroundColor()).name());
}

constexpr int kBackTitleMaxPx = 140;

// The bar's title: the whole title when there is room, else elided in the middle of
// the bar, so a long song title never widens the window.
class TitleLabel final : public QLabel {
public:
    using QLabel::QLabel;

    // Lets the layout shrink the title to 40 px; QLabel's own minimum for unwrapped text is the
    // full text width.
    QSize minimumSizeHint() const override { return {40, QLabel::minimumSizeHint().height()}; }

protected:
    // Elides while painting, so text() keeps the whole title and the size hint still asks for its
    // full width.
    void paintEvent(QPaintEvent* event) override {
        Q_UNUSED(event);
        QPainter painter(this);
        painter.setPen(palette().color(QPalette::WindowText));
        painter.setFont(font());
        painter.drawText(contentsRect(), Qt::AlignCenter,
                         fontMetrics().elidedText(text(), Qt::ElideRight, contentsRect().width()));
    }
};

}  // namespace

NavigationBar::NavigationBar(QWidget* parent) : QWidget(parent) {
    installAccessibleRoles();
    setObjectName(QStringLiteral("navigationBar"));
    setAccessibleName(foundation::tr(QStringLiteral("platform.navigation_bar")));
    setAttribute(Qt::WA_StyledBackground);
    setStyleSheet(barStyleSheet("ui--platform--NavigationBar"));
    setFixedHeight(kHeightPx);

    auto* layout = new QHBoxLayout(this);
    layout->setContentsMargins(4, 0, 4, 0);
    layout->setSpacing(0);
    m_back = new QToolButton(this);
    m_back->setAutoRaise(true);
    m_back->setMinimumHeight(kHeightPx);
    m_back->setFocusPolicy(Qt::TabFocus);
    m_back->hide();
    connect(m_back, &QToolButton::clicked, this, &NavigationBar::backRequested);

    m_leftBox = new QHBoxLayout;
    m_rightBox = new QHBoxLayout;
    m_titleBox = new QHBoxLayout;
    for (QHBoxLayout* box : {m_leftBox, m_rightBox, m_titleBox}) {
        box->setContentsMargins(0, 0, 0, 0);
        box->setSpacing(0);
    }
    m_title = new TitleLabel(this);
    m_title->setAlignment(Qt::AlignCenter);
    m_title->setTextFormat(Qt::PlainText);
    m_titleBox->addWidget(m_title);

    auto* leftSide = new QHBoxLayout;
    leftSide->addWidget(m_back);
    leftSide->addLayout(m_leftBox);
    leftSide->addStretch(1);
    auto* rightSide = new QHBoxLayout;
    rightSide->addStretch(1);
    rightSide->addLayout(m_rightBox);
    // Equal stretch on both sides keeps the title in the middle of the bar.
    layout->addLayout(leftSide, 1);
    layout->addLayout(m_titleBox, 0);
    layout->addLayout(rightSide, 1);

    m_left = std::make_unique<BarItemRow>(*m_leftBox);
    m_right = std::make_unique<BarItemRow>(*m_rightBox);
}

// The rows refer to layouts of this widget. As members they are destroyed before QWidget deletes
// its children, so the clear() in their destructor still has a layout to empty.
NavigationBar::~NavigationBar() = default;

void NavigationBar::display(const NavigationItem& item, const QString& backTitle, QWidget* owner) {
    // Emptied before anything is added: the same widget may be in the old and the new item, and
    // handing it back afterwards would take it out of the bar again.
    m_left->clear();
    m_right->clear();
    if (m_titleView != nullptr) {
        m_titleBox->removeWidget(m_titleView);
        m_titleView->hide();
        if (m_titleViewOwner != nullptr) {
            m_titleView->setParent(m_titleViewOwner);
        } else {
            m_titleView->deleteLater();  // its screen went
        }
    }
    m_titleView = item.titleView();
    m_titleViewOwner = owner;
    if (m_titleView != nullptr) {
        m_titleBox->addWidget(m_titleView);
        m_titleView->show();
    }
    m_title->setText(item.title());
    m_title->setAccessibleName(item.title());
    m_title->setVisible(m_titleView == nullptr);

    const bool backShown = !backTitle.isEmpty() && !item.hidesBackButton();
    // The limit is for the title alone: one 200 px wide is cut to at most 140 px, and the arrow's
    // width comes on top. The accessible name keeps the full title.
    m_back->setText(QStringLiteral("\u2039 ") +
                    m_back->fontMetrics().elidedText(backTitle, Qt::ElideRight, kBackTitleMaxPx));
    m_back->setAccessibleName(backTitle);
    m_back->setVisible(backShown);

    m_left->add(item.leftItems(), owner, this);
    m_right->add(item.rightItems(), owner, this);
}

QToolButton* NavigationBar::buttonFor(const QAction* action) const {
    // The left row is asked first, so a command shown on both sides gives its left button.
    if (QToolButton* button = m_left->buttonFor(action)) {
        return button;
    }
    return m_right->buttonFor(action);
}

Toolbar::Toolbar(QWidget* parent) : QWidget(parent) {
    installAccessibleRoles();
    setObjectName(QStringLiteral("toolbar"));
    setAccessibleName(foundation::tr(QStringLiteral("platform.toolbar")));
    setAttribute(Qt::WA_StyledBackground);
    setStyleSheet(barStyleSheet("ui--platform--Toolbar"));
    setFixedHeight(kHeightPx);
    m_box = new QHBoxLayout(this);
    m_box->setContentsMargins(8, 0, 8, 0);
    // With no spacing in the box, gaps between buttons come from the space items and the buttons'
    // own padding.
    m_box->setSpacing(0);
    m_row = std::make_unique<BarItemRow>(*m_box);
}

Toolbar::~Toolbar() = default;

void Toolbar::display(const QList<BarItem>& items, QWidget* owner) {
    m_row->clear();
    m_row->add(items, owner, this);
}

QToolButton* Toolbar::buttonFor(const QAction* action) const {
    return m_row->buttonFor(action);
}

}  // namespace ui::platform
