#pragma once

#include <QFont>
#include <QStyledItemDelegate>

#include <functional>

#include "gfx/canvas.h"
#include "gfx/color.h"

namespace ui::kit {

// The row layouts of the interface's lists: the text alone; text left and detail right;
// a narrow right-aligned text column then the detail; text above a smaller detail.
enum class CellStyle { Default = 0, Value1 = 1, Value2 = 2, Subtitle = 3 };

// The block-drawn marks at a row's right end.
enum class CellAccessory { None = 0, DisclosureIndicator, CheckMark, Lock };

// Item data the cells read besides Qt::DisplayRole (the text), Qt::DecorationRole (an
// image, pixmap or icon drawn at the row's left) and Qt::TextAlignmentRole (the text's
// horizontal alignment; left, or right in the Value2 layout, if absent).
namespace cell_role {
inline constexpr int kDetailText = Qt::UserRole + 0x5a00;  // QString
inline constexpr int kAccessory = kDetailText + 1;         // int, a CellAccessory
inline constexpr int kAccessoryColor = kDetailText + 2;    // QColor; foregroundColor if absent
inline constexpr int kDetailTextColor = kDetailText + 3;   // QColor; the look's if absent
}  // namespace cell_role

// How a row looks: fonts and colours from the kit.
struct CellLook {
    QFont textFont;
    QFont detailFont;
    gfx::Color textColor;
    gfx::Color detailTextColor;
    gfx::Color background;
    gfx::Color selectedBackground;
    gfx::Color separator;
    // The texts of a selected row; the unselected colours unless a list marks its
    // selected row more plainly (setSelectedLook).
    gfx::Color selectedTextColor;
    gfx::Color selectedDetailTextColor;
};

// Draws an accessory in `color` into its own box at the canvas origin.
using AccessoryPainter =
    std::function<void(gfx::Canvas& canvas, CellAccessory accessory, const gfx::Color& color)>;
// The kit's accessories: chevron, check mark, padlock.
void drawAccessory(gfx::Canvas& canvas, CellAccessory accessory, const gfx::Color& color);
// The box each accessory draws in (empty for none).
gfx::Size accessorySize(CellAccessory accessory);

// The standard row of every list: text in foregroundColor and tablelViewTextFont, detail
// in tableViewCellDetailTextColor and tablelViewDetailTextFont (the Value1 layout keeps
// the system font for its detail), background tableViewCellBackgroundColor, a selected
// row filled edge to edge with tableViewCellSelectedBackgroundColor, a separator line in
// tableViewCellSeparatorColor under the text. Texts that do not fit shrink, then elide.
class TableViewCellDelegate : public QStyledItemDelegate {
public:
    explicit TableViewCellDelegate(CellStyle style = CellStyle::Default, QObject* parent = nullptr);

    CellStyle cellStyle() const { return m_style; }
    const CellLook& look() const { return m_look; }

    // Swaps the drawing of the accessories (drawAccessory by default).
    void setAccessoryPainter(AccessoryPainter painter);
    // Whether rows draw their bottom separator (on by default).
    void setDrawsSeparator(bool draws) { m_drawsSeparator = draws; }
    // A list whose selected row stays selected (it marks what is shown beside it) fills
    // that row with `background` and draws its texts in `text` and `detail`.
    void setSelectedLook(const gfx::Color& background, const gfx::Color& text,
                         const gfx::Color& detail);

    void paint(QPainter* painter, const QStyleOptionViewItem& option,
               const QModelIndex& index) const override;
    QSize sizeHint(const QStyleOptionViewItem& option, const QModelIndex& index) const override;

protected:
    // `detailFontAlways`: the detail takes tablelViewDetailTextFont in every layout.
    TableViewCellDelegate(CellStyle style, bool detailFontAlways, QObject* parent);

private:
    struct Layout;
    Layout layoutFor(const QStyleOptionViewItem& option, const QModelIndex& index) const;
    void paintTexts(QPainter& painter, const Layout& layout, const QModelIndex& index,
                    bool selected) const;

    CellStyle m_style;
    CellLook m_look;
    AccessoryPainter m_accessoryPainter;
    bool m_drawsSeparator = true;
};

// The row of the swipe-to-reveal lists (the library): styled like the standard row,
// but its detail takes tablelViewDetailTextFont in every layout. The area a swipe
// reveals shows the row's own background.
class SwipeTableViewCellDelegate : public TableViewCellDelegate {
public:
    explicit SwipeTableViewCellDelegate(CellStyle style = CellStyle::Subtitle,
                                        QObject* parent = nullptr);

    gfx::Color menuBackgroundColor() const { return look().background; }
};

}  // namespace ui::kit
