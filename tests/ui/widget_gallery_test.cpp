#include <QApplication>
#include <QDir>
#include <QFileInfo>
#include <QIcon>
#include <QListView>
#include <QPainter>
#include <QStandardItemModel>
#include <QToolButton>

#include <gtest/gtest.h>

#include "gfx/painter_canvas.h"
#include "ui/kit/bar_button.h"
#include "ui/kit/draw_rect_block_view.h"
#include "ui/kit/grouped_table_views.h"
#include "ui/kit/icon_images.h"
#include "ui/kit/image_additions.h"
#include "ui/kit/style_kit.h"
#include "ui/kit/table_accessories.h"
#include "ui/kit/table_section_header_view.h"
#include "ui/kit/table_view_cell.h"
#include "ui/kit/widget_colors.h"

// A screenshot of the shared cells in every layout, standard and swipe, normal and
// selected, with the kit's icons the lists show, section headers, a grouped-list
// header, row and footer, the accessories and a bar of icon buttons, written to the
// build folder to be looked at: tests/ui/widget_gallery.png at the screen's scale 1,
// widget_gallery@2x.png when run at scale 2 (QT_SCALE_FACTOR=2).

namespace {

using namespace ui::kit;

constexpr int kColumnWidth = 360;
constexpr int kGap = 20;

struct RowData {
    const char* text;
    const char* detail;
    CellAccessory accessory;
    bool tinted;       // the accessory in mainTintColor, as selection lists show it
    const char* icon;  // the kit icon at the row's left, or none
};

struct StyleRows {
    CellStyle style;
    const char* title;
    RowData rows[2];  // the second one is shown selected
};

// The rows as the screens fill them: the More screen's rows, settings values, the chart
// notation chooser (its icons follow the row's selection) and the playlists' library
// rows.
const StyleRows kStyles[] = {
    {CellStyle::Default,
     "Default",
     {{"Tutorials", "", CellAccessory::DisclosureIndicator, false, "TutorialsIcon"},
      {"Tips and tricks", "", CellAccessory::CheckMark, true, "LightBulbIcon"}}},
    {CellStyle::Value1,
     "Value 1",
     {{"Tempo", "132", CellAccessory::DisclosureIndicator, false, nullptr},
      {"Count-in", "2 bars", CellAccessory::Lock, false, nullptr}}},
    {CellStyle::Value2,
     "Value 2",
     {{"Chart font", "Classic", CellAccessory::None, false, "ClassicFontIcon"},
      {"Chart font", "Handwriting", CellAccessory::CheckMark, true, "HandWritingFontIcon"}}},
    {CellStyle::Subtitle,
     "Subtitle",
     {{"Last Imported", "12 songs", CellAccessory::DisclosureIndicator, false, "LastImportedIcon"},
      {"Trash", "3 songs", CellAccessory::CheckMark, true, "TrashIcon"}}},
};

// A row icon from the registry: a cached getter's image, or a getter with a selected
// flag as an icon whose selected mode is its selected drawing.
QVariant rowIcon(const char* name) {
    const IconImageRow* row = IconImages::find(name);
    if (row == nullptr) {
        ADD_FAILURE() << name << " is no icon";
        return {};
    }
    if (row->isCached()) {
        return IconImages::cachedImage(name);
    }
    QIcon icon;
    icon.addPixmap(QPixmap::fromImage(IconImages::image(name, {false, false, {}})), QIcon::Normal);
    icon.addPixmap(QPixmap::fromImage(IconImages::image(name, {true, false, {}})), QIcon::Selected);
    return icon;
}

QStandardItem* makeItem(const RowData& row) {
    auto* item = new QStandardItem(QString::fromUtf8(row.text));
    item->setData(QString::fromUtf8(row.detail), cell_role::kDetailText);
    item->setData(static_cast<int>(row.accessory), cell_role::kAccessory);
    if (row.tinted) {
        item->setData(toQColor(StyleKit::mainTintColor()), cell_role::kAccessoryColor);
    }
    if (row.icon != nullptr) {
        item->setData(rowIcon(row.icon), Qt::DecorationRole);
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
    list->setIconSize(QSize(32, 32));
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

// The song screen's bar: its icon buttons on the bar's background; returns the bottom.
int addBarButtons(QWidget& gallery, int y) {
    const auto barFill = [](gfx::Canvas& canvas, const gfx::Rect& rect) {
        canvas.setFillColor(StyleKit::backgroundColor());
        canvas.fillRect(rect);
    };
    auto bar = viewWithFrame(QRect(kGap, y, 2 * kColumnWidth + kGap, 44), barFill);
    bar->setParent(&gallery);
    int x = 10;
    for (const char* name :
         {"HamburgerIcon", "EditIcon", "SettingsIcon", "HelpIcon", "ShareIcon", "AddIcon"}) {
        auto button = barButtonItemWithCustomImage(IconImages::cachedImage(name), {});
        button->setParent(bar.get());
        button->move(x, 0);
        x += 44;
        static_cast<void>(button.release());
    }
    static_cast<void>(bar.release());
    return y + 44;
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
    y = addGroupedAndAccessories(gallery, y);
    const int barTop = y;
    bottom = addBarButtons(gallery, y) + kGap;
    gallery.resize(3 * kGap + 2 * kColumnWidth, bottom);
    gallery.show();
    QApplication::processEvents();

    const QImage shot = gallery.grab().toImage();
    const double scale = shot.devicePixelRatio();
    ASSERT_EQ(shot.width(), static_cast<int>(gallery.width() * scale));
    const QString path = QStringLiteral(ZORVI_BINARY_DIR "/tests/ui/widget_gallery%1.png")
                             .arg(scale == 1 ? QString() : QStringLiteral("@%1x").arg(scale));
    ASSERT_TRUE(QDir().mkpath(QFileInfo(path).absolutePath()));
    ASSERT_TRUE(shot.save(path));

    // Probes in logical pixels.
    const auto at = [&shot, scale](double x, double y) {
        return shot.pixelColor(static_cast<int>(x * scale), static_cast<int>(y * scale));
    };
    const auto rgb = [](const gfx::Color& c) { return toQColor(c).rgb(); };
    // The first list: its header band, then a normal and a selected row.
    EXPECT_EQ(at(kGap + 5, kGap + 2).rgb(), rgb(StyleKit::tableViewSectionHeaderColor()));
    EXPECT_EQ(at(kGap + 2, kGap + 22 + 5).rgb(), rgb(StyleKit::tableViewCellBackgroundColor()));
    EXPECT_EQ(at(kGap + 2, kGap + 22 + 44 + 5).rgb(),
              rgb(StyleKit::tableViewCellSelectedBackgroundColor()));
    // The glowing check mark (fourth accessory) lights the strip just past its box.
    const QColor glow = at(2 * kGap + kColumnWidth + 20 + 150 + 16, accessoriesTop + 12 + 5);
    EXPECT_GT(glow.blue(), toQColor(StyleKit::tableViewCellBackgroundColor()).blue());
    // The tutorials row shows its icon at the row's left, 32 points high: the front
    // card's left edge (x 5 of the icon) is drawn in foregroundColor.
    const QColor card = at(kGap + 15 + 5.5, kGap + 22 + 6 + 13);
    EXPECT_GT(card.redF(), 0.5);
    // The bar's first button shows the menu icon's top line (y 9.5 of 32, centred in 44).
    EXPECT_GT(at(kGap + 10 + 2 + 18, barTop + 6 + 9.6).blueF(), 0.5);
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
