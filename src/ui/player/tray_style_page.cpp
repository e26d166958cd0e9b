/*
 * Shows the style catalogue as a two-level tree and turns a click on a style into a "Genre-Name"
 * string. The current style lives in m_style, written by setStyle() and by clicks; the check mark,
 * the genre to open and the row to scroll to are all found by comparing row texts with it. The
 * page is itself the one component it hands to the frame. Opening, scrolling and the check after a
 * click run through the scheduler, a moment after the event that asks for them.
 */
#include "ui/player/tray_style_page.h"

#include <QHeaderView>
#include <QPainter>
#include <QTreeWidget>

#include "gfx/painter_canvas.h"
#include "model/catalogues.h"
#include "ui/events/app_events.h"
#include "ui/kit/style_kit.h"
#include "ui/kit/table_accessories.h"
#include "ui/kit/widget_colors.h"
#include "ui/platform/scheduler.h"
#include "ui/player/tray_text.h"

namespace ui::player {

using kit::StyleKit;

namespace {

// The order is that of the rows. Each name is also a key of the catalogue and the first part of a
// full style string, so a new genre needs its prefix in styleName() as well.
const QStringList kGenres{"Jazz", "Latin", "Pop"};

// The style's name without its genre prefix ("Jazz-Medium Swing" -> "Medium Swing").
QString styleName(QString style) {
    // remove() takes the text out wherever it occurs, so a style's own name must not contain one
    // of these prefixes. A string without a prefix comes back unchanged.
    for (const char* prefix : {"Pop-", "Jazz-", "Latin-"}) {
        style.remove(QLatin1String(prefix));
    }
    return style;
}

QIcon checkMarkIcon() {
    // Drawn on the first call and shared from then on, with the tint colour of that moment.
    static const QIcon icon = [] {
        QImage image(QSize(44, 44), QImage::Format_ARGB32_Premultiplied);
        // A new QImage starts with undefined pixels, so it is cleared before anything is drawn.
        image.fill(Qt::transparent);
        // 44 pixels at a ratio of 2 make 22 points, the icon size the tree asks for. The ratio has
        // to be set before the painter begins, as the painter takes its scaling from the image
        // then.
        image.setDevicePixelRatio(2);
        QPainter painter(&image);
        painter.setRenderHint(QPainter::Antialiasing);
        gfx::PainterCanvas canvas(painter);
        kit::drawCheckMark(canvas, StyleKit::mainTintColor());
        return QIcon(QPixmap::fromImage(image));
    }();
    return icon;
}

}  // namespace

TrayStylePage::TrayStylePage(TrayPageFrame& frame)
    : QTreeWidget(&frame.surface()), m_frame(frame), m_services(frame.services()) {
    setColumnCount(2);
    header()->hide();
    // A stretching last section would override the fixed 36 points of the check mark column; the
    // name column takes the spare width instead.
    header()->setStretchLastSection(false);
    header()->setSectionResizeMode(0, QHeaderView::Stretch);
    header()->setSectionResizeMode(1, QHeaderView::Fixed);
    header()->resizeSection(1, 36);
    setRootIsDecorated(true);
    setIndentation(24);
    setUniformRowHeights(true);
    // A single click already opens or closes a genre in styleRowClicked(), so a double click must
    // not toggle it once more.
    setExpandsOnDoubleClick(false);
    setFrameShape(QFrame::NoFrame);
    setIconSize(QSize(22, 22));
    setAccessibleName(loc("__STYLE__"));
    // HexArgb keeps the alpha, which the plain name() would drop; the genre background at 0.1
    // depends on it.
    const QString tint = kit::toQColor(StyleKit::mainTintColor()).name(QColor::HexArgb);
    const QString separator =
        kit::toQColor(StyleKit::glassTableViewSeparatorColor()).name(QColor::HexArgb);
    const QString genreBackground =
        kit::toQColor(StyleKit::mainTintDarkSatColor().withAlpha(0.1)).name(QColor::HexArgb);
    setStyleSheet(
        QStringLiteral("QTreeWidget { background: transparent; color: %1; border: none; "
                       "border-radius: 12px; }"
                       "QTreeWidget::item { height: 44px; border-bottom: 1px solid %2; }"
                       "QTreeWidget::item:selected { background: %2; color: %1; }"
                       "QTreeWidget::item:has-children { background: %3; }"
                       "QScrollBar:vertical { background: transparent; width: 6px; }"
                       "QScrollBar::handle:vertical { background: %2; border-radius: 3px; "
                       "min-height: 24px; }"
                       "QScrollBar::add-line:vertical, QScrollBar::sub-line:vertical "
                       "{ height: 0; }")
            .arg(tint, separator, genreBackground));
    viewport()->setAutoFillBackground(false);
    setFont(StyleKit::tablelViewTextFont());
    connect(this, &QTreeWidget::itemClicked, this,
            [this](QTreeWidgetItem* item, int) { styleRowClicked(item); });
    connect(this, &QTreeWidget::itemActivated, this,
            [this](QTreeWidgetItem* item, int) { styleRowClicked(item); });
    // One genre open at a time.
    connect(this, &QTreeWidget::itemExpanded, this, [this](QTreeWidgetItem* opened) {
        // Closing a row emits itemCollapsed, not itemExpanded, so this loop does not call itself.
        for (int row = 0; row < topLevelItemCount(); ++row) {
            if (topLevelItem(row) != opened) {
                topLevelItem(row)->setExpanded(false);
            }
        }
    });
    loadStylesDictionary();
}

void TrayStylePage::loadStylesDictionary() {
    static const QMap<QString, QStringList> catalogue = model::stylesCatalogue();
    // Rows are added only to an empty tree, so a later build() does not double them. A genre the
    // catalogue lacks gets a row without children.
    if (topLevelItemCount() == 0) {
        for (const QString& genre : kGenres) {
            auto* row = new QTreeWidgetItem(this, {genre});
            for (const QString& name : catalogue.value(genre)) {
                auto* sub = new QTreeWidgetItem(row, {name});
                // The genre is kept on the style row so that a click can put the full string
                // together from that row alone.
                sub->setData(0, Qt::UserRole, genre);
            }
        }
    }
    refreshStyleChecks();
}

void TrayStylePage::refreshStyleChecks() {
    const QString current = styleName(m_style);
    for (int row = 0; row < topLevelItemCount(); ++row) {
        QTreeWidgetItem* genre = topLevelItem(row);
        for (int sub = 0; sub < genre->childCount(); ++sub) {
            QTreeWidgetItem* item = genre->child(sub);
            const bool checked = item->text(0) == current;
            // Rows that do not match get an empty icon, which clears the mark of the former style.
            item->setIcon(1, checked ? checkMarkIcon() : QIcon());
            item->setData(0, Qt::AccessibleDescriptionRole,
                          checked ? QStringLiteral("selected") : QString());
        }
    }
}

// Emits nothing, so a style set from outside does not come back as a user's choice.
void TrayStylePage::setStyle(const QString& style) {
    m_style = style;
    refreshStyleChecks();
}

void TrayStylePage::styleRowClicked(QTreeWidgetItem* item) {
    if (item == nullptr) {
        return;
    }
    if (item->parent() == nullptr) {
        item->setExpanded(!item->isExpanded());
        return;
    }
    // The check mark shows the current style, so the tree's own highlight is taken away.
    clearSelection();
    // "Medium Swing" under "Jazz" gives "Jazz-Medium Swing". It is set before the signal, so a
    // listener that calls style() gets the new one.
    m_style = item->data(0, Qt::UserRole).toString() + QLatin1Char('-') + item->text(0);
    Q_EMIT styleChosen(m_style);
    // The delayed call reads m_style when it runs, so after two quick choices the mark ends on the
    // second.
    m_services.scheduler.after(0.3, this, [this] { refreshStyleChecks(); });
    m_services.events.announceVisualSettingsChanged();
}

void TrayStylePage::findSelectedStyleAndScroll() {
    for (int row = 0; row < topLevelItemCount(); ++row) {
        QTreeWidgetItem* genre = topLevelItem(row);
        if (!m_style.startsWith(genre->text(0))) {
            continue;
        }
        const QString name = styleName(m_style);
        for (int sub = 0; sub < genre->childCount(); ++sub) {
            if (genre->child(sub)->text(0) != name) {
                continue;
            }
            genre->setExpanded(true);
            // Row numbers are captured instead of item pointers, and checked again, because the
            // rows could change during the wait. The wait gives the tree time to lay out the genre
            // just opened.
            m_services.scheduler.after(0.1, this, [this, row, sub] {
                QTreeWidgetItem* opened = topLevelItem(row);
                if (opened != nullptr && sub < opened->childCount()) {
                    scrollToItem(opened->child(sub), QAbstractItemView::PositionAtCenter);
                }
            });
            return;
        }
    }
}

void TrayStylePage::build(bool) {
    m_frame.attach(this);
    loadStylesDictionary();
    collapseAll();
    // The genres are closed first and the current one opens 0.15 s later; its scroll follows after
    // another 0.1 s, about 0.25 s from the build.
    m_services.scheduler.after(0.15, this, [this] { findSelectedStyleAndScroll(); });
}

void TrayStylePage::layOut(const TrayLayout& layout) {
    layout.place(*this, 6, 6, 372, 416);
}

}  // namespace ui::player
