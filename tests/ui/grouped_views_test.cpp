/*
 * Checks the labels and headers of grouped tables: their geometry, fonts, palette colours, letter
 * spacing and how a label shrinks to its width. Kerning is stored as rich text in the label, so
 * the tests read the plain text and the spacing back from it instead of comparing markup. Expected
 * colours and fonts come from StyleKit, so a changed palette does not break them, but the sizes
 * are fixed numbers. Some results appear only after painting, which the tests force with grab().
 */
#include <QLabel>
#include <QPointer>
#include <QTextBlock>
#include <QTextDocument>

#include <gtest/gtest.h>

#include "ui/kit/grouped_table_views.h"
#include "ui/kit/label_kerning.h"
#include "ui/kit/style_kit.h"
#include "ui/kit/table_section_header_view.h"
#include "ui/kit/widget_colors.h"

namespace {

using namespace ui::kit;

// Letter spacing per character of a kerned label, read back through Qt's rich text.
std::vector<double> spacing(const QLabel& label) {
    // Lets Qt parse the markup, then walks the first text block. A fragment is a run of characters
    // in one format, so its spacing is repeated for each of its characters: "SETTING" at 1 and "S"
    // at 0 give seven ones and a zero. A run without the property counts as 0.
    QTextDocument document;
    document.setHtml(label.text());
    std::vector<double> out;
    for (QTextBlock::iterator it = document.begin().begin(); !it.atEnd(); ++it) {
        const QTextCharFormat format = it.fragment().charFormat();
        const double value =
            format.hasProperty(QTextFormat::FontLetterSpacing) ? format.fontLetterSpacing() : 0.0;
        out.insert(out.end(), it.fragment().text().size(), value);
    }
    return out;
}

// Reads the palette role in which a QLabel draws its text.
QColor textColor(const QWidget& widget) {
    return widget.palette().color(QPalette::WindowText);
}

TEST(GroupedViews, HeaderShowsTheTitleInCapitalsKernedButTheLastLetter) {
    const auto header = headerViewWithTitle("Settings");
    EXPECT_EQ(header->geometry(), QRect(0, 0, 300, 30));
    const auto* label = header->findChild<QLabel*>();
    ASSERT_NE(label, nullptr);
    EXPECT_EQ(label->geometry(), QRect(16, 4, 300, 30));
    EXPECT_EQ(kernedLabelText(*label), "SETTINGS");
    // The last letter has no spacing, as it would only add a gap after the word.
    EXPECT_EQ(spacing(*label), (std::vector<double>{1, 1, 1, 1, 1, 1, 1, 0}));
    EXPECT_EQ(label->font(), StyleKit::groupedTablelViewHeaderTextFont());
    EXPECT_EQ(textColor(*label), toQColor(StyleKit::foregroundDarkColor()));
    EXPECT_FALSE(label->autoFillBackground());

    // A header without a title keeps its size and its label; just the text is empty.
    const auto untitled = headerViewWithTitle(QString());
    EXPECT_EQ(untitled->size(), QSize(300, 30));
    const auto* empty = untitled->findChild<QLabel*>();
    ASSERT_NE(empty, nullptr);
    EXPECT_TRUE(kernedLabelText(*empty).isEmpty());
}

TEST(GroupedViews, RowAndDetailLabels) {
    const auto row = labelWithFrame(QRect(10, 0, 200, 44), "Count-in");
    EXPECT_EQ(row->geometry(), QRect(10, 0, 200, 44));
    EXPECT_EQ(kernedLabelText(*row), "Count-in");
    // Only the two ends are compared: the first letter is spaced and the last is not.
    EXPECT_EQ(spacing(*row).back(), 0.0);
    EXPECT_EQ(spacing(*row).front(), 1.0);
    EXPECT_EQ(row->font(), StyleKit::tablelViewTextFont());
    EXPECT_EQ(textColor(*row), toQColor(StyleKit::foregroundColor()));

    const auto detail = detailLabelWithFrame(QRect(200, 0, 100, 44));
    EXPECT_TRUE(detail->text().isEmpty());
    EXPECT_EQ(detail->alignment(), Qt::AlignRight | Qt::AlignVCenter);
    EXPECT_EQ(detail->font(), StyleKit::groupedTablelViewDetailTextFont());
    EXPECT_EQ(textColor(*detail), toQColor(StyleKit::mainTintLightDesatColor()));
}

// The base size is 20 pixels and the floor half of that, 10. fittedFont() calculates the size for
// the current width, and painting then puts it into font().
TEST(GroupedViews, LabelsShrinkToFitButNotBelowHalfAndGrowBack) {
    FitWidthLabel label;
    QFont font = StyleKit::tablelViewTextFont();
    label.setFont(font);
    label.setText("Medium Up Swing");
    label.resize(2000, 30);
    EXPECT_EQ(label.fittedFont().pixelSize(), 20);

    // At 70 percent of the natural width the text needs roughly 14 pixels, which lies between the
    // floor and the base size.
    label.resize(static_cast<int>(label.naturalTextWidth(font) * 0.7), 30);
    const QFont fitted = label.fittedFont();
    EXPECT_LT(fitted.pixelSize(), 20);
    EXPECT_GE(fitted.pixelSize(), 10);
    EXPECT_LE(label.naturalTextWidth(fitted), label.width());
    // Painting applies the fitted size; the base size comes back with room.
    static_cast<void>(label.grab());
    EXPECT_EQ(label.font().pixelSize(), fitted.pixelSize());
    label.resize(2000, 30);
    static_cast<void>(label.grab());
    EXPECT_EQ(label.font().pixelSize(), 20);

    // No readable size fits into 5 pixels, so the floor wins and the text is wider than the label.
    // With fitting switched off the base size returns although the width has not changed.
    label.resize(5, 30);
    EXPECT_EQ(label.fittedFont().pixelSize(), 10);
    label.setAdjustsFontSizeToFitWidth(false);
    EXPECT_EQ(label.fittedFont().pixelSize(), 20);
}

TEST(SectionHeader, BandAndLabelInThePaletteColours) {
    TableSectionHeaderView header(QRect(0, 0, 320, 22));
    header.textLabel()->setText("B");
    EXPECT_EQ(header.textLabel()->geometry(), QRect(13, 0, 250, 22));
    EXPECT_EQ(header.textLabel()->font(), StyleKit::tablelViewSectionHeaderTextFont());
    EXPECT_TRUE(header.textLabel()->font().bold());
    EXPECT_EQ(textColor(*header.textLabel()),
              toQColor(StyleKit::tableViewSectionHeaderTextColor()));
    EXPECT_EQ(header.sizePolicy().horizontalPolicy(), QSizePolicy::Expanding);

    const QImage image = header.grab().toImage();
    // The bottom right pixel of the 320 by 22 band. The label ends at x = 263, so no text can
    // colour it.
    EXPECT_EQ(image.pixelColor(319, 21).rgb(),
              toQColor(StyleKit::tableViewSectionHeaderColor()).rgb());

    auto replacement = std::make_unique<QLabel>("C");
    // A QPointer turns null when its object is deleted, which shows that setTextLabel destroys the
    // old label before it returns. The header takes over the new one and becomes its parent.
    QPointer<QLabel> old = header.textLabel();
    header.setTextLabel(std::move(replacement));
    EXPECT_TRUE(old.isNull());
    EXPECT_EQ(header.textLabel()->text(), "C");
    EXPECT_EQ(header.textLabel()->parent(), &header);
}

}  // namespace
