/*
 * Shows one product owner's web site and products, read from a JSON resource built into the
 * program. The constructor looks the owner up and keeps the result in m_info; sections() turns it
 * into rows and rowTapped() finds the page to open in it. Both use the same order, section 0 for
 * the site and section 1 for the products, so a change to the layout in one needs the same change
 * in the other.
 */
#include "ui/more/other_products_screen.h"

#include <QFile>
#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>
#include <QPainter>

#include "ui/kit/style_kit.h"

namespace ui::more {

namespace {

constexpr int kImageSidePx = 40;

// Draws a rounded square with the title's first letter in white. The image has 80 by 80 real
// pixels at a ratio of 2, so the painter works in 40 by 40 logical units and the result stays
// sharp on dense displays. An empty title leaves a plain coloured square.
QImage tile(const QColor& color, const QString& title) {
    QImage image(kImageSidePx * 2, kImageSidePx * 2, QImage::Format_ARGB32_Premultiplied);
    image.setDevicePixelRatio(2);
    // A new QImage starts with undefined pixels; without this the corners outside the rounded
    // square would show them.
    image.fill(Qt::transparent);
    QPainter painter(&image);
    painter.setRenderHint(QPainter::Antialiasing);
    painter.setPen(Qt::NoPen);
    painter.setBrush(color);
    painter.drawRoundedRect(QRectF(0, 0, kImageSidePx, kImageSidePx), 8, 8);
    QFont font = painter.font();
    font.setPixelSize(22);
    font.setBold(true);
    painter.setFont(font);
    painter.setPen(Qt::white);
    painter.drawText(QRectF(0, 0, kImageSidePx, kImageSidePx), Qt::AlignCenter, title.left(1));
    return image;
}

}  // namespace

// Returns the first entry whose "owner" number equals the enum value. A file that does not open,
// text that does not parse and an owner that is not listed all give an empty info, so callers get
// blank texts rather than an error.
ProductOwnerInfo productOwnerInfo(ProductOwner owner) {
    QFile file(QStringLiteral(":/more/other_products.json"));
    if (!file.open(QIODevice::ReadOnly)) {
        return {};
    }
    const QJsonArray owners =
        QJsonDocument::fromJson(file.readAll()).object().value(QStringLiteral("owners")).toArray();
    for (const QJsonValue& value : owners) {
        const QJsonObject object = value.toObject();
        // The fallback of -1 keeps an entry without a number from passing for Author, which is 0.
        if (object.value(QStringLiteral("owner")).toInt(-1) != int(owner)) {
            continue;
        }
        // The values are matched by position, so their order must follow the members of
        // ProductOwnerInfo.
        ProductOwnerInfo info{object.value(QStringLiteral("name")).toString(),
                              QUrl(object.value(QStringLiteral("website")).toString()),
                              object.value(QStringLiteral("host")).toString(),
                              object.value(QStringLiteral("headerKey")).toString(),
                              QColor(object.value(QStringLiteral("color")).toString()),
                              {}};
        for (const QJsonValue& p : object.value(QStringLiteral("products")).toArray()) {
            const QJsonObject product = p.toObject();
            info.products << Product{product.value(QStringLiteral("title")).toString(),
                                     product.value(QStringLiteral("detail")).toString(),
                                     product.value(QStringLiteral("detailKey")).toString(),
                                     QUrl(product.value(QStringLiteral("page")).toString()),
                                     QColor(product.value(QStringLiteral("color")).toString())};
        }
        return info;
    }
    return {};
}

// The base class is built before m_info exists, so the title needs a lookup of its own. The rows
// come from m_info, which is why reload() waits for the constructor's body.
OtherProductsScreen::OtherProductsScreen(SettingsContext context, ProductOwner owner,
                                         QWidget* parent)
    : SettingsScreen(std::move(context), productOwnerInfo(owner).name, parent),
      m_owner(owner),
      m_info(productOwnerInfo(owner)) {
    reload();
}

QList<SettingsSection> OtherProductsScreen::sections() const {
    SettingsRow site;
    site.text = m_info.name;
    site.detail = m_info.host;
    site.subtitle = true;
    site.accessory = RowAccessory::Disclosure;
    site.icon = m_owner == ProductOwner::Maker ? kit::StyleKit::imageOfBravonixLogo()
                                               : tile(m_info.color, m_info.name);
    SettingsSection products{text(m_info.headerKey), {}, {}, 0};
    for (const Product& product : m_info.products) {
        SettingsRow row;
        row.text = product.title;
        // A localisation key wins over the literal detail when a product has both.
        row.detail = product.detailKey.isEmpty() ? product.detail : text(product.detailKey);
        row.subtitle = true;
        row.accessory = RowAccessory::Disclosure;
        row.icon = tile(product.color, product.title);
        products.rows << row;
    }
    return {{QString(), {site}, {}, 0}, products};
}

void OtherProductsScreen::rowTapped(int section, int row) {
    if (section == 0) {
        (void)context().open(m_info.website);
    } else if (section == 1 && row >= 0 && row < m_info.products.size()) {
        (void)context().open(m_info.products[row].page);
    }
}

}  // namespace ui::more
