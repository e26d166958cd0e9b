#include <QApplication>
#include <QDir>
#include <QFileInfo>
#include <QListView>
#include <QPainter>
#include <QStandardItemModel>

#include <gtest/gtest.h>

#include "gfx/painter_canvas.h"
#include "ui/kit/draw_rect_block_view.h"
#include "ui/kit/grouped_table_views.h"
#include "ui/kit/image_additions.h"
#include "ui/kit/style_kit.h"
#include "ui/kit/table_accessories.h"
#include "ui/kit/table_section_header_view.h"
#include "ui/kit/table_view_cell.h"
#include "ui/kit/widget_colors.h"

// A screenshot of the shared cells in every layout, standard and swipe, normal and
// selected, with section headers, a grouped-list header, row and footer and the
// accessories, written to the build folder (tests/ui/widget_gallery.png) to be looked at.

namespace {

using namespace ui::kit;

constexpr int kColumnWidth = 360;
constexpr int kGap = 20;

struct RowData {
    const char* text;
    const char* detail;
    CellAccessory accessory;
    bool tinted;  // the accessory in mainTintColor, as selection lists show it
    bool image;
};

struct StyleRows {
    CellStyle style;
    const char* title;
    RowData rows[2];  // the second one is shown selected
};

const StyleRows kStyles[] = {
    {CellStyle::Default,
     "Default",
     {{"Evening Harbour", "", CellAccessory::DisclosureIndicator, false, false},
      {"Late Night Walk", "", CellAccessory::CheckMark, true, false}}},
    {CellStyle::Value1,
     "Value 1",
     {{"Tempo", "132", CellAccessory::DisclosureIndicator, false, false},
      {"Count-in", "2 bars", CellAccessory::Lock, false, false}}},
    {CellStyle::Value2,
     "Value 2",
     {{"Key", "F minor", CellAccessory::None, false, false},
      {"Style", "Medium Swing", CellAccessory::CheckMark, true, false}}},
    {CellStyle::Subtitle,
     "Subtitle",
     {{"Evening Harbour", "M. Alder - Medium Swing", CellAccessory::DisclosureIndicator, false,
       true},
      {"Copper Rain", "J. Serrat - Bossa Nova", CellAccessory::CheckMark, true, true}}},
};

QStandardItem* makeItem(const RowData& row) {
    auto* item = new QStandardItem(QString::fromUtf8(row.text));
    item->setData(QString::fromUtf8(row.detail), cell_role::kDetailText);
    item->setData(static_cast<int>(row.accessory), cell_role::kAccessory);
    if (row.tinted) {
        item->setData(toQColor(StyleKit::mainTintColor()), cell_role::kAccessoryColor);
    }
    if (row.image) {
        item->setData(imageWithColor(StyleKit::mainTintDarkColor(), QSizeF(28, 28), 6),
                      Qt::DecorationRole);
    }
    return item;
}

// A header and a two-row list of one layout; returns the bottom edge.
int addList(QWidget& gallery, const StyleRows& rows, bool swipe, int x, int y) {
    auto* header = new TableSectionHeaderView(QRect(x, y, kColumnWidth, 22), &gallery);
    header->textLabel()->setText(QString::fromUtf8(rows.title) + (swipe ? " (swipe)" : ""));
    y += 22;
    auto* model = new QStandardItemModel(&gallery);
    for (const RowData& row : rows.rows) {
        model->appendRow(makeItem(row));
    }
    auto* list = new QListView(&gallery);
    list->setFrameShape(QFrame::NoFrame);
    list->setVerticalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    list->setSelectionMode(QAbstractItemView::MultiSelection);
    if (swipe) {
        list->setItemDelegate(new SwipeTableViewCellDelegate(rows.style, list));
    } else {
        list->setItemDelegate(new TableViewCellDelegate(rows.style, list));
    }
    list->setModel(model);
    list->selectionModel()->select(model->index(1, 0), QItemSelectionModel::Select);
    const int height = list->sizeHintForRow(0) + list->sizeHintForRow(1);
    list->setGeometry(x, y, kColumnWidth, height);
    return y + height;
}

// The grouped-list pieces and the accessories on their own; returns the bottom edge.
int addGroupedAndAccessories(QWidget& gallery, int y) {
    auto header = headerViewWithTitle("Practice");
    header->setParent(&gallery);
    header->move(kGap, y);
    static_cast<void>(header.release());
    y += 30;
    const auto cellFill = [](gfx::Canvas& canvas, const gfx::Rect& rect) {
        canvas.setFillColor(StyleKit::tableViewCellBackgroundColor());
        canvas.fillRect(rect);
    };
    auto row = viewWithFrame(QRect(kGap, y, kColumnWidth, 44), cellFill);
    row->setParent(&gallery);
    auto label = labelWithFrame(QRect(15, 0, 200, 44), "Count-in");
    label->setParent(row.get());
    static_cast<void>(label.release());
    auto detail = detailLabelWithFrame(QRect(200, 0, 120, 44));
    detail->setText("2 bars");
    detail->setParent(row.get());
    static_cast<void>(detail.release());
    auto chevron = disclosureIndicator();
    chevron->setParent(row.get());
    chevron->move(kColumnWidth - 25, 12);
    static_cast<void>(chevron.release());
    static_cast<void>(row.release());

    auto footer = footerViewWithText("The count-in plays before the first chorus.");
    footer->setParent(&gallery);
    footer->setGeometry(kGap, y + 50, 320, 60);
    static_cast<void>(footer.release());

    auto strip = viewWithFrame(QRect(2 * kGap + kColumnWidth, y, kColumnWidth, 44), cellFill);
    strip->setParent(&gallery);
    int x = 20;
    std::unique_ptr<DrawRectBlockView> accessories[] = {
        disclosureIndicator(), checkMark(), checkMarkOfColor(StyleKit::mainTintColor(), false),
        checkMarkOfColor(StyleKit::mainTintColor(), true),
        lockOfColor(StyleKit::foregroundColor())};
    for (auto& accessory : accessories) {
        accessory->setParent(strip.get());
        accessory->move(x, 12);
        x += 50;
        static_cast<void>(accessory.release());
    }
    static_cast<void>(strip.release());
    return y + 120;
}

TEST(WidgetGallery, CellsHeadersAndAccessories) {
    QWidget gallery;
    gallery.setAutoFillBackground(true);
    QPalette palette = gallery.palette();
    palette.setColor(QPalette::Window, toQColor(StyleKit::backgroundDarkColor()));
    palette.setColor(QPalette::Base, toQColor(StyleKit::backgroundDarkColor()));
    gallery.setPalette(palette);
    int bottom = 0;
    int y = kGap;
    for (const StyleRows& rows : kStyles) {
        addList(gallery, rows, false, kGap, y);
        bottom = addList(gallery, rows, true, 2 * kGap + kColumnWidth, y);
        y = bottom + kGap;
    }
    const int accessoriesTop = y + 30;  // under the grouped header
    bottom = addGroupedAndAccessories(gallery, y);
    gallery.resize(3 * kGap + 2 * kColumnWidth, bottom);
    gallery.show();
    QApplication::processEvents();

    const QImage shot = gallery.grab().toImage();
    const QString path = QStringLiteral(ZORVI_BINARY_DIR "/tests/ui/widget_gallery.png");
    ASSERT_TRUE(QDir().mkpath(QFileInfo(path).absolutePath()));
    ASSERT_TRUE(shot.save(path));

    // The first list: its header band, then a normal and a selected row.
    const auto rgb = [](const gfx::Color& c) { return toQColor(c).rgb(); };
    EXPECT_EQ(shot.pixel(kGap + 5, kGap + 2), rgb(StyleKit::tableViewSectionHeaderColor()));
    EXPECT_EQ(shot.pixel(kGap + 2, kGap + 22 + 5), rgb(StyleKit::tableViewCellBackgroundColor()));
    EXPECT_EQ(shot.pixel(kGap + 2, kGap + 22 + 44 + 5),
              rgb(StyleKit::tableViewCellSelectedBackgroundColor()));
    // The glowing check mark (fourth accessory) lights the strip just past its box.
    const QColor glow =
        shot.pixelColor(2 * kGap + kColumnWidth + 20 + 150 + 16, accessoriesTop + 12 + 5);
    EXPECT_GT(glow.blue(), toQColor(StyleKit::tableViewCellBackgroundColor()).blue());
}

// The accessories drawn straight onto an image at 4x, to judge their shapes up close.
TEST(WidgetGallery, AccessoriesUpClose) {
    constexpr int kScale = 4;
    QImage sheet(4 * 30 * kScale, 30 * kScale, QImage::Format_ARGB32_Premultiplied);
    sheet.fill(toQColor(StyleKit::tableViewCellBackgroundColor()));
    {
        QPainter painter(&sheet);
        painter.setRenderHint(QPainter::Antialiasing);
        painter.scale(kScale, kScale);
        gfx::PainterCanvas canvas(painter);
        const CellAccessory kinds[] = {CellAccessory::DisclosureIndicator, CellAccessory::CheckMark,
                                       CellAccessory::Lock};
        for (int i = 0; i < 3; ++i) {
            canvas.save();
            canvas.translate(8 + 30 * i, 5);
            drawAccessory(canvas, kinds[i], StyleKit::foregroundColor());
            canvas.restore();
        }
        canvas.translate(8 + 90, 5);
        drawCheckMark(canvas, StyleKit::mainTintColor());
    }
    const QString path = QStringLiteral(ZORVI_BINARY_DIR "/tests/ui/accessories_4x.png");
    ASSERT_TRUE(QDir().mkpath(QFileInfo(path).absolutePath()));
    ASSERT_TRUE(sheet.save(path));
    // The padlock's body is solid at its lower left.
    EXPECT_EQ(sheet.pixelColor((68 + 2) * kScale, (5 + 15) * kScale).rgb(),
              toQColor(StyleKit::foregroundColor()).rgb());
}

}  // namespace
