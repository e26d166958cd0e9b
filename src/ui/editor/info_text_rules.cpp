/*
 * Turns typed song texts into their stored form by chaining trimming, rewriting and a length cut,
 * whose limits count UTF-16 units.
 */
#include "ui/editor/info_text_rules.h"

#include "model/song.h"
#include "model/text_helpers.h"

#include <QTextBoundaryFinder>

namespace ui::editor {
namespace {

constexpr qsizetype kTitleUnits = 80;
constexpr qsizetype kComposerUnits = 60;
constexpr qsizetype kStyleUnits = 40;

}  // namespace

bool isRefusedInfoCharacter(QChar c) {
    static const QString kRefused = QStringLiteral("=<>\"&+@/");
    return kRefused.contains(c);
}

QString withoutRefusedInfoCharacters(QString text) {
    text.removeIf(isRefusedInfoCharacter);
    return text;
}

QString cutToComposedCharacters(const QString& text, qsizetype units) {
    if (text.size() <= units) {
        return text;
    }
    // A limit inside a composed character moves forward to its end: with units at 80 and an accent
    // at index 80 on the letter at 79, 81 units are kept, so a result can exceed the limit.
    QTextBoundaryFinder graphemes(QTextBoundaryFinder::Grapheme, text);
    graphemes.setPosition(static_cast<int>(units));
    if (!graphemes.isAtBoundary()) {
        graphemes.toNextBoundary();
    }
    const qsizetype end = graphemes.position() < 0 ? text.size() : graphemes.position();
    return text.left(end);
}

QString storedTitle(const QString& typed) {
    const QString title =
        model::Song::titleWithArticleInTheBack(model::stringByTrimmingSpaces(typed));
    return cutToComposedCharacters(title, kTitleUnits);
}

QString storedComposer(const QString& typed) {
    // The cut comes before the flip, so the limit falls on the name in its typed order.
    const QString composer = cutToComposedCharacters(
        model::stringByRemovingEmoji(model::stringByTrimmingSpaces(typed)), kComposerUnits);
    return model::Song::flippedComposerNames(composer);
}

QString cleanedCustomStyle(const QString& typed) {
    QString style = withoutRefusedInfoCharacters(typed);
    style = model::stringByRemovingEmoji(
        model::zorviCapitalizedString(model::stringByTrimmingSpaces(style)));
    // Must follow the capitalising, which would turn "8ths" into "8Ths" again.
    style.replace(QStringLiteral("8T"), QStringLiteral("8t"));
    style.replace(QStringLiteral("0S"), QStringLiteral("0s"));
    return cutToComposedCharacters(style, kStyleUnits);
}

}  // namespace ui::editor
