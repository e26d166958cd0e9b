/*
 * Checks how bass and harmony parts find an instrument id in a settings store under their class
 * name, and which patch, volume, range and voicings follow from it. Tests that need settings build
 * their own in-memory store, so a choice saved in one can't reach another. The store is inspected
 * after a part changes it, which pins both the value written and when the key goes away.
 */
#include "engine/instrument.h"

#include <gtest/gtest.h>

namespace {

TEST(Instrument, DefaultsAndStoredChoices) {
    engine::MemorySettingsStore store;
    engine::InstrumentBass bass("JazzMediumSwingBass", store);
    EXPECT_EQ(bass.currentInstrument(), 300);
    EXPECT_EQ(bass.nextAvailableInstrument(), 301);
    // Stepping to the next instrument also saves its id, with the class name as the key.
    EXPECT_EQ(store.value("JazzMediumSwingBass").toInt(), 301);
    EXPECT_EQ(bass.patch(), "21");
    EXPECT_EQ(bass.volume(), "60");
    EXPECT_EQ(bass.lowerLimit(), 26);
    bass.nextAvailableInstrument();                  // 302
    bass.nextAvailableInstrument();                  // 304
    EXPECT_EQ(bass.nextAvailableInstrument(), 300);  // wraps to the first, the default
    // Back at the default, the key is removed instead of being stored as 300, so an absent key
    // stands for the default.
    EXPECT_FALSE(store.contains("JazzMediumSwingBass"));
}

TEST(Instrument, UnknownIdKeepsItselfAndAnswersFallbacks) {
    engine::MemorySettingsStore store;
    store.setValue("JazzMediumSwingHarmony", 777);
    engine::InstrumentHarmony harmony("JazzMediumSwingHarmony", store);
    // 777 is not in the list, so there is no position to step on from and the id comes back
    // unchanged.
    EXPECT_EQ(harmony.selectNextInstrumentFrom(harmony.allInstruments()), 777);
    EXPECT_EQ(harmony.patch(), "00");
    EXPECT_EQ(harmony.volume(), "60");
    EXPECT_EQ(harmony.voicingUpperLimit(), 77);
    EXPECT_EQ(harmony.voicingLowerLimit(), 50);
    EXPECT_EQ(engine::Instrument::nameForInstrument(777), "***");
    // Fallbacks differ by part: an unknown id gives volume 60 for the harmony above, but 7F for
    // this bass.
    engine::InstrumentBass bass("X", store);
    store.setValue("X", 999);
    EXPECT_EQ(bass.volume(), "7F");
    EXPECT_EQ(bass.lowerLimit(), 28);
}

TEST(Instrument, PopPartsByClassName) {
    engine::MemorySettingsStore store;
    engine::InstrumentBass bass("PopCountryBass", store);
    EXPECT_EQ(bass.defaultInstrument(), 301);
    EXPECT_EQ(bass.allInstruments().size(), 10);
    engine::InstrumentHarmony harmony("PopRockHarmony", store);
    EXPECT_EQ(harmony.allInstruments().size(), 11);
    EXPECT_EQ(harmony.allStringInstruments().first(), 203);
}

TEST(Instrument, EmbellishmentChoice) {
    engine::MemorySettingsStore store;
    engine::InstrumentHarmony harmony("JazzMediumSwingHarmony", store);
    // No stored choice reads as false. Choice 0 stores YES, 1 turns it off again, and 2 deletes
    // the key, which restores this state.
    EXPECT_FALSE(harmony.embellishHarmonies());
    harmony.saveUserChoiceEmbellishHarmonies(0);
    EXPECT_EQ(store.value("JazzMediumSwingHarmonyEMBELLISH_HARMONIES").toString(), "YES");
    EXPECT_TRUE(harmony.embellishHarmonies());
    harmony.saveUserChoiceEmbellishHarmonies(1);
    EXPECT_FALSE(harmony.embellishHarmonies());
    harmony.saveUserChoiceEmbellishHarmonies(2);
    EXPECT_FALSE(store.contains("JazzMediumSwingHarmonyEMBELLISH_HARMONIES"));
}

TEST(Instrument, ProgramsAndClickNotes) {
    EXPECT_EQ(engine::Instrument::patchForInstrument(202), "1A");
    EXPECT_EQ(engine::Instrument::patchForInstrument(504), "5A");
    EXPECT_EQ(engine::Instrument::patchForInstrument(900), "38");
    EXPECT_EQ(engine::Instrument::patchForInstrument(907), "57");
    EXPECT_EQ(engine::Instrument::nameForInstrument(402), "CLICK_2n4");
}

TEST(Instrument, VoicingTableFollowsInstrument) {
    engine::MemorySettingsStore store;
    struct Case {
        int id;
        const engine::VoicingTable* table;
    };
    // 200 and 202 lie in the same hundred yet need different tables, so the hundred alone can't
    // decide.
    const Case cases[] = {{200, &engine::Voicings::guitarVoicings()},
                          {206, &engine::Voicings::guitarVoicings()},
                          {202, &engine::Voicings::pianoVoicings()},
                          {100, &engine::Voicings::pianoVoicings()}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.id);
        store.setValue("H", c.id);
        // Built inside the loop because one part shared by the cases would keep answering with the
        // table of id 200.
        engine::InstrumentHarmony harmony("H", store);
        EXPECT_EQ(&harmony.voicings(), c.table);
        store.setValue("H", 100);  // kept for the part's life
        EXPECT_EQ(&harmony.voicings(), c.table);
    }
}

}  // namespace
