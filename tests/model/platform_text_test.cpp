/*
 * Pins down number reading, capitalising, float formatting and text comparison, whose results must
 * not depend on the platform's own rules. Each test calls the functions directly with fixed input;
 * the float test alone changes process state, and puts the numeric locale back at its end.
 */
#include <gtest/gtest.h>

#include "model/platform_text.h"

#include <clocale>
#include <limits>
#include <string>

namespace model {
namespace {

TEST(PlatformText, IntegerValue) {
    struct Case {
        const char* text;
        qint64 value;
    };
    // Leading white space and one sign are accepted, then digits up to the first other character:
    // "3.9" gives 3 and "- 3" gives 0. Numbers out of range stop at the qint64 limits instead of
    // wrapping.
    const Case cases[] = {{"12", 12},
                          {"  -7x", -7},
                          {"+3", 3},
                          {"\t\n 5", 5},
                          {"x5", 0},
                          {"", 0},
                          {"-", 0},
                          {"3.9", 3},
                          {"- 3", 0},
                          {"007", 7},
                          {"99999999999999999999", std::numeric_limits<qint64>::max()},
                          {"-99999999999999999999", std::numeric_limits<qint64>::min()}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.text);
        EXPECT_EQ(integerValue(QString::fromUtf8(c.text)), c.value);
    }
}

TEST(PlatformText, CapitalizedString) {
    EXPECT_EQ(capitalizedString(QStringLiteral("mcCOY tyner")), u"Mccoy Tyner");
    EXPECT_EQ(capitalizedString(QStringLiteral("  medium\tup ")), u"  Medium\tUp ");
    EXPECT_EQ(capitalizedString(QString()), QString());
    // U+01C6 has an upper case form, U+01C4, besides the title case form expected here, so plain
    // upper-casing would fail.
    EXPECT_EQ(capitalizedFirstCharacter(QStringLiteral("\u01c6x")), u"\u01c5x");  // title case
    EXPECT_EQ(capitalizedFirstCharacter(QStringLiteral("\u00e9")), u"\u00c9");
}

TEST(PlatformText, FormatFloatIgnoresLocale) {
    const char* old = std::setlocale(LC_NUMERIC, nullptr);
    // The text is copied because a later setlocale call may overwrite the storage that the
    // returned pointer refers to.
    const std::string saved = old != nullptr ? old : "C";
    std::setlocale(LC_NUMERIC, "de_DE.UTF-8");
    // German number format has a decimal comma, so output that followed LC_NUMERIC would differ
    // here.
    EXPECT_EQ(formatFloat(12), u"12.000000");
    EXPECT_EQ(formatFloat(48.3), u"48.300000");
    std::setlocale(LC_NUMERIC, saved.c_str());
}

TEST(PlatformText, LocalizedCompareIgnoresCase) {
    EXPECT_EQ(localizedCaseInsensitiveCompare(QStringLiteral("blue"), QStringLiteral("Blue")), 0);
    EXPECT_LT(localizedCaseInsensitiveCompare(QStringLiteral("apple"), QStringLiteral("Banana")),
              0);
    EXPECT_GT(localizedCaseInsensitiveCompare(QStringLiteral("zeta"), QStringLiteral("Alpha")), 0);
}

}  // namespace
}  // namespace model
