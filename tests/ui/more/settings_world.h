#pragma once

#include <QString>
#include <QStringList>
#include <QTemporaryDir>
#include <QVariant>
#include <QVariantMap>

#include <memory>
#include <ostream>

#include <gtest/gtest.h>

#include "engine/settings_store.h"
#include "foundation/defaults.h"
#include "model/catalogues.h"
#include "model/text_helpers.h"
#include "styles/style_catalog.h"
#include "support/qt_printers.h"
#include "ui/more/settings_routines.h"

namespace ui::more::testing {

inline const QString kTestColors = QStringLiteral("color-0.25 0.5 0.75 1");

// A store of its own in a scratch folder, the built-in styles, and a pedal switch that
// counts its calls.
class SettingsWorld {
public:
    SettingsWorld() { reopen(); }

    QString folder() const { return m_dir.path(); }
    QString storeFile() const { return m_dir.filePath(QStringLiteral("defaults.plist")); }
    foundation::Defaults& defaults() { return *m_defaults; }
    int pedalSwitchOffs() const { return *m_pedalOffs; }

    SettingsEnvironment environment() const {
        auto offs = m_pedalOffs;
        return {kTestColors, &styles::builtinStyles(), model::stylesCatalogue(),
                [offs] { ++*offs; }};
    }

    // As after a restart: the store read again from its file.
    void reopen() {
        m_defaults.reset();
        m_defaults = std::make_unique<foundation::Defaults>(storeFile());
    }

    // A start-up, then the store as the next start reads it.
    QVariantMap launch() {
        EXPECT_TRUE(runStartupSettings(*m_defaults, environment()).ok());
        reopen();
        return m_defaults->storedValues();
    }

private:
    QTemporaryDir m_dir;
    std::unique_ptr<foundation::Defaults> m_defaults;
    std::shared_ptr<int> m_pedalOffs = std::make_shared<int>(0);
};

}  // namespace ui::more::testing

namespace ui::more::testing {

// The stored keys of every part of every catalogue style: the instrument choice (the
// part's class name) and, for harmony parts, the embellishment choice.
struct CatalogueKeys {
    QStringList instruments;
    QStringList embellishments;
};

inline CatalogueKeys catalogueKeys() {
    CatalogueKeys keys;
    engine::MemorySettingsStore store;
    const auto catalogue = model::stylesCatalogue();
    for (auto family = catalogue.cbegin(); family != catalogue.cend(); ++family) {
        for (const QString& name : family.value()) {
            const auto style = styles::builtinStyles().create(
                model::styleAsClassName(family.key() + QLatin1Char('-') + name), store);
            if (!style) {
                ADD_FAILURE() << "no style class for " << name.toStdString();
                continue;
            }
            if (const auto* harmony = style->harmony()) {
                keys.instruments << harmony->className();
                keys.embellishments << harmony->className() + QStringLiteral("EMBELLISH_HARMONIES");
            }
            if (const auto* bass = style->bass()) {
                keys.instruments << bass->className();
            }
            if (const auto* drums = style->drums()) {
                keys.instruments << drums->className();
            }
        }
    }
    return keys;
}

}  // namespace ui::more::testing
