/*
 * Holds the built-in style records, the registry that creates styles from them and the model's
 * catalogue of names to one another. Records flagged layerOnly count towards the table's size but
 * are left out of the catalogue comparison. Styles are created by name with a settings store, then
 * their harmony, bass and drums are read back and compared with fixed values.
 */
#include "engine/settings_store.h"
#include "model/catalogues.h"
#include "styles/style_catalog.h"

#include <gtest/gtest.h>

#include <QSet>

namespace {

TEST(Styles, FortySevenStylesAndTheLayer) {
    const auto& records = styles::styleRecords();
    // 47 catalogue styles plus one layer-only record.
    ASSERT_EQ(records.size(), 48);
    int catalogue = 0;
    for (const auto& r : records)
        catalogue += r.layerOnly ? 0 : 1;
    EXPECT_EQ(catalogue, 47);
    const auto& registry = styles::builtinStyles();
    EXPECT_TRUE(registry.contains("JazzMediumSwing"));
    EXPECT_TRUE(registry.contains("LatinCubaSonMontuno23"));
    EXPECT_TRUE(registry.contains("PopBluegrassAcc"));
    EXPECT_FALSE(registry.contains("JazzNoSuchStyle"));
}

// The style lists the program offers (model::stylesCatalogue) are written from the same
// table as the styles: every listed name is a style of that family, once, and every
// style of a family is listed.
TEST(Styles, TheCatalogueListsEveryStyleOfEachFamilyOnce) {
    const auto catalogue = model::stylesCatalogue();
    EXPECT_EQ(catalogue.keys(), model::styleFamilies());
    QMap<QString, QSet<QString>> records;
    for (const auto& r : styles::styleRecords()) {
        if (!r.layerOnly) {
            records[r.pack].insert(r.name);
        }
    }
    // QMap returns its keys in ascending order, so styleFamilies() must be sorted too, and each
    // family needs at least one record that is not layer-only.
    EXPECT_EQ(QStringList(records.keyBegin(), records.keyEnd()), model::styleFamilies());
    for (const QString& family : model::styleFamilies()) {
        SCOPED_TRACE(family.toStdString());
        const QStringList listed = catalogue.value(family);
        // The set drops duplicates, so a name listed twice makes it smaller; the set comparison
        // below could not notice that.
        EXPECT_EQ(QSet<QString>(listed.begin(), listed.end()).size(), listed.size());
        EXPECT_EQ(QSet<QString>(listed.begin(), listed.end()), records.value(family));
    }
}

TEST(Styles, RecordsCarryTheirSettings) {
    engine::MemorySettingsStore store;
    const auto& registry = styles::builtinStyles();
    auto swing = registry.create("JazzMediumSwing", store);
    // Stops the test on a null style before it is dereferenced.
    ASSERT_TRUE(swing);
    EXPECT_EQ(swing->defaultTempo(), 100);
    EXPECT_TRUE(swing->isSwing());
    // Repeated calls must return the same part, not a new one.
    EXPECT_EQ(swing->harmony(), swing->harmony());
    EXPECT_EQ(swing->harmony()->className(), "JazzMediumSwingHarmony");
    // Delta times carry seven bits per byte: 82 40 is 2 * 128 + 64 = 320 ticks, two thirds of a
    // 480-tick beat.
    EXPECT_EQ(swing->harmony()->pickupBeat(), "00 90 3C 00 82 40 80 3C 00");
    EXPECT_TRUE(swing->harmony()->embellishHarmonies());
    EXPECT_EQ(swing->bass()->pickupBeat(), "00 91 3C 00 83 60 81 3C 00");
    EXPECT_EQ(swing->drums()->stop(), "00 99 23 46 00 31 32 81 70 89 23 00 9E 10 89 31 00");

    auto other = registry.create("JazzMediumSwing", store);
    // Both styles are still alive here, so equal pointers would mean shared drums.
    EXPECT_NE(other->drums(), swing->drums());

    auto smooth = registry.create("PopSmooth", store);
    EXPECT_EQ(smooth->bass()->defaultInstrument(), 300);
    // In hex: 127 - 10 = 117, which is 75.
    EXPECT_EQ(smooth->bass()->volume(), "75");  // 7F lowered by 10
    auto bluegrass = registry.create("PopBluegrass", store);
    EXPECT_EQ(bluegrass->drums()->nextAvailableInstrument(), 205);
    // List equality also fixes the order.
    EXPECT_EQ(bluegrass->harmony()->allInstruments(), QList<int>({203, 200, 201, 206, 204, 205}));
    auto country = registry.create("PopCountry", store);
    EXPECT_EQ(country->bass()->defaultInstrument(), 301);
    EXPECT_EQ(country->bass()->allInstruments().last(), 303);
    auto longNotes = registry.create("JazzLongNotes", store);
    EXPECT_EQ(longNotes->harmony()->defaultInstrument(), 500);
    auto layer = registry.create("PopBluegrassAcc", store);
    // A layer has harmony only, so callers must expect null bass and drums.
    EXPECT_EQ(layer->bass(), nullptr);
    EXPECT_EQ(layer->drums(), nullptr);
    EXPECT_EQ(layer->harmony()->pickupBeat(), "00 97 3C 00 83 60 87 3C 00");
}

}  // namespace
