/*
 * Measures and paints one list row from the model's item data. Fonts and colours are read from the
 * kit when the delegate is constructed and kept in m_look, which both measuring and painting use.
 * paint() gets its rectangles from layoutFor(), then draws back to front: background, separator,
 * image, texts, accessory. sizeHint() works from the same fonts and the same image conversion, so
 * a change to the layout's heights has to be matched there.
 */
#include "ui/kit/table_view_cell.h"

#include <QFontDatabase>
#include <QFontMetricsF>
#include <QIcon>
#include <QImage>
#include <QPainter>
#include <QPixmap>

#include <algorithm>
#include <cmath>

#include "gfx/painter_canvas.h"
#include "ui/kit/fit_width_label.h"
#include "ui/kit/style_kit.h"
#include "ui/kit/table_accessories.h"
#include "ui/kit/widget_colors.h"

namespace ui::kit {

namespace {

constexpr double kMarginPx = 15;        // left and right edge, and after the image
constexpr double kAccessoryGapPx = 10;  // between the texts and the accessory
constexpr double kDetailGapPx = 8;      // between the text and the detail of a row
constexpr int kRowHeightPx = 44;
constexpr double kValue2ColumnShare = 0.3;  // of the text area, for the Value2 text column

CellLook lookFor(CellStyle style, bool detailFontAlways) {
    CellLook look;
    look.textFont = StyleKit::tablelViewTextFont();
    // Value1 is the one layout whose detail keeps the system font, and detailFontAlways switches
    // that exception off.
    look.detailFont = style == CellStyle::Value1 && !detailFontAlways
                          ? QFontDatabase::systemFont(QFontDatabase::GeneralFont)
                          : StyleKit::tablelViewDetailTextFont();
    look.textColor = StyleKit::foregroundColor();
    look.detailTextColor = StyleKit::tableViewCellDetailTextColor();
    look.background = StyleKit::tableViewCellBackgroundColor();
    look.selectedBackground = StyleKit::tableViewCellSelectedBackgroundColor();
    look.separator = StyleKit::tableViewCellSeparatorColor();
    // Has to follow the assignments above: the selected colours start as copies, so until
    // setSelectedLook is called a selected row differs only in its background.
    look.selectedTextColor = look.textColor;
    look.selectedDetailTextColor = look.detailTextColor;
    return look;
}

// The row's image at its logical size, whatever form the model gives it in.
QPixmap decorationPixmap(const QVariant& value, const QStyleOptionViewItem& option) {
    // The stored type decides the conversion. Anything else, including an absent role, ends in a
    // null pixmap, which the callers take as "no image".
    if (value.typeId() == QMetaType::QIcon) {
        const QIcon icon = value.value<QIcon>();
        const bool selected = option.state.testFlag(QStyle::State_Selected);
        // Only an icon is asked for at the view's decorationSize; pixmaps and images keep the size
        // they come with.
        return icon.pixmap(option.decorationSize, selected ? QIcon::Selected : QIcon::Normal);
    }
    if (value.typeId() == QMetaType::QPixmap) {
        return value.value<QPixmap>();
    }
    if (value.typeId() == QMetaType::QImage) {
        return QPixmap::fromImage(value.value<QImage>());
    }
    return {};
}

double textWidth(const QFont& font, const QString& text) {
    return text.isEmpty() ? 0.0 : QFontMetricsF(font).horizontalAdvance(text);
}

// One line of text fitted to its rectangle: shrunk first, elided when even that fails.
void drawFittedText(QPainter& painter, const QRectF& rect, const QString& text, const QFont& font,
                    const gfx::Color& color, Qt::Alignment alignment) {
    // The width can be negative: a Value1 row with 10 left for its texts and a long detail gives
    // the detail 5 and the text 10 - 5 - 8 = -3.
    if (text.isEmpty() || rect.width() <= 0) {
        return;
    }
    const QFont fitted = fontFittingWidth(font, text, rect.width());
    // Measured with the shrunken font, so the ellipsis appears only if the text is still too wide
    // after shrinking; otherwise the text comes back unchanged.
    const QString shown = QFontMetricsF(fitted).elidedText(text, Qt::ElideRight, rect.width());
    painter.setFont(fitted);
    painter.setPen(toQColor(color));
    painter.drawText(rect, static_cast<int>(alignment | Qt::TextSingleLine), shown);
}

}  // namespace

// The result of layoutFor(), in the coordinates of option.rect. Parts a row does not have keep
// their empty rectangles; paint() tests pixmap and accessoryKind to decide whether to draw the
// image and the accessory.
struct TableViewCellDelegate::Layout {
    QRectF cell;
    QRectF image;
    QRectF text;
    QRectF detail;
    QRectF accessory;
    CellAccessory accessoryKind = CellAccessory::None;
    QPixmap pixmap;
};

void drawAccessory(gfx::Canvas& canvas, CellAccessory accessory, const gfx::Color& color) {
    switch (accessory) {
        case CellAccessory::DisclosureIndicator:
            drawDisclosureIndicator(canvas, color);
            break;
        case CellAccessory::CheckMark:
            drawCheckMark(canvas, color);
            break;
        case CellAccessory::Lock:
            drawLock(canvas, color);
            break;
        case CellAccessory::None:
            break;
    }
}

// The box must agree with what the accessory painter draws, because layoutFor() reserves exactly
// this much room and paint() moves the origin to its top left corner. A replacement painter gets
// the same boxes.
gfx::Size accessorySize(CellAccessory accessory) {
    switch (accessory) {
        case CellAccessory::DisclosureIndicator:
            return kDisclosureIndicatorSize;
        case CellAccessory::CheckMark:
            return kCheckMarkSize;
        case CellAccessory::Lock:
            return kLockSize;
        case CellAccessory::None:
            break;
    }
    return {};
}

TableViewCellDelegate::TableViewCellDelegate(CellStyle style, QObject* parent)
    : TableViewCellDelegate(style, false, parent) {}

TableViewCellDelegate::TableViewCellDelegate(CellStyle style, bool detailFontAlways,
                                             QObject* parent)
    : QStyledItemDelegate(parent),
      m_style(style),
      m_look(lookFor(style, detailFontAlways)),
      m_accessoryPainter(&drawAccessory) {}

void TableViewCellDelegate::setSelectedLook(const gfx::Color& background, const gfx::Color& text,
                                            const gfx::Color& detail) {
    m_look.selectedBackground = background;
    m_look.selectedTextColor = text;
    m_look.selectedDetailTextColor = detail;
}

void TableViewCellDelegate::setAccessoryPainter(AccessoryPainter painter) {
    // An empty function restores the default, so paint() can call m_accessoryPainter without a
    // check; calling an empty std::function would throw.
    m_accessoryPainter = painter ? std::move(painter) : AccessoryPainter(&drawAccessory);
}

// Works inwards from both ends: the image moves `left`, the accessory moves `right`, and the style
// divides what remains. A row 320 wide at x = 0 with neither has left 15 and right 305, so 290 for
// its texts.
TableViewCellDelegate::Layout TableViewCellDelegate::layoutFor(const QStyleOptionViewItem& option,
                                                               const QModelIndex& index) const {
    Layout layout;
    layout.cell = QRectF(option.rect);
    const QRectF& cell = layout.cell;
    double left = cell.left() + kMarginPx;
    double right = cell.right() - kMarginPx;

    layout.pixmap = decorationPixmap(index.data(Qt::DecorationRole), option);
    if (!layout.pixmap.isNull()) {
        // The logical size keeps high-density pixmaps from taking too much room: 60 pixels at
        // ratio 2 occupy 30, so the image spans 15 to 45 and the texts start at 60.
        const QSizeF size = layout.pixmap.deviceIndependentSize();
        layout.image = QRectF(QPointF(left, cell.center().y() - size.height() / 2), size);
        left = layout.image.right() + kMarginPx;
    }
    // An absent role converts to 0, which is CellAccessory::None.
    layout.accessoryKind = static_cast<CellAccessory>(index.data(cell_role::kAccessory).toInt());
    const gfx::Size box = accessorySize(layout.accessoryKind);
    if (box.width > 0) {
        layout.accessory =
            QRectF(right - box.width, cell.center().y() - box.height / 2, box.width, box.height);
        right = layout.accessory.left() - kAccessoryGapPx;
    }
    const QString detail = index.data(cell_role::kDetailText).toString();
    // In a very narrow row the image and accessory can push `left` past `right`; the clamp keeps
    // the divisions below from starting with a negative width.
    const double width = std::max(0.0, right - left);
    switch (m_style) {
        case CellStyle::Default:
            layout.text = QRectF(left, cell.top(), width, cell.height());
            break;
        case CellStyle::Value1: {
            // The detail takes its natural width but at most half. Of 290, a detail of 40 leaves
            // the text 290 - 40 - 8 = 242, while one of 200 is cut to 145 and leaves 137;
            // drawFittedText then shrinks it.
            const double detailWidth = std::min(textWidth(m_look.detailFont, detail), width / 2);
            layout.detail = QRectF(right - detailWidth, cell.top(), detailWidth, cell.height());
            // Without a detail there is no gap either, and the text gets the full width.
            const double gap = detailWidth > 0 ? kDetailGapPx : 0;
            layout.text = QRectF(left, cell.top(), width - detailWidth - gap, cell.height());
            break;
        }
        case CellStyle::Value2: {
            // With left 15 and width 290 the column is 87 wide, ending at 102; the detail starts
            // at 110 and is 195 wide, ending at 305.
            const double column = width * kValue2ColumnShare;
            layout.text = QRectF(left, cell.top(), column, cell.height());
            layout.detail = QRectF(left + column + kDetailGapPx, cell.top(),
                                   std::max(0.0, width - column - kDetailGapPx), cell.height());
            break;
        }
        case CellStyle::Subtitle: {
            const double textHeight = QFontMetricsF(m_look.textFont).height();
            const double detailHeight = QFontMetricsF(m_look.detailFont).height();
            // Centres the two lines as one block. With heights of 20 and 16 in a 44 high row at y
            // = 0, top is 22 - 18 = 4, the text ends at 24 and the detail at 40. An empty detail
            // still keeps its line, so the texts of neighbouring rows stay level.
            const double top = cell.center().y() - (textHeight + detailHeight) / 2;
            layout.text = QRectF(left, top, width, textHeight);
            layout.detail = QRectF(left, top + textHeight, width, detailHeight);
            break;
        }
    }
    return layout;
}

void TableViewCellDelegate::paintTexts(QPainter& painter, const Layout& layout,
                                       const QModelIndex& index, bool selected) const {
    const QString text = index.data(Qt::DisplayRole).toString();
    const QString detail = index.data(cell_role::kDetailText).toString();
    const QVariant alignmentData = index.data(Qt::TextAlignmentRole);
    // The mask drops any vertical part of the model's alignment, since the texts are centred
    // vertically in their rectangles. The role affects the main text alone; the detail's alignment
    // depends on the style.
    const Qt::Alignment horizontal =
        alignmentData.isValid() ? Qt::Alignment(alignmentData.toInt()) & Qt::AlignHorizontal_Mask
                                : (m_style == CellStyle::Value2 ? Qt::AlignRight : Qt::AlignLeft);
    const Qt::Alignment textAlignment = horizontal | Qt::AlignVCenter;
    const Qt::Alignment detailAlignment = m_style == CellStyle::Value1
                                              ? Qt::AlignRight | Qt::AlignVCenter
                                              : Qt::AlignLeft | Qt::AlignVCenter;
    drawFittedText(painter, layout.text, text, m_look.textFont,
                   selected ? m_look.selectedTextColor : m_look.textColor, textAlignment);
    if (m_style != CellStyle::Default) {
        const QVariant detailColor = index.data(cell_role::kDetailTextColor);
        gfx::Color color = selected ? m_look.selectedDetailTextColor : m_look.detailTextColor;
        // A colour given by the item wins over the look even in a selected row. Data of another
        // type is ignored.
        if (detailColor.typeId() == QMetaType::QColor) {
            const QColor given = detailColor.value<QColor>();
            color = gfx::Color::rgba(given.redF(), given.greenF(), given.blueF(), given.alphaF());
        }
        drawFittedText(painter, layout.detail, detail, m_look.detailFont, color, detailAlignment);
    }
}

void TableViewCellDelegate::paint(QPainter* painter, const QStyleOptionViewItem& option,
                                  const QModelIndex& index) const {
    const Layout layout = layoutFor(option, index);
    // The view reuses this painter for other rows, so the font and pen set while drawing texts
    // must not outlive this call.
    painter->save();
    const bool selected = option.state.testFlag(QStyle::State_Selected);
    painter->fillRect(option.rect,
                      toQColor(selected ? m_look.selectedBackground : m_look.background));
    if (m_drawsSeparator) {
        // The line starts where the text does, past any image, and runs to the row's right edge.
        // QRect's right() and bottom() are the last pixels inside, hence the + 1: from x = 15 to
        // right() = 319 is 305 pixels, and the line covers the row's own bottom pixels.
        const int x = static_cast<int>(layout.text.left());
        painter->fillRect(QRect(x, option.rect.bottom(), option.rect.right() - x + 1, 1),
                          toQColor(m_look.separator));
    }
    if (!layout.pixmap.isNull()) {
        painter->drawPixmap(layout.image.topLeft(), layout.pixmap);
    }
    paintTexts(*painter, layout, index, selected);
    if (layout.accessoryKind != CellAccessory::None) {
        const QVariant colorValue = index.data(cell_role::kAccessoryColor);
        const QColor q = colorValue.value<QColor>();
        const gfx::Color color = colorValue.isValid()
                                     ? gfx::Color{q.redF(), q.greenF(), q.blueF(), q.alphaF()}
                                     : StyleKit::foregroundColor();
        // A second save keeps the antialiasing and the moved origin to the accessory, which draws
        // from (0, 0) of its box.
        painter->save();
        painter->setRenderHint(QPainter::Antialiasing);
        painter->translate(layout.accessory.topLeft());
        gfx::PainterCanvas canvas(*painter);
        m_accessoryPainter(canvas, layout.accessoryKind, color);
        painter->restore();
    }
    painter->restore();
}

// The height is the largest of the standard row, the two lines of a Subtitle row and the image,
// the last two with some room added. Line heights of 20 and 16 give 36 + 12 = 48, and an image 50
// high raises that to 54.
QSize TableViewCellDelegate::sizeHint(const QStyleOptionViewItem& option,
                                      const QModelIndex& index) const {
    int height = kRowHeightPx;
    if (m_style == CellStyle::Subtitle) {
        const double lines =
            QFontMetricsF(m_look.textFont).height() + QFontMetricsF(m_look.detailFont).height();
        height = std::max(height, static_cast<int>(std::ceil(lines)) + 12);
    }
    const QPixmap pixmap = decorationPixmap(index.data(Qt::DecorationRole), option);
    if (!pixmap.isNull()) {
        height = std::max(height,
                          static_cast<int>(std::ceil(pixmap.deviceIndependentSize().height())) + 4);
    }
    // A view may ask before the option has a width, so a fixed one stands in.
    return {option.rect.width() > 0 ? option.rect.width() : 320, height};
}

// Passing true gives the detail the kit's font even in the Value1 layout.
SwipeTableViewCellDelegate::SwipeTableViewCellDelegate(CellStyle style, QObject* parent)
    : TableViewCellDelegate(style, true, parent) {}

}  // namespace ui::kit
