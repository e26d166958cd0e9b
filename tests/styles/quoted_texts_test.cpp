// The stop and pickup texts every style part answers, against the texts its style
// description quotes (data/quoted_part_texts.tsv, transcribed verbatim): a part with
// a quoted text must answer it byte for byte, a part without one the base text.
#include "engine/settings_store.h"
#include "styles/style_catalog.h"

#include <QFile>
#include <QHash>
#include <QTextStream>

#include <gtest/gtest.h>

namespace {

// "<part class>\t<field>" -> text.
QHash<QString, QString> quotedTexts() {
    QHash<QString, QString> out;
    QFile file(QStringLiteral(ZORVI_TEST_DATA_DIR "/quoted_part_texts.tsv"));
    if (!file.open(QIODevice::ReadOnly | QIODevice::Text))
        return out;
    QTextStream in(&file);
    while (!in.atEnd()) {
        const QString line = in.readLine();
        if (line.startsWith(QLatin1Char('#')) || line.trimmed().isEmpty())
            continue;
        const QStringList cells = line.split(QLatin1Char('\t'));
        if (cells.size() == 3)
            out.insert(cells[0] + QLatin1Char('\t') + cells[1], cells[2]);
    }
    return out;
}

constexpr const char* kBaseStop = "00 99 23 46 00 31 32 81 70 89 23 00 9E 10 89 31 00";
constexpr const char* kBaseBassPickup = "00 91 3C 00 83 60 81 3C 00";

TEST(QuotedTexts, EveryPartAnswersItsQuotedStopAndPickup) {
    const auto quoted = quotedTexts();
    ASSERT_FALSE(quoted.isEmpty()) << "no quoted texts read";
    int compared = 0;
    for (const auto& record : styles::styleRecords()) {
        SCOPED_TRACE(record.className.toStdString());
        engine::MemorySettingsStore settings;
        const auto style = styles::builtinStyles().create(record.className, settings);
        ASSERT_NE(style, nullptr);
        auto expect = [&](const engine::Instrument* part,
                          const std::optional<styles::PartRecord>& r, const char* field,
                          const QString& answer, const QString& base) {
            if (part == nullptr || !r)
                return;
            const auto it = quoted.constFind(r->className + QLatin1Char('\t') + field);
            const QString want = it != quoted.constEnd() ? *it : base;
            EXPECT_EQ(answer.toStdString(), want.toStdString())
                << r->className.toStdString() << " " << field;
            compared += it != quoted.constEnd() ? 1 : 0;
        };
        if (auto* harmony = style->harmony())
            expect(harmony, record.harmony, "pickupBeat", harmony->pickupBeat(), QString());
        if (auto* bass = style->bass())
            expect(bass, record.bass, "pickupBeat", bass->pickupBeat(), kBaseBassPickup);
        if (auto* drums = style->drums())
            expect(drums, record.drums, "stop", drums->stop(), kBaseStop);
    }
    // Every quoted row belongs to a part of the catalogue.
    EXPECT_EQ(compared, quoted.size());
}

}  // namespace
