#pragma once

#include <QColor>
#include <QList>
#include <QString>
#include <QUrl>

#include "ui/more/settings_screen.h"

namespace ui::more {

// Whose products the list shows.
enum class ProductOwner { Author = 0, Maker = 1 };

struct Product {
    QString title;
    QString detail;     // shown as it is (the artists), or
    QString detailKey;  // a localisation key (a product's one-line description)
    QUrl page;
    QColor color;
};

struct ProductOwnerInfo {
    QString name;
    QUrl website;
    QString host;
    QString headerKey;
    QColor color;
    QList<Product> products;
};

// The compiled-in content (resources/more/other_products.json).
ProductOwnerInfo productOwnerInfo(ProductOwner owner);

// The maker or the author: the owner's web site, then its products; every row opens
// its page in the browser.
class OtherProductsScreen : public SettingsScreen {
    Q_OBJECT
public:
    OtherProductsScreen(SettingsContext context, ProductOwner owner, QWidget* parent = nullptr);
    const ProductOwnerInfo& info() const { return m_info; }

protected:
    QList<SettingsSection> sections() const override;
    void rowTapped(int section, int row) override;

private:
    ProductOwner m_owner;
    ProductOwnerInfo m_info;
};

}  // namespace ui::more
