/*
 * Checks the letter spacing that the kerning helpers put into a QLabel by parsing the label's text
 * back with QTextDocument and comparing the spacing character by character. Spacing is applied
 * both with a new text and to the text the label already shows. In each case the plain text must
 * come back unchanged, so kerning stays a matter of format.
 */
#include "ui/kit/label_kerning.h"

#include <QLabel>
#include <QTextBlock>
#include <QTextDocument>

#include <gtest/gtest.h>

#include <vector>

namespace {

using ui::kit::setKerning;
using ui::kit::setTextWithKerning;

// The letter spacing of each character of the label's text, as Qt reads its rich text.
std::vector<double> spacingPerCharacter(const QLabel& label, QString* plain) {
    QTextDocument document;
    document.setHtml(label.text());
    *plain = document.toPlainText();
    std::vector<double> spacing;
    for (QTextBlock::iterator it = document.begin().begin(); !it.atEnd(); ++it) {
        const QTextFragment fragment = it.fragment();
        const QTextCharFormat format = fragment.charFormat();
        const double value = format.hasProperty(QTextFormat::FontLetterSpacing) &&
                                     format.fontLetterSpacingType() == QFont::AbsoluteSpacing
                                 ? format.fontLetterSpacing()
                                 : 0.0;
        // A fragment is a run of one format, so its value is repeated for each UTF-16 unit: "ABC"
        // read as "AB" at 1.5 and "C" at 0 gives {1.5, 1.5, 0}.
        spacing.insert(spacing.end(), fragment.text().size(), value);
    }
    return spacing;
}

TEST(Kerning, SpacesEveryCharacterButTheLast) {
    struct Case {
        const char* name;
        QString text;
        std::vector<double> expected;
    };
    // The surrogate pair is one character of two units, so "A" plus the pair expects three values,
    // and both units of the last character carry 0.
    const Case cases[] = {
        {"three letters", "ABC", {1.5, 1.5, 0}},
        {"one letter", "A", {0}},
        {"spaces are kept", "A  B", {1.5, 1.5, 1.5, 0}},
        {"markup is text", "<b>", {1.5, 1.5, 0}},
        {"surrogate pair last", QString::fromUtf8("A\U0001D11E"), {1.5, 0, 0}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        QLabel label;
        setTextWithKerning(label, c.text, 1.5f);
        QString plain;
        EXPECT_EQ(spacingPerCharacter(label, &plain), c.expected);
        EXPECT_EQ(plain, c.text);
        EXPECT_EQ(ui::kit::kernedLabelText(label), c.text);
    }
}

TEST(Kerning, NullTextKeepsTheLabelAndSetKerningReusesTheText) {
    QLabel label("Tempo");
    setTextWithKerning(label, QString(), 2.0f);
    EXPECT_EQ(label.text(), "Tempo");

    setKerning(label, 2.0f);
    QString plain;
    const auto spacing = spacingPerCharacter(label, &plain);
    EXPECT_EQ(plain, "Tempo");
    ASSERT_EQ(spacing.size(), 5U);
    EXPECT_EQ(spacing.front(), 2.0);
    EXPECT_EQ(spacing.back(), 0.0);

    // The label now holds kerned text, so a second call must start from "Tempo" and not from its
    // markup.
    setKerning(label, 3.0f);
    EXPECT_EQ(spacingPerCharacter(label, &plain).front(), 3.0);
    EXPECT_EQ(plain, "Tempo");
}

}  // namespace
